/*
 * Drives the notification manager through a provider that records every call, so the tests compare
 * what arrives at the provider with what was asked for. The fixture places a manager in the scene,
 * and each test that needs a provider hangs it on the manager's list before Init. Requests then go
 * in through the static functions or the manager, and the recorded vectors and counters are read
 * back. Tests with a config write it to a temporary resource folder for the length of one Init.
 * Clicks, updates and shutdown are checked over stepped frames and a direct quit call.
 */
#include "platform/localnotifications/LocalNotificationManager.h"

#include "core/assets/AssetSources.h"
#include "engine/io/Resources.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "tests/platform/nativesharing/SharingTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace Foundation = Brisko::Services::ServicesFoundation;
namespace LN = Brisko::Services::LocalNotifications;
using LN::LocalNotificationManager;

// Takes ServiceObject as a second base because CodeHook holds its adapter as a shared
// ServiceObject. The members are public so that a test can script the answers and read the records
// without accessors.
class RecordingNotifications : public LN::ILocalNotificationService, public Foundation::ServiceObject
{
public:
    explicit RecordingNotifications(std::string i_id) : m_id(std::move(i_id)) {}

    Foundation::ServiceProviderID GetLocalNotifServiceID() override { return Foundation::ServiceProviderID(m_id); }
    // The flag turns true only here, so a provider that was never passed through Init keeps
    // reporting itself as uninitialised. The settings reference is ignored.
    void LocalNotifService_Init(const Foundation::ServiceObjectRef&) override { m_bInitialised = true; }
    bool LocalNotifService_IsInitialised() override { return m_bInitialised; }
    void LocalNotifService_Update(float i_seconds) override { m_updates.push_back(i_seconds); }
    void LocalNotifService_Shutdown() override { ++m_shutdowns; }
    void SendLocalNotification(const LN::LocalNotification& i_notification) override
    {
        m_sent.push_back(i_notification);
    }
    void SendRepeatingLocalNotification(const LN::RepeatingLocalNotification& i_notification) override
    {
        m_repeating.push_back(i_notification);
    }
    void CancelLocalNotification(int32_t i_id) override { m_cancelled.push_back(i_id); }
    // Cancelling everything is stored as -1 in the same list as single cancels, which keeps the
    // order between both kinds visible: cancel 4, then cancel all, reads {4, -1}. A test must not
    // use -1 as a real id.
    void CancelAllLocalNotifications() override { m_cancelled.push_back(-1); }
    // Reading does not clear the list, so asking twice gives the same ids twice. No value, the
    // default, is distinct from an empty list.
    std::optional<std::vector<std::string>> GetIDsForClickedLocalNotifications() override { return m_clicked; }
    bool DoesUserAllowLocalNotifications() override { return m_bAllowed; }
    void RegisterUserForLocalNotifications() override { ++m_permissionRequests; }

    std::string m_id;
    bool m_bInitialised = false;
    bool m_bAllowed = false;
    int m_shutdowns = 0;
    int m_permissionRequests = 0;
    std::vector<float> m_updates;
    std::vector<LN::LocalNotification> m_sent;
    std::vector<LN::RepeatingLocalNotification> m_repeating;
    std::vector<int32_t> m_cancelled;
    std::optional<std::vector<std::string>> m_clicked;
};

// Separates clicks that are handled from clicks that only arrive. A click before Init is passed to
// the base class without being noted, and when the manager hands it out later it comes through
// this override again and is recorded then.
class ClickRecordingManager : public LocalNotificationManager
{
public:
    void OnLocalNotificationClicked(const std::string& i_configID) override
    {
        if (IsInitialised())
        {
            m_handled.push_back(i_configID);
        }
        LocalNotificationManager::OnLocalNotificationClicked(i_configID);
    }
    // Runs the quit handler directly, so a test can count provider shutdowns without ending the
    // application.
    void Quit() { OnApplicationQuit(); }
    std::vector<std::string> m_handled;
};

