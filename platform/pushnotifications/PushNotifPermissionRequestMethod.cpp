/*
 * Maps permission modes to and from their stored names, times the deferred policy, and lets a
 * shared pointer to the base policy be stored and read back as its concrete class. Writing picks
 * the class by the object's dynamic type, reading by the class and library names in the record,
 * and both leave the members to that class's own codec. A new kind therefore needs an entry in the
 * name table, in Collect, in WriteRecord and in Read.
 */
#include "platform/pushnotifications/PushNotifPermissionRequestMethod.h"

#include "core/time/Epoch.h"
#include "engine/text/Invariant.h"

#include <array>
#include <utility>

namespace Brisko::Services::Platform::PushNotifications
{
namespace
{
using EMode = EPushNotificationPermissionRequestType;

// Both conversions use this table, so a name written is a name that parses back. Keep the names in
// upper case, since the parser raises its input before comparing; after a rename, records holding
// the old name parse as IMMEDIATE.
constexpr std::array<std::pair<EMode, std::string_view>, 4> kModeNames{{
    {EMode::IMMEDIATE, "IMMEDIATE"},
    {EMode::ON_SESSION_START, "ON_SESSION_START"},
    {EMode::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT, "DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT"},
    {EMode::PROGRAMMER_TRIGGERED, "PROGRAMMER_TRIGGERED"},
}};
} // namespace

EPushNotificationPermissionRequestType
PushNotifPermissionRequestMethod::RequestTypeStringToEnum(std::string_view i_text)
{
    // For example, "on_session_start" becomes "ON_SESSION_START" and matches the second entry.
    const std::string upper = engine::text::ToUpperAscii(i_text);
    for (const auto& [eMode, name] : kModeNames)
    {
        if (upper == name)
        {
            return eMode;
        }
    }
    return EMode::IMMEDIATE;
}

std::string PushNotifPermissionRequestMethod::RequestTypeToString(EPushNotificationPermissionRequestType i_eMode)
{
    for (const auto& [eMode, name] : kModeNames)
    {
        if (eMode == i_eMode)
        {
            return std::string(name);
        }
    }
    return {};
}

void PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight::OnMainSceneWasLoaded()
{
    if (!m_isCurrentStepSatisfied)
    {
        // With the latest request at 1000000, the second step is satisfied from 1259200 on and the
        // third from 1345600 on. A device clock set back to before the request gives a negative
        // value, which satisfies neither.
        const double elapsed = static_cast<double>(Toolbox::TimeUtils::Epoch::DeviceBasedSecondsSinceEpoch()) -
                               GetUnixTimestampOfLatestPermissionRequest();
        switch (m_currentStep)
        {
        case STEPS::SECOND_ASK_PERM_ATTEMPT____AFTER_THREE_DAYS_SINCE_FIRST_REQUEST:
            m_isCurrentStepSatisfied = elapsed >= static_cast<double>(kSecondsBeforeSecondAsk);
            break;
        case STEPS::THIRD_ASK_PERM_ATTEMPT____AFTER_FOUR_DAYS_SINCE_SECOND_REQUEST:
            m_isCurrentStepSatisfied = elapsed >= static_cast<double>(kSecondsBeforeThirdAsk);
            break;
        default:
            break;
        }
    }
    // Tested outside the block above, so a record loaded with its step already satisfied becomes
    // clear to ask without measuring the wait again.
    if (m_isCurrentStepSatisfied)
    {
        SetClearToAsk();
    }
}
} // namespace Brisko::Services::Platform::PushNotifications

namespace engine::nrbf
{
namespace
{
namespace Push = Brisko::Services::Platform::PushNotifications;
using Ptr = Push::PermissionRequestMethodPtr;

// Writes the value only if it is a TKind. A null pointer casts to null, so it is turned down for
// every kind.
template <class TKind>
bool WriteIf(Writer& io_writer, const Ptr& i_value, std::int32_t i_id)
{
    const auto* kind = dynamic_cast<const TKind*>(i_value.get());
    if (kind == nullptr)
    {
        return false;
    }
    Codec<TKind>::WriteRecord(io_writer, *kind, i_id);
    return true;
}

// Reads the record as TKind when it is of that class; o_bMatched says whether it was.
template <class TKind>
bool ReadIf(Reader& io_reader, const Value& i_value, const Record& i_record, Ptr& o_value, bool& o_bMatched)
{
    // Once one kind has matched, the later ones in the chain stop here, so a record that failed to
    // read is not tried as another class.
    if (o_bMatched || !io_reader.IsClass(i_record, StoredName<TKind>(), StoredLibrary<TKind>()))
    {
        return false;
    }
    // Set before the members are read, so the caller can tell a damaged record from a foreign
    // class. The output pointer changes only after a full read.
    o_bMatched = true;
    auto kind = std::make_shared<TKind>();
    if (!Codec<TKind>::Read(io_reader, i_value, *kind))
    {
        return false;
    }
    o_value = std::move(kind);
    return true;
}
} // namespace

// Takes no value, so the layouts of all four kinds are added whichever one is written.
void Codec<Ptr>::Collect(LibrarySet& io_set)
{
    io_set.AddLayout(LayoutOf<Push::PushNotifPermissionRequestMethod_Immediate>());
    io_set.AddLayout(LayoutOf<Push::PushNotifPermissionRequestMethod_OnSessionStart>());
    io_set.AddLayout(LayoutOf<Push::PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight>());
    io_set.AddLayout(LayoutOf<Push::PushNotifPermissionRequestMethod_ProgrammerTriggered>());
}

void Codec<Ptr>::WriteRecord(Writer& io_writer, const Ptr& i_value, std::int32_t i_id)
{
    // The deferred kind first: the others share the base's members only.
    if (!WriteIf<Push::PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight>(io_writer, i_value, i_id) &&
        !WriteIf<Push::PushNotifPermissionRequestMethod_Immediate>(io_writer, i_value, i_id) &&
        !WriteIf<Push::PushNotifPermissionRequestMethod_OnSessionStart>(io_writer, i_value, i_id) &&
        !WriteIf<Push::PushNotifPermissionRequestMethod_ProgrammerTriggered>(io_writer, i_value, i_id))
    {
        // Reached for a null pointer as well as for a class outside the four.
        io_writer.MarkFailed();
    }
}

bool Codec<Ptr>::Read(Reader& io_reader, const Value& i_value, Ptr& o_value)
{
    std::optional<std::uint32_t> index;
    // A value can resolve without giving an index; that counts as a failure too, since the lookup
    // below dereferences it.
    if (!io_reader.Resolve(i_value, index) || !index)
    {
        return io_reader.Fail("no request method");
    }
    const Record& record = io_reader.Doc().GetRecord(*index);
    bool bMatched = false;
    const bool bRead =
        ReadIf<Push::PushNotifPermissionRequestMethod_Immediate>(io_reader, i_value, record, o_value, bMatched) ||
        ReadIf<Push::PushNotifPermissionRequestMethod_OnSessionStart>(io_reader, i_value, record, o_value, bMatched) ||
        ReadIf<Push::PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight>(io_reader, i_value, record,
                                                                                          o_value, bMatched) ||
        ReadIf<Push::PushNotifPermissionRequestMethod_ProgrammerTriggered>(io_reader, i_value, record, o_value,
                                                                           bMatched);
    // A matched record that failed to read returns false without the class message; that message
    // is kept for a record none of the four kinds claimed.
    return bRead || (!bMatched && io_reader.Fail("not a request method class"));
}
} // namespace engine::nrbf
