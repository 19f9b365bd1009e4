/*
 * Exercises the push notification manager end to end against a provider that only counts its
 * calls. A manager is built with a policy and a hook, Init gives it a request method, and frames,
 * a pause or popup buttons then drive it while the tests read the counters, the saved record or
 * the question whether the user may be asked. The saved record lives in a temporary data folder,
 * so a second manager made in the same test loads what the first one wrote. The device's
 * permission is global state, which the fixture resets around each test.
 */
#include "platform/pushnotifications/PushNotificationsManager.h"

#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"
#include "core/time/Epoch.h"
#include "engine/device/PushNotificationPermission.h"
#include "engine/io/Files.h"
#include "engine/nrbf/Nrbf.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"
#include "platform/pushnotifications/InGamePushNotifPermissionPopup.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace Brisko::Services::Platform::PushNotifications
{
// Puts a method in the states the game's own code would reach (nothing here advances them).
class PermissionRequestMethodTestAccess
{
public:
    static void SetModeText(PushNotifPermissionRequestMethod& io_method, std::string i_text)
    {
        io_method.m_modeId = std::move(i_text);
    }
    // Time and count are set together because one request changes both, and the deferred method
    // measures its wait from this time.
    static void SetAsked(PushNotifPermissionRequestMethod& io_method, double i_unixTime, std::int32_t i_times)
    {
        io_method.m_unixTimestampOfLatestPermissionRequest = i_unixTime;
        io_method.m_totalTimesWeHaveAskedTheUser = i_times;
    }
    static void SetStep(PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight& io_method,
                        PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight::STEPS i_eStep)
    {
        io_method.m_currentStep = i_eStep;
    }
};
} // namespace Brisko::Services::Platform::PushNotifications

namespace
{
namespace Foundation = Brisko::Services::ServicesFoundation;
using namespace Brisko::Services::Platform::PushNotifications;
using Access = PermissionRequestMethodTestAccess;
using Deferred = PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight;
using EMode = EPushNotificationPermissionRequestType;

// Stands in for a real push provider. It calls itself initialised after the first init, but keeps
// counting, so a second init would show up as 2 instead of passing unnoticed.
class RecordingPushService : public IPushNotifService, public Foundation::ServiceObject
{
public:
    Foundation::ServiceProviderID GetPushNotifServiceID() override
    {
        return Foundation::ServiceProviderID("Recording");
    }
    void PushNotifService_Init(const Foundation::ServiceObjectRef&) override { ++m_inits; }
    bool PushNotifService_IsInitialised() override { return m_inits > 0; }
    void PushNotifService_Update() override { ++m_updates; }
    void PushNotifService_Shutdown() override {}

    int m_inits = 0;
    int m_updates = 0;
};

// Offers one adapter, for the push notification service alone. The hook shares ownership of the
// adapter, so a manager keeps its provider even after the test points m_service at another one.
class PushHook : public Foundation::IServiceProviderHook
{
public:
    explicit PushHook(std::shared_ptr<RecordingPushService> i_adapter) : m_adapter(std::move(i_adapter)) {}
    Foundation::ServiceProviderID GetProviderID(const Foundation::BriskoServiceID&) override
    {
        return Foundation::ServiceProviderID("Recording");
    }
    bool DoesProviderOfferThisService(const Foundation::BriskoServiceID& i_serviceID) override
    {
        return i_serviceID == Foundation::BriskoServiceIDConstants::PUSH_NOTIFICATIONS;
    }
    // An ID other than PUSH_NOTIFICATIONS gets a null reference, in step with what
    // DoesProviderOfferThisService answers.
    Foundation::ServiceObjectRef GetProviderAdapterInstance(const Foundation::BriskoServiceID& i_serviceID) override
    {
        return DoesProviderOfferThisService(i_serviceID) ? Foundation::ServiceObjectRef(m_adapter) : nullptr;
    }
    Foundation::ServiceObjectRef GetProviderAdapterSettings(const Foundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const Foundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<RecordingPushService> m_adapter;
};

class PushNotificationsManagerTest : public test::EngineFixture
{
protected:
    // The permission is static and outlives the fixture. It is reset here and again in the
    // destructor, so a test that grants it can't change the result of the next one, whatever the
    // order they run in.
    PushNotificationsManagerTest() { engine::PushNotificationPermission::ResetToDefaults(); }
    ~PushNotificationsManagerTest() override { engine::PushNotificationPermission::ResetToDefaults(); }

