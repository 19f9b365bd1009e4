/*
 * Checks the achievements manager from its first frames through login, event batches, provider
 * lists and saving, and then the file saver by itself. The fixture wires a recording social
 * platform and a recording provider to the manager; nothing proceeds past the login stage until a
 * test reports a login. After that, events queue up, are applied in batches, and show up in the
 * local collection, the provider's reports and the player's file. One test swaps the recorders for
 * the engine adapter with a fake social platform. Several tests stop scaled time to show that the
 * timers run without it.
 */
#include "engine/io/Files.h"
#include "engine/kits/social/FakeSocialPlatform.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "platform/achievements/DefaultNativeAchievementsManagerSaverAndLoader.h"
#include "platform/enginebackend/EngineBackendBaseServiceHook.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/platform/achievements/AchievementsTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace achievementstest;
using Ach::DefaultNativeAchievementsManagerSaverAndLoader;
using Manager = Ach::NativeAchievementsManager;
using Social = Brisko::Services::Platform::SocialGamingPlatform::NativeSocialGamingPlatformManager;

// Holds the social and achievements components on separate objects. The platform and provider are
// shared pointers, so a test can still read their records while the hooks hold them too.
class NativeAchievementsManagerTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    std::shared_ptr<socialtest::RecordingPlatform> m_platform =
        std::make_shared<socialtest::RecordingPlatform>("Engine.Social");
    std::shared_ptr<RecordingAchievements> m_provider = std::make_shared<RecordingAchievements>();
    GameAchievements* m_achievements = nullptr;

    void SetUp() override
    {
        // The components are wired up before any frame is stepped, so a test may still change
        // settings on the manager ahead of its start, as the one without a saver does.
        auto& social = engine::GameObject::Create("Social").AddComponent<Social>();
        social.NativeSocialGamingPlatformProviders = {socialtest::SocialHook("Engine", m_platform)};
        m_achievements = &engine::GameObject::Create("Achievements").AddComponent<GameAchievements>();
        m_achievements->NativeSocialGamingPlatformMang = &social;
        m_achievements->NativeAchievementsServiceProviders = {std::make_shared<sharingtest::CodeHook>(
            "AchievementsHook", m_provider, false,
            Foundation::BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_ACHIEVEMENTS)};
    }

    // Reports a successful login and allows ten frames to reach Ready. It returns void because the
    // ASSERT macros need that.
    void LogInAndBecomeReady()
    {
        m_platform->ReportLogin(true);
        ASSERT_TRUE(m_runner.StepUntil([this] { return m_achievements->GetState() == Manager::EState::Ready; }, 10));
    }

    void SendEvents(int i_count, const std::string& i_name)
    {
        for (int i = 0; i < i_count; ++i)
        {
            // Passes a std::string on purpose: CountingAchievement looks for exactly that type
            // inside the event.
            m_achievements->OnGameEventDetected(std::string(i_name));
        }
    }

    // Needs a prepared local collection that holds the id, as neither pointer is checked here.
    std::int32_t LocalSteps(const AchievementID& i_id) const
    {
        return m_achievements->GetLocalCollection()->GetAchievement(i_id)->GetNumStepsCompleted();
    }

    // An absent path turns into an empty string, so a caller can hand the result straight to a
    // file check.
    static std::string OnlineFile(const std::string& i_player)
    {
        return DefaultNativeAchievementsManagerSaverAndLoader::FilePathForPlayer(i_player).value_or("");
    }
};

TEST_F(NativeAchievementsManagerTest, PreparesAndSavesTheLocalCollectionThenWaitsForTheLogin)
{
    // No login is reported, so these frames take the manager as far as it gets alone: local
    // collection made and saved, then waiting.
    StepFrames(5);

    EXPECT_EQ(Manager::Get(), m_achievements);
    EXPECT_EQ(m_achievements->GetInitSequenceStage(),
              Manager::EInitSequenceStage::WaitingForParentSocialGamingPlatformToInit);
    ASSERT_NE(m_achievements->GetLocalCollection(), nullptr);
    EXPECT_EQ(m_achievements->GetLocalCollection()->GetUsername(), "LOCAL_DEVICE_USER");
    EXPECT_EQ(m_achievements->GetOnlineCollection()->GetUsername(), "UNKNOWN_USER");
    EXPECT_EQ(m_achievements->GetLocalCollection()->GetAllAchievementsData().size(), 2u) << "a stub per kind";
    EXPECT_EQ(m_achievements->m_gameSaves, 1);
    // Compares pointers: the game save holds the live local collection itself, not a copy.
    EXPECT_EQ(m_achievements->m_gameSave, m_achievements->GetLocalCollection());

    // Three events would unlock kSpawn after the login; here they must not even be queued.
    SendEvents(3, "event2");
    EXPECT_EQ(m_achievements->GetQueuedEventCount(), 0) << "ignored before the login";
    EXPECT_FALSE(m_provider->m_bInitialised);
    EXPECT_FALSE(m_achievements->SelectPrimaryProvider(Foundation::ServiceProviderID("Unknown")));
}

