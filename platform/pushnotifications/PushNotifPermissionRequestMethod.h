#pragma once

#include "engine/nrbf/NrbfCodec.h"
#include "engine/object/Scene.h"
#include "platform/pushnotifications/EPushNotificationPermissionRequestType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Brisko::Services::Platform::PushNotifications
{
inline constexpr std::string_view kPushNotificationsLibrary =
    "Brisko.Services.PushNotifications, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The record of a permission-request policy: its mode (stored as the mode's name), whether the
// app may ask now, and when and how often it asked. A new method starts not clear to ask, at
// time 0 and count 0; each kind says when it becomes clear to ask.
class PushNotifPermissionRequestMethod
{
public:
    virtual ~PushNotifPermissionRequestMethod() = default;

    virtual void OnSessionStarted() {}
    virtual void OnMainSceneWasLoaded() {}
    virtual void OnSceneWasLoaded(const engine::Scene& /*i_scene*/) {}

    // The mode parsed from the stored name.
    [[nodiscard]] EPushNotificationPermissionRequestType GetModeId() const { return RequestTypeStringToEnum(m_modeId); }
    [[nodiscard]] bool IsClearToAskUserForPermission() const { return m_isClearToAskUserForPermission; }
    [[nodiscard]] double GetUnixTimestampOfLatestPermissionRequest() const
    {
        return m_unixTimestampOfLatestPermissionRequest;
    }
    [[nodiscard]] std::int32_t GetTotalTimesWeHaveAskedTheUser() const { return m_totalTimesWeHaveAskedTheUser; }

    // Upper-cases the text and parses it as a mode's name; IMMEDIATE when it names none.
    static EPushNotificationPermissionRequestType RequestTypeStringToEnum(std::string_view i_text);
    // The mode's name; empty for a value outside the modes.
    static std::string RequestTypeToString(EPushNotificationPermissionRequestType i_eMode);

protected:
    PushNotifPermissionRequestMethod(EPushNotificationPermissionRequestType i_eMode, bool i_bClearToAsk)
        : m_modeId(RequestTypeToString(i_eMode)), m_isClearToAskUserForPermission(i_bClearToAsk)
    {
    }
    PushNotifPermissionRequestMethod(const PushNotifPermissionRequestMethod&) = default;
    PushNotifPermissionRequestMethod& operator=(const PushNotifPermissionRequestMethod&) = default;

    // The base fields, as each stored kind lists them after its own.
    template <class A>
    void BaseNrbfMembers(A& io_a)
    {
        io_a.Member("m_modeId", m_modeId);
        io_a.Member("m_isClearToAskUserForPermission", m_isClearToAskUserForPermission);
        io_a.Member("m_unixTimestampOfLatestPermissionRequest", m_unixTimestampOfLatestPermissionRequest);
        io_a.Member("m_totalTimesWeHaveAskedTheUser", m_totalTimesWeHaveAskedTheUser);
    }

    void SetClearToAsk() { m_isClearToAskUserForPermission = true; }

private:
    std::string m_modeId;
    bool m_isClearToAskUserForPermission = false;
    double m_unixTimestampOfLatestPermissionRequest = 0.0;
    std::int32_t m_totalTimesWeHaveAskedTheUser = 0;

    friend class PermissionRequestMethodTestAccess;
};

// Clear to ask from creation.
class PushNotifPermissionRequestMethod_Immediate : public PushNotifPermissionRequestMethod
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.PushNotifications.PushNotifPermissionRequestMethod_Immediate", kPushNotificationsLibrary};
    PushNotifPermissionRequestMethod_Immediate()
        : PushNotifPermissionRequestMethod(EPushNotificationPermissionRequestType::IMMEDIATE, true)
    {
    }
    template <class A>
    void NrbfMembers(A& io_a)
    {
        BaseNrbfMembers(io_a);
    }
};