// Daily refers to its sound, colours and vibration by ID, and those IDs resolve against the lists
// further down. Red is written without a leading # and Blue with one, so both spellings are
// covered. NoMessage is enabled and has a numeric id but no Message element, which makes it the
// incomplete entry.
const char* const kConfig = R"(<LocalNotificationsConfigFile>
  <LocalNotifGroupList><LocalNotifGroup ID="G"><LocalNotifList>
    <LocalNotification ID="Daily" Enabled="true">
      <General NumericID="12" ChannelID="Rewards" ChannelGroupID="Game" ScheduledTimeOffsetInSec="3600"/>
      <Message Title="Come back" Message="Your chest is ready" BackgroundColourID="Blue" SmallIconResName="small"/>
      <Sound ResID="Ding"/><Lights ColourID="Red"/><Vibration PatternID="Twice"/>
    </LocalNotification>
    <LocalNotification ID="NoMessage" Enabled="true"><General NumericID="3"/></LocalNotification>
  </LocalNotifList></LocalNotifGroup></LocalNotifGroupList>
  <ResourceFileList><SoundFiles><ResourceFile ID="Ding" ResName="ding.wav"/></SoundFiles></ResourceFileList>
  <ColourList><Colour ID="Red" Hex="FF0000"/><Colour ID="Blue" Hex="#0000FF"/></ColourList>
  <VibrationPatternList><VibrationPattern ID="Twice"><VibPauseSequence><i>200</i><i>100</i></VibPauseSequence>
  </VibrationPattern></VibrationPatternList>
</LocalNotificationsConfigFile>)";

class LocalNotificationManagerTest : public test::EngineFixture
{
protected:
    std::shared_ptr<RecordingNotifications> m_provider = std::make_shared<RecordingNotifications>("Device");
    // The game object owns the component, so this pointer is dead once a test has destroyed that
    // object.
    ClickRecordingManager* m_manager = nullptr;

    void SetUp() override
    {
        m_manager = &engine::GameObject::Create("Notifications").AddComponent<ClickRecordingManager>();
        // The spaces around the name are deliberate input: a sent notification is expected to
        // carry "large" without them.
        m_manager->DefaultLargeIconResName = " large ";
        m_manager->DefaultSmallIconResName = "small_default";
        m_manager->DefaultNotifSoundResName = "chime";
        Step();
    }

    // The service ID has to be passed because CodeHook offers native sharing by default and
    // returns null for other services. Without it the manager would get no adapter from this hook.
    // The hook reuses the provider's own id, and false means it is not limited to the editor.
    void AddProvider(const std::shared_ptr<RecordingNotifications>& i_provider)
    {
        m_manager->LocalNotificationsServiceProviders.push_back(std::make_shared<sharingtest::CodeHook>(
            i_provider->m_id, i_provider, false, Foundation::BriskoServiceIDConstants::LOCAL_NOTIFICATIONS));
    }

    // Initialises the manager from an XML text by way of a real resource file. The manager must
    // read the file during Init, since the folder is gone when this returns.
    void InitWithConfig(const std::string& i_xml)
    {
        // The process id in the folder name keeps test processes running at the same time from
        // overwriting or deleting each other's file.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("skillet-notifs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before Init opens it.
        std::ofstream(folder / "LocalNotificationsStructure.bytes") << i_xml;
        engine::Resources::SetFolder(folder.string());
        m_manager->Init(std::make_shared<Foundation::ServiceInitSettings>(
                            std::make_shared<Brisko::Toolbox::AssetUtils::ResourcesDirAsAssetSource>()),
                        false);
        // The resource folder is global state, so it is reset before the directory is removed and
        // does not go on pointing at a deleted path.
        engine::Resources::SetFolder("");
        std::filesystem::remove_all(folder);
    }
};

// The calls between the two checks have no expectations of their own; the test fails there if one
// of them crashes for want of an instance. The permission query has to give an answer, and that
// answer is false.
TEST_F(LocalNotificationManagerTest, StaticOperationsWithoutAManagerDoNothing)
{
    engine::Destroy(&m_manager->gameObject());
    // A frame has to pass for the destruction to take effect before Get is checked.
    Step();
    ASSERT_EQ(LocalNotificationManager::Get(), nullptr);
    LocalNotificationManager::SendNotification(1, engine::TimeSpan::FromSeconds(5), "T", "M");
    LocalNotificationManager::CancelNotification(1);
    LocalNotificationManager::CancelAllNotifications();
    LocalNotificationManager::RegisterUserForLocalNotifications();
    EXPECT_FALSE(LocalNotificationManager::DoesUserAllowLocalNotifications());
}