TEST_F(NativeAchievementsManagerTest, LoginStartsTheProvidersAndAsksForTheirLists)
{
    LogInAndBecomeReady();

    EXPECT_TRUE(m_provider->m_bInitialised);
    // The manager registers itself as the listener, which is what makes Answer in the other tests
    // reach it.
    EXPECT_EQ(m_provider->m_listener, m_achievements);
    EXPECT_EQ(m_provider->m_listRequests, 1);
    EXPECT_EQ(m_achievements->GetOnlineCollection()->GetUsername(), "Player");
    EXPECT_TRUE(m_console.Contains("[NativeAchievementsManager]: Logged into Online Achievements Service"));
    m_achievements->ShowAchievementsUI();
    EXPECT_EQ(m_provider->m_screensShown, 1);
}

// Batches of 30 every 2 s of unscaled time; fewer than a batch go at once.
TEST_F(NativeAchievementsManagerTest, EventsAreHandedOverInBatches)
{
    LogInAndBecomeReady();
    // With scaled time stopped, any progress below comes from unscaled time.
    engine::Time::SetTimeScale(0.0f);
    SendEvents(45, "event1");
    // The first step starts the timer, the second brings it to 1 s and the third to 2 s, when 30
    // of the 45 events are handed over.
    Step(1.0f);
    EXPECT_EQ(m_achievements->GetQueuedEventCount(), 45) << "the batch timer has started";
    Step(1.0f);
    EXPECT_EQ(m_achievements->GetQueuedEventCount(), 45);
    Step(1.0f);
    EXPECT_EQ(m_achievements->GetQueuedEventCount(), 15) << "2 s after the start";
    EXPECT_EQ(LocalSteps(kMerge), 30);
    // The 15 left are fewer than a batch, so a short frame is enough and no second wait applies.
    Step(0.1f);
    EXPECT_EQ(m_achievements->GetQueuedEventCount(), 0);
    EXPECT_EQ(LocalSteps(kMerge), 45);

    SendEvents(12, "event1");
    Step(0.1f);
    EXPECT_EQ(LocalSteps(kMerge), 57) << "12 events all at once";
    // The scale is set through a static call and not on a fixture object, so the test puts it back
    // itself.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(NativeAchievementsManagerTest, ProgressAndUnlocksReachEveryProviderAndTheOnlineFile)
{
    LogInAndBecomeReady();
    // Four events are below the batch size and go in one step. One step of 100 makes kMerge
    // progress, while three of three unlock kSpawn. The reports are made after the batch, hence a
    // single entry with 3 and none for its steps 1 and 2.
    SendEvents(1, "event1");
    SendEvents(3, "event2");
    Step();

    // The unlock saves at once, and that status update reports the unlocked kind again.
    EXPECT_EQ(m_provider->m_reports, (std::vector<std::string>{"Progress:1:1", "Unlocked:2:3", "Unlocked:2:3"}));
    // Once reported, the entries lose their dirty flags; otherwise a later update would send them
    // again.
    EXPECT_EQ(m_achievements->GetOnlineCollection()->GetAllAchievementsWithDirtyFlags().size(), 0u);
    EXPECT_EQ(m_achievements->m_gameSave->GetAchievement(kSpawn)->GetProgressState(),
              Ach::AchievementProgressTypeID::Unlocked);

    const std::string file = OnlineFile("Player");
    ASSERT_TRUE(engine::Files::Exists(file));
    // A saver made here reads the file afresh, so the checks below see what reached the disk and
    // not the manager's own objects.
    DefaultNativeAchievementsManagerSaverAndLoader saver;
    const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext context{{"OnlineUserName", std::string("Player")}};
    bool bOk = false;
    const auto online = saver.LoadObject<Ach::AchievementCollection>("NativeAchievementsManager",
                                                                     "AchievementCollection", &context, bOk);
    ASSERT_TRUE(bOk);
    EXPECT_EQ(online.GetUsername(), "Player");
    EXPECT_EQ(online.GetAchievement(kMerge)->GetNumStepsCompleted(), 1);
}

TEST_F(NativeAchievementsManagerTest, ProviderListsRaiseTheOnlineEntriesOrAreReportedAgain)
{
    LogInAndBecomeReady();
    SendEvents(60, "event1");
    engine::Time::SetTimeScale(0.0f);
    // 60 events are two full batches, each with its own wait of 2 s. Six frames of one second
    // cover the timer's start and both waits.
    StepFrames(6, 1.0f);
    engine::Time::SetTimeScale(1.0f);
    ASSERT_EQ(LocalSteps(kMerge), 60);
    // Drops the reports made while counting up to 60, so that what follows comes from the answers
    // alone.
    m_provider->m_reports.clear();

    // An empty list is no sign of a provider lagging behind: a kind it leaves out is not reported
    // again.
    m_provider->Answer({});
    EXPECT_TRUE(m_provider->m_reports.empty());
    Ach::OnlineAchievementsData::ProgressByKey behind;
    // 40 is below the 60 already held, so the manager sends its own value. The "unknown" key maps
    // to no achievement and is passed over without stopping the rest.
    behind.Set("merge", 40.0f);
    behind.Set("unknown", 99.0f);
    m_provider->Answer(behind);
    EXPECT_EQ(m_provider->m_reports, std::vector<std::string>{"Progress:1:60"}) << "the provider is behind";

    m_provider->m_reports.clear();
    Ach::OnlineAchievementsData::ProgressByKey ahead;
    ahead.Set("merge", 80.0f);
    // 80 is above 60, so this time the online entry moves up and no report goes out. From here the
    // two collections differ: 80 online, 60 local.
    m_provider->Answer(ahead);
    EXPECT_EQ(m_achievements->GetOnlineCollection()->GetAchievement(kMerge)->GetNumStepsCompleted(), 80);
    EXPECT_TRUE(m_provider->m_reports.empty()) << "nothing to report back";
    EXPECT_EQ(LocalSteps(kMerge), 60) << "the local collection keeps its own progress";
}

TEST_F(NativeAchievementsManagerTest, WithoutASaverTheGameSaveStillHoldsTheLocalCollection)
{
    // Must be set before the first frame, while the manager has not yet set up its saver.
    m_achievements->UseDefaultSaverAndLoader = false;
    LogInAndBecomeReady();
    const int savesBefore = m_achievements->m_gameSaves;
    SendEvents(1, "event1");
    Step();

    // The game save goes through the subclass's override and needs no saver, so it goes on while
    // the player's file is never written.
    EXPECT_GT(m_achievements->m_gameSaves, savesBefore);
    EXPECT_EQ(m_achievements->m_gameSave->GetAchievement(kMerge)->GetNumStepsCompleted(), 1);
    EXPECT_TRUE(m_console.Contains("ISaverAndLoader is not set! This manager cannot operate!"));
    EXPECT_FALSE(engine::Files::Exists(OnlineFile("Player")));
    EXPECT_FALSE(m_achievements->SaveDataToLocalSaveFile(true));
}

TEST_F(NativeAchievementsManagerTest, SavingOnlyOnTimerTicksWaitsForTheTick)
{
    LogInAndBecomeReady();
    m_achievements->SetSavingOnlyUsingSaveTimer();
    const int savesBefore = m_achievements->m_gameSaves;
    // In this mode a direct request is turned down and returns false; the change has to wait for
    // the timer.
    EXPECT_FALSE(m_achievements->SaveDataToLocalSaveFile(false));
    SendEvents(1, "event1");
    engine::Time::SetTimeScale(0.0f);
    // 59 frames of one second stay short of the tick and the sixtieth reaches it. Scaled time is
    // stopped, so the save timer counts unscaled time as well.
    StepFrames(59, 1.0f);
    EXPECT_EQ(m_achievements->m_gameSaves, savesBefore);
    Step(1.0f);
    EXPECT_GT(m_achievements->m_gameSaves, savesBefore) << "the 60 s tick";
    engine::Time::SetTimeScale(1.0f);
}

// The whole road: the engine adapter's social part logs in on boot, then the achievements start.
TEST(NativeAchievementsThroughTheEngineTest, EngineLoginStartsTheAchievementsAndFilesThePlayer)
{
    test::TempDataFolder folder;
    test::ConsoleCapture console{true};
    // There is no fixture here, so the test makes its own runner to step the frames.
    engine::backend::HeadlessRunner runner;
    const auto engineSocial = engine::kits::social::InstallFakeSocialPlatform();
    // The user counts as authenticated before the hook boots, so the login on boot can succeed
    // without further input.
    engineSocial->User()->SetAuthenticated(true);

    auto& object = engine::GameObject::Create("Services");
    auto& hook = object.AddComponent<Brisko::ServiceProviders::TavrikAdaptersEngine::EngineBackendBaseServiceHook>();
    hook.Settings->m_engineSocialSettings->LogInImmediatelyOnAppBoot = true;
    auto& social = object.AddComponent<Social>();
    // The adapter hook takes the place that the recording platform has in the fixture. No
    // achievements provider is listed, so Ready and the player's file do not depend on one.
    social.NativeSocialGamingPlatformProviders = {&hook};
    auto& achievements = object.AddComponent<GameAchievements>();
    achievements.NativeSocialGamingPlatformMang = &social;

    EXPECT_TRUE(runner.StepUntil([&] { return achievements.GetState() == Manager::EState::Ready; }, 10));
    EXPECT_EQ(achievements.GetOnlineCollection()->GetUsername(), "FakeUser");
    EXPECT_TRUE(engine::Files::Exists(folder / "Achievements/FakeUser/AchievementsCol.ser"));
    // The kit is reached through a static call, so the fake is taken out again before another test
    // could meet it.
    engine::kits::social::SocialPlatformKit::Set(nullptr);
}

// Pairs a player's name with the folder name expected for it.
struct FolderCase
{
    std::string m_name;
    std::string m_folder;
};

TEST(DefaultNativeAchievementsManagerSaverAndLoaderTest, PlayerNamesBecomeSafeFolderNames)
{
    test::TempDataFolder folder;
    // Letters, digits, underscore and hyphen stay; other characters turn into one underscore each,
    // so "../x" gives "___x", a single folder name and not a path. The two UTF-8 bytes of the
    // accented letter count as one character, and a stray byte gives one underscore too. Names
    // that are empty or only blanks share "UnknownUser", and 300 letters are cut to 64.
    const std::vector<FolderCase> cases{
        {"Player_1-x", "Player_1-x"},
        {"../x", "___x"},
        {"a/b", "a_b"},
        {"", "UnknownUser"},
        {" \t ", "UnknownUser"},
        {"..", "__"},
        {"Jos\xC3\xA9", "Jos_"},
        {"\xFF"
         "a",
         "_a"},
        {std::string(300, 'a'), std::string(64, 'a')},
    };
    for (const FolderCase& c : cases)
    {
        EXPECT_EQ(DefaultNativeAchievementsManagerSaverAndLoader::PlayerFolderName(c.m_name), c.m_folder) << c.m_name;
        // The expected path is built from the folder name, which ties both functions to the same
        // rule.
        EXPECT_EQ(DefaultNativeAchievementsManagerSaverAndLoader::FilePathForPlayer(c.m_name),
                  folder / ("Achievements/" + c.m_folder + "/AchievementsCol.ser"))
            << c.m_name;
    }
}

TEST(DefaultNativeAchievementsManagerSaverAndLoaderTest, SaveAndLoadNeedThePlayerName)
{
    test::TempDataFolder folder;
    DefaultNativeAchievementsManagerSaverAndLoader saver;
    const Ach::AchievementCollection collection("Player");
    // Without a context there is no player to file under, so saving fails instead of picking a
    // default.
    EXPECT_FALSE(saver.SaveObject("NativeAchievementsManager", "AchievementCollection", collection));
    // A name under another key counts as no name at all.
    const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext wrongKey{{"UserName", std::string("Player")}};
    EXPECT_FALSE(saver.SaveObject("NativeAchievementsManager", "AchievementCollection", collection, &wrongKey));
    // An empty name is different from a missing one: the key is there, so the save is accepted and
    // lands in the shared fallback folder.
    const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext context{{"OnlineUserName", std::string("")}};
    // The right context does not help an unfamiliar object name; this saver takes the achievement
    // collection under its own name.
    EXPECT_FALSE(saver.SaveObject("NativeAchievementsManager", "OtherObject", collection, &context));
    ASSERT_TRUE(saver.SaveObject("NativeAchievementsManager", "AchievementCollection", collection, &context));
    EXPECT_TRUE(engine::Files::Exists(folder / "Achievements/UnknownUser/AchievementsCol.ser"));

    // Starts as true so that the false below proves the failed load wrote the flag.
    bool bOk = true;
    saver.LoadObject<Ach::AchievementCollection>("NativeAchievementsManager", "AchievementCollection", nullptr, bOk);
    EXPECT_FALSE(bOk);
    const auto read = saver.LoadObject<Ach::AchievementCollection>("NativeAchievementsManager", "AchievementCollection",
                                                                   &context, bOk);
    EXPECT_TRUE(bOk);
    // The name inside the collection is independent of the folder: it stays "Player" in a file
    // under "UnknownUser".
    EXPECT_EQ(read.GetUsername(), "Player");
}
} // namespace
