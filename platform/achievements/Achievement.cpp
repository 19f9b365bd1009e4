/*
 * Keeps an achievement's step count and progress state in agreement, and stores achievements in
 * NRBF data by their concrete class. Progress given as a fraction or percentage becomes whole
 * steps, and the state is then derived from those steps. A process-wide list of kinds, guarded by
 * one mutex, links each concrete type to its layout and its functions for making, writing and
 * reading. The codec searches it by dynamic type when writing and by class and library name when
 * reading, so a kind must be registered before either.
 */
#include "platform/achievements/Achievement.h"

#include "platform/achievements/AchievementClassRegistry.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace Brisko::Services::Platform::NativeAchievements
{
namespace
{
// Truncates toward zero; NaN gives 0 and values beyond the range saturate.
std::int32_t TruncateToSteps(float i_steps)
{
    if (std::isnan(i_steps))
    {
        return 0;
    }
    // The largest 32-bit integer rounds up to 2147483648 as a float, so >= is needed: converting
    // that value to the integer type would be undefined behaviour.
    if (i_steps >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (i_steps <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(i_steps);
}
} // namespace

void Achievement::Unlock()
{
    // Both fields are set directly, so an achievement without required steps becomes Unlocked too;
    // SetNumStepsCompleted would make it NotStarted.
    m_numStepsCompleted = m_totalStepsRequired;
    m_progressState = AchievementProgressTypeID::Unlocked;
}

void Achievement::SetProgressPerc(float i_percent, bool i_bNormalised)
{
    if (m_totalStepsRequired <= 0)
    {
        SetNumStepsCompleted(0);
        return;
    }
    const float fraction = i_bNormalised ? i_percent : i_percent / 100.0f;
    const float stepSize = 1.0f / static_cast<float>(m_totalStepsRequired);
    // With 4 required steps, 30 percent gives 0.3 / 0.25 = 1.2, stored as 1 (InProgress); 150
    // percent gives 6, stored uncapped and Unlocked.
    SetNumStepsCompleted(TruncateToSteps(fraction / stepSize));
}

void Achievement::SetNumStepsCompleted(std::int32_t i_steps)
{
    m_numStepsCompleted = i_steps;
    if (m_totalStepsRequired <= 0 || i_steps <= 0)
    {
        m_progressState = AchievementProgressTypeID::NotStarted;
    }
    else if (i_steps < m_totalStepsRequired)
    {
        m_progressState = AchievementProgressTypeID::InProgress;
    }
    else
    {
        m_progressState = AchievementProgressTypeID::Unlocked;
    }
}

float Achievement::GetProgressPerc_RangeZeroToHundred() const
{
    if (m_totalStepsRequired <= 0)
    {
        return 0.0f;
    }
    return static_cast<float>(m_numStepsCompleted) / static_cast<float>(m_totalStepsRequired) * 100.0f;
}

namespace
{
std::mutex s_kindsMutex;
// The local static is built on first use, so kinds can be registered while other globals are still
// being initialised. Callers hold s_kindsMutex while they use the reference.
std::vector<AchievementClassRegistry::Kind>& KindList()
{
    static std::vector<AchievementClassRegistry::Kind> s_kinds;
    return s_kinds;
}
} // namespace

void AchievementClassRegistry::Add(const Kind& i_kind)
{
    std::lock_guard lock(s_kindsMutex);
    for (const Kind& kind : KindList())
    {
        if (kind.m_type == i_kind.m_type)
        {
            return;
        }
    }
    KindList().push_back(i_kind);
}

std::vector<AchievementClassRegistry::Kind> AchievementClassRegistry::Kinds()
{
    std::lock_guard lock(s_kindsMutex);
    // Returning a copy lets callers run a kind's functions after the lock is released; the mutex
    // is not recursive, so those functions could not look up kinds under it.
    return KindList();
}

std::optional<AchievementClassRegistry::Kind> AchievementClassRegistry::Find(const std::type_index& i_type)
{
    std::lock_guard lock(s_kindsMutex);
    for (const Kind& kind : KindList())
    {
        if (kind.m_type == i_type)
        {
            return kind;
        }
    }
    return std::nullopt;
}
} // namespace Brisko::Services::Platform::NativeAchievements

namespace engine::nrbf
{
namespace Ach = Brisko::Services::Platform::NativeAchievements;

MemberSpec Codec<Ach::AchievementPtr>::BuildSpec()
{
    return ClassSpec(RuntimeName(), Library());
}

std::string Codec<Ach::AchievementPtr>::RuntimeName()
{
    return std::string(Ach::Achievement::kBaseType.m_sName);
}

std::string_view Codec<Ach::AchievementPtr>::Library()
{
    return Ach::Achievement::kBaseType.m_sLibrary;
}

void Codec<Ach::AchievementPtr>::Collect(LibrarySet& io_set)
{
    io_set.Add(Library());
    for (const Ach::AchievementClassRegistry::Kind& kind : Ach::AchievementClassRegistry::Kinds())
    {
        io_set.AddLayout(*kind.m_layout);
    }
}

void Codec<Ach::AchievementPtr>::Write(Writer& io_writer, const Ptr& i_value)
{
    if (!i_value)
    {
        io_writer.Null();
        return;
    }
    WriteByReference<Codec<Ptr>>(io_writer, i_value);
}

void Codec<Ach::AchievementPtr>::WriteRecord(Writer& io_writer, const Ptr& i_value, std::int32_t i_id)
{
    const Ach::Achievement& achievement = *i_value;
    // typeid on the reference yields the dynamic type, and the match is exact: a class derived
    // from a registered kind fails unless it is registered itself.
    const std::optional<Ach::AchievementClassRegistry::Kind> kind =
        Ach::AchievementClassRegistry::Find(typeid(achievement));
    if (!kind)
    {
        io_writer.MarkFailed();
        return;
    }
    kind->m_write(io_writer, achievement, i_id);
}

bool Codec<Ach::AchievementPtr>::Read(Reader& io_reader, const Value& i_value, Ptr& o_value)
{
    std::optional<std::uint32_t> index;
    if (!io_reader.Resolve(i_value, index) || !index)
    {
        return io_reader.Fail("no achievement");
    }
    const Record& record = io_reader.Doc().GetRecord(*index);
    for (const Ach::AchievementClassRegistry::Kind& kind : Ach::AchievementClassRegistry::Kinds())
    {
        if (io_reader.IsClass(record, kind.m_layout->m_sName, kind.m_layout->m_sLibrary))
        {
            Ptr achievement = kind.m_make();
            if (!kind.m_read(io_reader, i_value, *achievement))
            {
                return false;
            }
            // Assigned only after the kind's reader succeeds, so a failed read leaves the caller's
            // pointer as it was.
            o_value = std::move(achievement);
            return true;
        }
    }
    return io_reader.Fail("not a registered achievement class");
}
} // namespace engine::nrbf