// Clear to ask once a session has started.
class PushNotifPermissionRequestMethod_OnSessionStart : public PushNotifPermissionRequestMethod
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.PushNotifications.PushNotifPermissionRequestMethod_OnSessionStart", kPushNotificationsLibrary};
    PushNotifPermissionRequestMethod_OnSessionStart()
        : PushNotifPermissionRequestMethod(EPushNotificationPermissionRequestType::ON_SESSION_START, false)
    {
    }
    void OnSessionStarted() override { SetClearToAsk(); }
    template <class A>
    void NrbfMembers(A& io_a)
    {
        BaseNrbfMembers(io_a);
    }
};

// Asks after day one, then three days after the first request, then four days after the second.
class PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight : public PushNotifPermissionRequestMethod
{
public:
    // The stored step names, underscores included.
    enum class STEPS : std::int32_t
    {
        FIRST_ASK_PERM_ATTEMPT____AFTER_DAY_ONE = 0,                         // NOLINT(bugprone-reserved-identifier)
        SECOND_ASK_PERM_ATTEMPT____AFTER_THREE_DAYS_SINCE_FIRST_REQUEST = 1, // NOLINT(bugprone-reserved-identifier)
        THIRD_ASK_PERM_ATTEMPT____AFTER_FOUR_DAYS_SINCE_SECOND_REQUEST = 2,  // NOLINT(bugprone-reserved-identifier)
        TRIED_ALL_ATTEMPTS = 3,
    };
    static constexpr std::int64_t kSecondsBeforeSecondAsk = 259200;
    static constexpr std::int64_t kSecondsBeforeThirdAsk = 345600;

    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.PushNotifications.PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight",
        kPushNotificationsLibrary};
    PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight()
        : PushNotifPermissionRequestMethod(
              EPushNotificationPermissionRequestType::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT, false)
    {
    }

    // Satisfies the second or third step once its wait since the latest request has passed on
    // the device clock; a satisfied step makes the method clear to ask.
    void OnMainSceneWasLoaded() override;

    [[nodiscard]] STEPS GetCurrentStep() const { return m_currentStep; }
    [[nodiscard]] bool IsCurrentStepSatisfied() const { return m_isCurrentStepSatisfied; }

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_currentStep", m_currentStep);
        io_a.Member("m_isCurrentStepSatisfied", m_isCurrentStepSatisfied);
        BaseNrbfMembers(io_a);
    }

private:
    STEPS m_currentStep = STEPS::FIRST_ASK_PERM_ATTEMPT____AFTER_DAY_ONE;
    bool m_isCurrentStepSatisfied = false;

    friend class PermissionRequestMethodTestAccess;
};

constexpr engine::nrbf::TypeName
NrbfEnumType(PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight::STEPS)
{
    return {
        "Brisko.Services.PushNotifications.PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight+STEPS",
        kPushNotificationsLibrary};
}

// Clear to ask from creation; the game decides when to ask.
class PushNotifPermissionRequestMethod_ProgrammerTriggered : public PushNotifPermissionRequestMethod
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.PushNotifications.PushNotifPermissionRequestMethod_ProgrammerTriggered",
        kPushNotificationsLibrary};
    PushNotifPermissionRequestMethod_ProgrammerTriggered()
        : PushNotifPermissionRequestMethod(EPushNotificationPermissionRequestType::PROGRAMMER_TRIGGERED, true)
    {
    }
    template <class A>
    void NrbfMembers(A& io_a)
    {
        BaseNrbfMembers(io_a);
    }
};

using PermissionRequestMethodPtr = std::shared_ptr<PushNotifPermissionRequestMethod>;
} // namespace Brisko::Services::Platform::PushNotifications

namespace engine::nrbf
{
// The record's root is one of the four kinds; the reader accepts only those classes.
template <>
struct Codec<Brisko::Services::Platform::PushNotifications::PermissionRequestMethodPtr>
{
    using Ptr = Brisko::Services::Platform::PushNotifications::PermissionRequestMethodPtr;

    static void Collect(LibrarySet& io_set);
    static void WriteRecord(Writer& io_writer, const Ptr& i_value, std::int32_t i_id);
    static bool Read(Reader& io_reader, const Value& i_value, Ptr& o_value);
};
} // namespace engine::nrbf
