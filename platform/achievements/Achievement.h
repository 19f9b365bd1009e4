#pragma once

#include "engine/nrbf/NrbfCodec.h"
#include "platform/achievements/AchievementID.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>

namespace Brisko::Services::Platform::NativeAchievements
{
enum class AchievementVisibilityTypeID : std::int32_t
{
    Hidden = 0,
    Revealed = 1,
};

enum class AchievementProgressTypeID : std::int32_t
{
    NotStarted = 0,
    InProgress = 1,
    Unlocked = 2,
};

constexpr engine::nrbf::TypeName NrbfEnumType(AchievementVisibilityTypeID)
{
    return {"Brisko.Services.NativeSocialGamingPlatform.NativeAchievements.AchievementVisibilityTypeID",
            kNativeSocialGamingPlatformLibrary};
}

constexpr engine::nrbf::TypeName NrbfEnumType(AchievementProgressTypeID)
{
    return {"Brisko.Services.NativeSocialGamingPlatform.NativeAchievements.AchievementProgressTypeID",
            kNativeSocialGamingPlatformLibrary};
}

// One achievement of a game: its kind, descriptive texts and progress in steps. The arithmetic is
// in 32-bit floats and truncates toward zero. A game derives its achievements from it; each
// stored kind lists its own members, then AchievementNrbfMembers, and is registered with
// AchievementClassRegistry so that files hold only known classes.
class Achievement
{
public:
    virtual ~Achievement() = default;

    // All steps done, Unlocked.
    virtual void Unlock();
    // i_percent is a fraction when i_bNormalised, else 0..100. The steps are stored as computed,
    // also beyond the required count; without required steps nothing is started.
    virtual void SetProgressPerc(float i_percent, bool i_bNormalised);
    // The game's achievements advance themselves; true when they changed.
    virtual bool EventOccurred(const std::any& /*i_event*/) { return false; }
    virtual bool InferAchievementProgressUsingLoadedGameSave(const std::any& /*i_gameState*/) { return false; }
    [[nodiscard]] virtual bool AreConditionsSatisfied() const { return GetProgressPerc_RangeZeroToHundred() >= 100.0f; }
    [[nodiscard]] virtual std::shared_ptr<Achievement> CreateDeepCopyClone() const = 0;

    [[nodiscard]] const AchievementID& GetAchievementTypeID() const { return m_typeID; }
    [[nodiscard]] AchievementProgressTypeID GetProgressState() const { return m_progressState; }
    // 0 without required steps.
    [[nodiscard]] float GetProgressPerc_RangeZeroToHundred() const;
    [[nodiscard]] std::int32_t GetNumStepsCompleted() const { return m_numStepsCompleted; }
    [[nodiscard]] std::int32_t GetTotalStepsRequired() const { return m_totalStepsRequired; }

    static constexpr engine::nrbf::TypeName kBaseType{
        "Brisko.Services.NativeSocialGamingPlatform.NativeAchievements.Achievement",
        kNativeSocialGamingPlatformLibrary};

protected:
    Achievement() = default;
    Achievement(AchievementID i_typeID, std::int32_t i_totalStepsRequired)
        : m_typeID(i_typeID), m_totalStepsRequired(i_totalStepsRequired)
    {
    }
    Achievement(const Achievement&) = default;
    Achievement& operator=(const Achievement&) = default;

    // Sets the steps and the state that follows from them.
    void SetNumStepsCompleted(std::int32_t i_steps);

    // The base fields, as each stored kind lists them after its own.
    template <class A>
    void AchievementNrbfMembers(A& io_a)
    {
        io_a.Member("m_typeID", m_typeID);
        io_a.Member("m_internalIDStr", m_internalIDStr);
        io_a.Member("m_visibilityType", m_visibilityType);
        io_a.Member("m_readableTitle", m_readableTitle);
        io_a.Member("m_readableLockedDescription", m_readableLockedDescription);
        io_a.Member("m_readableUnlockedDescription", m_readableUnlockedDescription);
        io_a.Member("m_progressState", m_progressState);
        io_a.Member("m_numStepsCompleted", m_numStepsCompleted);
        io_a.Member("m_totalStepsRequired", m_totalStepsRequired);
    }

public:
    AchievementID m_typeID;
    std::string m_internalIDStr;
    AchievementVisibilityTypeID m_visibilityType = AchievementVisibilityTypeID::Hidden;
    std::string m_readableTitle;
    std::string m_readableLockedDescription;
    std::string m_readableUnlockedDescription;

protected:
    AchievementProgressTypeID m_progressState = AchievementProgressTypeID::NotStarted;
    std::int32_t m_numStepsCompleted = 0;
    std::int32_t m_totalStepsRequired = 0;
};

using AchievementPtr = std::shared_ptr<Achievement>;
} // namespace Brisko::Services::Platform::NativeAchievements

namespace engine::nrbf
{
// An achievement in member position is declared as the base class and stored as its own kind;
// the reader accepts only the kinds registered with AchievementClassRegistry.
template <>
struct Codec<Brisko::Services::Platform::NativeAchievements::AchievementPtr>
{
    using Ptr = Brisko::Services::Platform::NativeAchievements::AchievementPtr;

    static MemberSpec BuildSpec();
    static std::string RuntimeName();
    static std::string_view Library();
    static void Collect(LibrarySet& io_set);
    static void Write(Writer& io_writer, const Ptr& i_value);
    static void WriteRecord(Writer& io_writer, const Ptr& i_value, std::int32_t i_id);
    static bool Read(Reader& io_reader, const Value& i_value, Ptr& o_value);
};
} // namespace engine::nrbf