    // Policy and hook must be in place before Init, which callers run themselves. The hook takes
    // the m_service of this moment, so a test that wants a separate counter has to replace
    // m_service before calling this.
    PushNotificationsManager& MakeManager(EMode i_ePolicy)
    {
        auto& manager = engine::GameObject::Create("Push").AddComponent<PushNotificationsManager>();
        manager.PermissionRequestType = i_ePolicy;
        manager.PushNotificationServiceProviders.push_back(std::make_shared<PushHook>(m_service));
        return manager;
    }

    std::int64_t Now() const { return Brisko::Toolbox::TimeUtils::Epoch::DeviceBasedSecondsSinceEpoch(); }

    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    std::shared_ptr<RecordingPushService> m_service = std::make_shared<RecordingPushService>();
};

// Walks the deferred steps around the exact second at which their wait ends.
TEST_F(PushNotificationsManagerTest, DeferredStepIsSatisfiedOnceItsWaitHasPassedAndStaysClear)
{
    struct Case
    {
        Deferred::STEPS m_eStep;
        std::int64_t m_secondsAgo;
        bool m_bClear;
    };
    // Three days are 3 * 86400 = 259200 seconds and four days are 345600. One second less is still
    // too early, and the exact value is enough, so the comparison includes the limit. The first
    // step and the finished one stay unclear even after 10,000,000 seconds, about 115 days,
    // because no elapsed wait satisfies them in this check.
    const Case cases[] = {
        {Deferred::STEPS::SECOND_ASK_PERM_ATTEMPT____AFTER_THREE_DAYS_SINCE_FIRST_REQUEST, 259199, false},
        {Deferred::STEPS::SECOND_ASK_PERM_ATTEMPT____AFTER_THREE_DAYS_SINCE_FIRST_REQUEST, 259200, true},
        {Deferred::STEPS::THIRD_ASK_PERM_ATTEMPT____AFTER_FOUR_DAYS_SINCE_SECOND_REQUEST, 345599, false},
        {Deferred::STEPS::THIRD_ASK_PERM_ATTEMPT____AFTER_FOUR_DAYS_SINCE_SECOND_REQUEST, 345600, true},
        {Deferred::STEPS::FIRST_ASK_PERM_ATTEMPT____AFTER_DAY_ONE, 10'000'000, false},
        {Deferred::STEPS::TRIED_ALL_ATTEMPTS, 10'000'000, false},
    };
    for (const Case& c : cases)
    {
        Deferred method;
        Access::SetStep(method, c.m_eStep);
        // The request is dated back from the current device clock, so the elapsed time is the
        // case's value whatever the clock shows.
        Access::SetAsked(method, static_cast<double>(Now() - c.m_secondsAgo), 1);
        method.OnMainSceneWasLoaded();
        EXPECT_EQ(method.IsClearToAskUserForPermission(), c.m_bClear) << c.m_secondsAgo;

        // Once satisfied, a later check with the clock set back keeps it clear.
        m_runner.deviceClock().AdvanceSeconds(-1'000'000.0);
        // With the clock a million seconds back, the 259200 case has an elapsed time of -740800.
        // Working the answer out afresh would give false, so a true here can only come from the
        // remembered result.
        method.OnMainSceneWasLoaded();
        EXPECT_EQ(method.IsClearToAskUserForPermission(), c.m_bClear) << c.m_secondsAgo;
        // Undoes the shift, so that each case starts from the same clock instead of drifting
        // further back.
        m_runner.deviceClock().AdvanceSeconds(1'000'000.0);
    }
}

// Saves through one manager and loads through others, which share nothing but the file on disk.
TEST_F(PushNotificationsManagerTest, RecordRoundTripsThroughItsFileWithALowerCaseModeText)
{
    auto& first = MakeManager(EMode::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT);
    first.Init(nullptr, false);
    // The cast also checks that Init picked the method class that belongs to the policy.
    auto saved = std::dynamic_pointer_cast<Deferred>(first.GetCurrentPermissionRequestMethod());
    ASSERT_NE(saved, nullptr);
    Access::SetModeText(*saved, "deferred_mode__dayone_dayfour_dayeight");
    Access::SetStep(*saved, Deferred::STEPS::SECOND_ASK_PERM_ATTEMPT____AFTER_THREE_DAYS_SINCE_FIRST_REQUEST);
    // The half second shows that the time is kept as a floating-point value. It is exact in
    // binary, so the comparison after loading isn't blurred by rounding.
    Access::SetAsked(*saved, 1'700'000'000.5, 2);
    // Pausing is what writes the record; the test makes no save call of its own.
    m_runner.Pause();

    const std::string path = m_data / "PushNotifications/PermissionRequestData.ser";
    ASSERT_TRUE(engine::Files::Exists(path)) << "saved on pause";

    // Same policy and same data folder, so Init finds a record it can use and takes it over
    // instead of starting a new method.
    auto& second = MakeManager(EMode::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT);
    second.Init(nullptr, false);
    const auto loaded = std::dynamic_pointer_cast<Deferred>(second.GetCurrentPermissionRequestMethod());
    ASSERT_NE(loaded, nullptr);
    // A different object proves that the values below came through the file and not through a
    // shared pointer.
    EXPECT_NE(loaded, saved);
    EXPECT_EQ(loaded->GetModeId(), EMode::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT);
    EXPECT_EQ(loaded->GetCurrentStep(),
              Deferred::STEPS::SECOND_ASK_PERM_ATTEMPT____AFTER_THREE_DAYS_SINCE_FIRST_REQUEST);
    EXPECT_DOUBLE_EQ(loaded->GetUnixTimestampOfLatestPermissionRequest(), 1'700'000'000.5);
    EXPECT_EQ(loaded->GetTotalTimesWeHaveAskedTheUser(), 2);

    // A record of another mode than the scene's policy gives way to a new method of the policy.
    auto& other = MakeManager(EMode::ON_SESSION_START);
    other.Init(nullptr, false);
    const auto& fresh = other.GetCurrentPermissionRequestMethod();
    ASSERT_NE(std::dynamic_pointer_cast<PushNotifPermissionRequestMethod_OnSessionStart>(fresh), nullptr);
    // The record on disk says 2, so 0 shows that nothing of it leaked into the new method.
    EXPECT_EQ(fresh->GetTotalTimesWeHaveAskedTheUser(), 0);
    // This policy holds the question back until the session start is reported, even though Init
    // has already run.
    EXPECT_FALSE(other.IsClearToAskUserForPushNotificationPermission());
    other.OnSessionStarted();
    EXPECT_TRUE(other.IsClearToAskUserForPushNotificationPermission());

    // The strict reader accepts only the request method classes.
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, *engine::nrbf::Serialize(std::string("not a record"))));
    auto& foreign = MakeManager(EMode::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT);
    // The saver is created and the load called directly, without Init. That leaves the failed load
    // visible as a null method, where Init would have put a new one of the policy in its place.
    ASSERT_NE(foreign.CreateSaverAndLoader(), nullptr);
    EXPECT_FALSE(foreign.LoadDataFromLocalFile());
    EXPECT_EQ(foreign.GetCurrentPermissionRequestMethod(), nullptr);

    // Mode texts are matched without regard to case, and an unknown text falls back to IMMEDIATE
    // instead of failing.
    EXPECT_EQ(PushNotifPermissionRequestMethod::RequestTypeStringToEnum("on_session_start"), EMode::ON_SESSION_START);
    EXPECT_EQ(PushNotifPermissionRequestMethod::RequestTypeStringToEnum("sometime"), EMode::IMMEDIATE);
}

// Compares a policy that starts its providers within Init with one that waits for the device's
// permission.
TEST_F(PushNotificationsManagerTest, ProvidersStartOnlyWithConsentThenUpdateEachFrame)
{
    auto& immediate = MakeManager(EMode::IMMEDIATE);
    immediate.Init(nullptr, false);
    EXPECT_EQ(m_service->m_inits, 1);
    Step();
    EXPECT_EQ(m_service->m_updates, 1);

    auto waiting = std::make_shared<RecordingPushService>();
    // Swapped before the next manager is made, so its hook gets the new counter. The first manager
    // goes on updating the old one and can't disturb the counts below.
    m_service = waiting;
    auto& deferred = MakeManager(EMode::PROGRAMMER_TRIGGERED);
    deferred.Init(nullptr, false);
    StepFrames(3);
    EXPECT_EQ(waiting->m_inits, 0) << "the device has not granted the permission";
    EXPECT_TRUE(deferred.IsClearToAskUserForPushNotificationPermission());

    engine::PushNotificationPermission::SetGranted(true);
    // The manager notices the grant by itself during a frame; nobody calls Init again.
    Step();
    EXPECT_EQ(waiting->m_inits, 1);
    EXPECT_FALSE(deferred.IsClearToAskUserForPushNotificationPermission());
    Step();
    // Two frames have passed since the grant but only one update is counted: the frame that starts
    // a provider doesn't update it as well.
    EXPECT_EQ(waiting->m_updates, 1);
}

// Runs each button against a manager of its own. Only Allow may start the provider.
TEST_F(PushNotificationsManagerTest, PopupButtonsTellTheManagerThenClose)
{
    struct Case
    {
        const char* m_button;
        int m_inits;
    };
    for (const Case& c : {Case{"Allow", 1}, Case{"Later", 0}, Case{"Cancel", 0}})
    {
        // A new counter for each case, so the inits of the Allow case don't carry over into Later
        // and Cancel.
        m_service = std::make_shared<RecordingPushService>();
        auto& manager = MakeManager(EMode::ON_SESSION_START);
        manager.Init(nullptr, false);

        auto& allow = engine::GameObject::Create("Allow").AddComponent<engine::Button>();
        auto& later = engine::GameObject::Create("Later").AddComponent<engine::Button>();
        auto& cancel = engine::GameObject::Create("Cancel").AddComponent<engine::Button>();
        auto& popupObject = engine::GameObject::Create("Popup");
        popupObject.SetActive(false);
        auto& popup = popupObject.AddComponent<InGamePushNotifPermissionPopup>();
        popup.AllowButton = allow;
        popup.LaterButton = later;
        popup.CancelButton = cancel;

        // The second round shows that a closed popup can be opened again, and that a second Allow
        // doesn't start the provider twice: the count expected after both presses is still 1.
        for (int press = 0; press < 2; ++press)
        {
            popup.ShowPopup();
            // Has to be repeated in each round, because a press empties the listener list.
            popup.Register_PushNotifPermissionInGamePopupListener(manager.GetID(), &manager);
            const std::string button = c.m_button;
            (button == "Allow" ? allow : button == "Later" ? later : cancel).Press();
            EXPECT_EQ(popup.GetListenerCount(), 0U) << c.m_button;
            EXPECT_FALSE(popupObject.activeSelf()) << c.m_button;
        }
        EXPECT_EQ(m_service->m_inits, c.m_inits) << c.m_button;
        EXPECT_EQ(manager.HasAtLeastOneInitialisedPushNotifService(), c.m_inits == 1) << c.m_button;
    }
}
// A listener told first may drop a later one (and free it); the dropped one is never called.
TEST_F(PushNotificationsManagerTest, PopupListenerDroppedDuringTheWalkIsNotCalled)
{
    // Counts the call before running the callback, so the count is right even if the callback
    // changes the popup's listeners.
    struct Recorder : IInGamePushNotifPermissionPopupListener
    {
        std::function<void()> m_onTold;
        int m_told = 0;
        void GameSpecificAllowPushNotifPopup_ReturnedWithOutcome(bool, bool, bool) override
        {
            ++m_told;
            if (m_onTold)
            {
                m_onTold();
            }
        }
    };
    auto& popup = engine::GameObject::Create("Popup").AddComponent<InGamePushNotifPermissionPopup>();
    Recorder first;
    auto second = std::make_unique<Recorder>();
    // Unregisters before freeing. The popup was given a raw pointer, so the other order would
    // leave it holding a dangling one for a moment.
    first.m_onTold = [&]
    {
        popup.Unregister_PushNotifPermissionInGamePopupListener("second");
        second.reset();
    };
    popup.Register_PushNotifPermissionInGamePopupListener("first", &first);
    popup.Register_PushNotifPermissionInGamePopupListener("second", second.get());

    // Calls the handler directly, so this test needs no button objects.
    popup.ButtonWasPressed_Allow();

    EXPECT_EQ(first.m_told, 1);
    // Null shows that the callback really ran and freed the second listener; a later call to it
    // would have used freed memory.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(popup.GetListenerCount(), 0U);
}
} // namespace