TEST_F(LocalNotificationManagerTest, ASpanDelayIsCutToWholeSecondsWithTheDefaultsAndLogged)
{
    AddProvider(m_provider);
    m_manager->ShowDebugMessages = true;
    m_manager->Init(false);
    test::ConsoleCapture capture(true);

    // The fraction is cut, not rounded: 90.9 seconds become 90, where rounding would give 91.
    LocalNotificationManager::SendNotification(7, engine::TimeSpan::FromSeconds(90.9), "Hello", "World");
    // A delay of 1e12 seconds does not fit 32 bits, so it ends at the upper limit 2147483647, and
    // its negative counterpart below ends at the lower limit -2147483648. Neither is dropped or
    // wraps round.
    LocalNotificationManager::SendNotification(8, engine::TimeSpan::FromSeconds(1e12), "Far", "Away");
    LocalNotificationManager::SendNotification(9, engine::TimeSpan::FromSeconds(-1e12), "Past", "Away");

    ASSERT_EQ(m_provider->m_sent.size(), 3U);
    const LN::LocalNotification& sent = m_provider->m_sent[0];
    EXPECT_EQ(sent.GetDelayInSec(), 90);
    // The call takes only a number, so the config id is made from it: 7 gives "LocalNotifID-7".
    EXPECT_EQ(sent.GetNotifConfigID(), "LocalNotifID-7");
    EXPECT_EQ(sent.GetChannelID(), "DEFAULT");
    EXPECT_EQ(sent.GetChannelGroupID(), "DEFAULT");
    // The call has no heads-up text, so the message stands in for it.
    EXPECT_EQ(sent.GetHeadsUpText(), "World");
    EXPECT_EQ(sent.GetBigIcon(), "large");
    EXPECT_EQ(sent.GetSmallIcon(), "small_default");
    EXPECT_EQ(sent.GetSoundConfig().m_soundName, "chime");
    EXPECT_EQ(sent.GetLightsConfig().m_lightColour, LN::LightsConfig::GREEN);
    EXPECT_EQ(sent.GetVibrationConfig().m_vibrationPattern->m_playPauseSequenceInMilliSec,
              (std::vector<int64_t>{1000, 1000}));
    EXPECT_EQ(m_provider->m_sent[1].GetDelayInSec(), 2147483647);
    EXPECT_EQ(m_provider->m_sent[2].GetDelayInSec(), -2147483648LL);
    // The text is built from the delay after cutting: 90 seconds read as 1m 30s. The colour is the
    // default light and the sound is the manager's default.
    EXPECT_TRUE(capture.Contains("[LocalNotificationManager]: SendLocalNotification. Scheduling: (ID: 7) 'Hello'. "
                                 "Revealed in 1m 30s. LightsColour RGB(0,255,0). SoundFile 'chime'."))
        << capture.Lines(engine::ELogType::Log)[0];
}

// Requests reach one provider, while frame updates and shutdown reach both. The order of the hooks
// in the list decides which provider is the primary one.
TEST_F(LocalNotificationManagerTest, SingleRequestsGoToTheFirstInitialisedProviderOnly)
{
    auto second = std::make_shared<RecordingNotifications>("Second");
    AddProvider(m_provider);
    AddProvider(second);
    // No provider is initialised yet, so this call is lost and not queued; the recorded list later
    // holds a single 4.
    LocalNotificationManager::CancelNotification(4);
    m_manager->Init(false);
    EXPECT_EQ(m_manager->GetPrimaryProvider(), m_provider.get());
    // A failed selection leaves the primary provider as it was, which the calls below show by
    // still arriving at the first one.
    EXPECT_FALSE(m_manager->SelectPrimaryProvider(Foundation::ServiceProviderID("Unknown")));

    LocalNotificationManager::CancelNotification(4);
    LocalNotificationManager::CancelAllNotifications();
    LocalNotificationManager::RegisterUserForLocalNotifications();
    m_provider->m_bAllowed = true;
    // The user has already allowed notifications by now, so this second request stops at the
    // manager and the count stays at 1.
    LocalNotificationManager::RegisterUserForLocalNotifications();
    EXPECT_TRUE(LocalNotificationManager::DoesUserAllowLocalNotifications());
    LN::LocalNotification::Values values;
    // An icon set by the caller is kept; the manager's small_default does not replace it.
    values.m_smallIcon = "mine";
    LocalNotificationManager::SendRepeatingNotification(LN::RepeatingLocalNotification(values, 86400));

    EXPECT_EQ(m_provider->m_cancelled, (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(m_provider->m_permissionRequests, 1);
    ASSERT_EQ(m_provider->m_repeating.size(), 1U);
    EXPECT_EQ(m_provider->m_repeating[0].GetSmallIcon(), "mine");
    EXPECT_EQ(m_provider->m_repeating[0].GetRepeatTimeoutInSec(), 86400);
    EXPECT_TRUE(second->m_cancelled.empty());

    // The frame stepped in SetUp came before Init and counts for nothing, so exactly one update is
    // expected per provider.
    Step();
    EXPECT_EQ(m_provider->m_updates.size(), 1U);
    EXPECT_EQ(second->m_updates.size(), 1U);
    m_manager->Quit();
    EXPECT_EQ(m_provider->m_shutdowns, 1);
    EXPECT_EQ(second->m_shutdowns, 1);
}

TEST_F(LocalNotificationManagerTest, ClicksBeforeInitAreHandedOutOnceAfterTheProvidersOwn)
{
    AddProvider(m_provider);
    m_provider->m_clicked = std::vector<std::string>{"FromDevice"};
    // The manager is not initialised, so the override does not note this click and the base class
    // has to keep it.
    m_manager->OnLocalNotificationClicked("Early");
    m_manager->Init(false);
    // Init alone hands out nothing; the clicks are delivered in the frames after it.
    EXPECT_TRUE(m_manager->m_handled.empty());
    // The second frame guards against repeats: the provider would still return FromDevice, yet it
    // must be handled once.
    StepFrames(2);
    EXPECT_EQ(m_manager->m_handled, (std::vector<std::string>{"FromDevice", "Early"}));
}

TEST_F(LocalNotificationManagerTest, EntriesBuildIntoNotificationsAndIncompleteOnesGiveNone)
{
    AddProvider(m_provider);
    InitWithConfig(kConfig);
    // This second Init brings no settings and must not discard the config already loaded; the
    // builds below depend on that.
    m_manager->Init(nullptr, true);

    const std::optional<LN::LocalNotification> built = m_manager->BuildLocalNotificationFromConfig("Daily", true);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(built->GetID(), 12);
    EXPECT_EQ(built->GetDelayInSec(), 3600);
    EXPECT_EQ(built->GetChannelID(), "Rewards");
    EXPECT_EQ(built->GetHeadsUpText(), "Your chest is ready");
    EXPECT_EQ(built->GetBgColor(), (LN::Colour32{0, 0, 255, 255}));
    EXPECT_EQ(built->GetSoundConfig().m_soundName, "ding.wav");
    EXPECT_EQ(built->GetLightsConfig().m_lightColour, (LN::Colour32{255, 0, 0, 255}));
    EXPECT_EQ(built->GetVibrationConfig().m_vibrationPattern->m_playPauseSequenceInMilliSec,
              (std::vector<int64_t>{200, 100}));
    // The Daily entry has no Actions element, so this action comes from the manager. It is keyed
    // by the entry's ID and points back at the manager by game object name and method name, which
    // means renaming either one breaks the click route.
    const auto& actions = built->GetActionsConfig().m_actionsByID;
    ASSERT_EQ(actions.count("Daily"), 1U);
    EXPECT_EQ(actions.at("Daily").m_title, "OK");
    EXPECT_EQ(actions.at("Daily").m_receiverSceneObjectName, "Notifications");
    EXPECT_EQ(actions.at("Daily").m_receiverSceneObjectHandlerFunc, "OnLocalNotificationClicked");

    EXPECT_EQ(m_manager->BuildLocalNotificationFromConfig("NoMessage", false), std::nullopt);
    EXPECT_EQ(m_manager->BuildLocalNotificationFromConfig("Unknown", false), std::nullopt);
    EXPECT_TRUE(m_manager->IsThisNotificationEnabled("Daily"));
    EXPECT_FALSE(m_manager->IsThisNotificationEnabled("Unknown"));
    // The incomplete entry is still listed, in document order; it fails only when a notification
    // is built from it.
    EXPECT_EQ(m_manager->GetAllLocalNotifConfigIDs(), (std::vector<std::string>{"Daily", "NoMessage"}));
}

TEST_F(LocalNotificationManagerTest, WithoutSettingsThereIsNoFileAndASecondInitChangesNothing)
{
    m_manager->Init(false);
    // The file written here is valid, so the empty answers below come from the second Init being
    // ignored and not from bad input.
    InitWithConfig(kConfig);
    EXPECT_EQ(m_manager->GetLocalNotificationConfig("Daily"), nullptr);
    EXPECT_TRUE(m_manager->GetAllLocalNotifConfigIDs().empty());
    EXPECT_EQ(m_manager->GetPrimaryProvider(), nullptr);
    EXPECT_FALSE(LocalNotificationManager::DoesUserAllowLocalNotifications());
}
} // namespace
