/*
 * Exercises how the attribution manager keeps its record on disk and drives its provider adapters.
 * A test launches a headless engine, initialises the manager by hand, changes the record and then
 * steps, pauses or quits. The outcome is read from the dirty flag, the save count of a test saver,
 * the file itself or the calls an adapter recorded. The data folder outlives each engine, so a
 * second launch plays an app restart.
 */
#include "analytics/attribution/AppAttributionManager.h"

#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "tests/analytics/attribution/AttributionTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string_view>

namespace
{
using Brisko::Services::AppAttribution::AppAttributionManager;
using Brisko::Services::AppAttribution::DefaultAppAttributionManagerSaverAndLoader;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using engine::DateTime;
using engine::DateTimeKind;

// Searches the raw bytes, as the record is a binary file in which type names stand as plain text.
// A missing file counts as not holding the text, so a false result does not tell the two cases
// apart.
bool FileHolds(const std::string& i_path, std::string_view i_text)
{
    const auto bytes = engine::Files::ReadAllBytes(i_path);
    return bytes && std::search(bytes->begin(), bytes->end(), i_text.begin(), i_text.end()) != bytes->end();
}

class AppAttributionManagerTest : public ::testing::Test
{
protected:
    // A fresh engine on the same data folder with a manager on the root object.
    AppAttributionManager& Launch(bool i_bDefaultSaver = true)
    {
        // The old engine has to go first: assigning alone would build the new runner while the old
        // one still existed. Do not use a manager reference from an earlier launch after this.
        m_runner.reset();
        m_runner = std::make_unique<engine::backend::HeadlessRunner>();
        AppAttributionManager& manager =
            engine::GameObject::Create("GlobalManager").AddComponent<AppAttributionManager>();
        // Init is left to the caller, so this is set in time, and a test that passes false can
        // install its own saver or leave the manager without one.
        manager.m_bUseDefaultSaverAndLoader = i_bDefaultSaver;
        return manager;
    }

    static std::string FilePath()
    {
        return DefaultAppAttributionManagerSaverAndLoader::GetFilePathForAppAttributionManagerSaveData();
    }

    // Declared before the runner and so destroyed after it; whatever the engine writes while
    // closing still finds the temporary folder.
    test::TempDataFolder m_folder;
    std::unique_ptr<engine::backend::HeadlessRunner> m_runner;
};

TEST_F(AppAttributionManagerTest, FirstInitWritesAFreshRecordThatSurvivesARestart)
{
    AppAttributionManager& first = Launch();
    EXPECT_EQ(AppAttributionManager::Get(), &first);
    first.Init(nullptr, false);
    ASSERT_TRUE(engine::Files::Exists(FilePath())) << "written during Init";
    EXPECT_TRUE(FileHolds(FilePath(), "Brisko.Services.AppAttribution.BasicAppAttributionManagerSaveData"));
    EXPECT_TRUE(FileHolds(FilePath(), "Brisko.Services.AppAttribution, Version=0.0.0.0"));
    EXPECT_FALSE(first.HasRecordedFirstLaunchTimestamp());
    EXPECT_FALSE(first.HasReportedAppAttribution());

    // With .NET's ticks of 100 ns this is 100 seconds past the Unix epoch, so it cannot be
    // mistaken for a zero timestamp.
    const DateTime launch(DateTime::UnixEpochTicks + 1'000'000'000LL, DateTimeKind::Utc);
    first.SetFirstLaunchTimestamp(launch);
    first.MarkMilestoneAsReported("Day7");
    // A blank name is not recorded, which the last check after the restart confirms.
    first.MarkMilestoneAsReported("   ");
    first.MarkHasReportedAppAttribution();
    m_runner->Step();
    EXPECT_FALSE(first.IsDirty()) << "saved by the frame update";

    AppAttributionManager& second = Launch();
    second.Init(nullptr, false);
    bool bSuccess = false;
    const DateTime read = second.GetFirstLaunchTimestamp(bSuccess);
    EXPECT_TRUE(bSuccess);
    // Ticks and kind are compared separately, because a record could bring back the right number
    // and still lose the UTC mark.
    EXPECT_EQ(read.Ticks(), launch.Ticks());
    EXPECT_EQ(read.Kind(), DateTimeKind::Utc);
    EXPECT_TRUE(second.HasReportedAppAttribution());
    EXPECT_TRUE(second.HasMarkedMilestone("Day7"));
    EXPECT_FALSE(second.HasMarkedMilestone("   "));
}

TEST_F(AppAttributionManagerTest, UnreadableFileGivesAFreshRecord)
{
    // No manager has run yet, so the folder has to be made before the broken file can be planted.
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(FilePath())));
    ASSERT_TRUE(engine::Files::WriteAllText(FilePath(), "not a record"));
    test::ConsoleCapture console(true);
    AppAttributionManager& manager = Launch();
    manager.Init(nullptr, false);
    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_FALSE(manager.HasRecordedFirstLaunchTimestamp());
    EXPECT_TRUE(FileHolds(FilePath(), "BasicAppAttributionManagerSaveData")) << "replaced by the fresh record";
}

TEST_F(AppAttributionManagerTest, AdaptersAreFiledByTheirOwnIdsAndReinitialisedOnlyOnReload)
{
    AppAttributionManager& manager = Launch();
    auto earlier = std::make_shared<test::RecordingAttributionService>("Same");
    auto later = std::make_shared<test::RecordingAttributionService>("Same");
    // A null hook between two adapters of the same id: the null must be skipped, and the later
    // adapter must take the id from the earlier one.
    manager.m_appAttributionServiceProviders = {std::make_shared<test::RecordingAttributionHook>(earlier), nullptr,
                                                std::make_shared<test::RecordingAttributionHook>(later)};
    EXPECT_EQ(manager.GetUnderlyingService(ServiceProviderID("Same")), nullptr) << "before Init";
    EXPECT_FALSE(manager.GetAllUnderlyingServices().has_value());

    manager.Init(nullptr, false);
    // A repeated Init without reload must leave the adapters alone, hence a single "Init" each.
    // The earlier adapter is initialised too, although the later one then replaces it under the
    // shared id.
    manager.Init(nullptr, false);
    EXPECT_EQ(earlier->m_calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(later->m_calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(manager.GetUnderlyingService(ServiceProviderID("Same")), later.get());
    EXPECT_EQ(manager.GetAllUnderlyingServices()->size(), 1u);

    manager.Init(nullptr, true);
    EXPECT_EQ(later->m_calls, (std::vector<std::string>{"Init", "Init"}));

    // Updates go to the adapters filed by id, so three frames give the later adapter 3 and the
    // replaced one 0.
    m_runner->StepFrames(3);
    EXPECT_EQ(later->m_iUpdates, 3);
    EXPECT_EQ(earlier->m_iUpdates, 0) << "replaced";
    m_runner->Pause();
    m_runner->Resume();
    m_runner->Quit();
    EXPECT_EQ(later->m_calls, (std::vector<std::string>{"Init", "Init", "Suspend", "Resume", "Shutdown"}));
}

TEST_F(AppAttributionManagerTest, FailedSaveKeepsTheRecordDirtyAndRetriesWithBackOff)
{
    AppAttributionManager& manager = Launch(false);
    // Wraps the real saver, so saves can be made to fail and be counted while good ones still
    // reach the file.
    auto saver = std::make_shared<test::FlakySaver>(std::make_shared<DefaultAppAttributionManagerSaverAndLoader>());
    saver->m_bFailSaves = true;
    manager.SetSaverAndLoader(saver);
    test::ConsoleCapture console(true);
    manager.Init(nullptr, false);
    // The first attempt is the one Init makes for the fresh record.
    EXPECT_EQ(saver->m_iSaves, 1);
    EXPECT_TRUE(manager.IsDirty()) << "a failed save is not counted as done";

    // The clock runs to 0.9 s, then 1.1 s, so the first retry falls at about 1 s. It fails and the
    // wait doubles, which puts the next retry at about 3 s: 1.8 s more gives 2.9 s, still too
    // early, and another 0.3 s passes it.
    m_runner->StepSeconds(0.9f);
    EXPECT_EQ(saver->m_iSaves, 1) << "no retry every frame";
    m_runner->StepSeconds(0.2f);
    EXPECT_EQ(saver->m_iSaves, 2) << "first retry after 1 s";
    EXPECT_TRUE(manager.IsDirty());

    // Saving works again from here on, but the manager still waits for its next retry before it
    // finds out.
    saver->m_bFailSaves = false;
    m_runner->StepSeconds(1.8f);
    EXPECT_EQ(saver->m_iSaves, 2) << "the second retry waits 2 s";
    m_runner->StepSeconds(0.3f);
    EXPECT_EQ(saver->m_iSaves, 3);
    EXPECT_FALSE(manager.IsDirty());
    m_runner->StepSeconds(20.0f);
    EXPECT_EQ(saver->m_iSaves, 3) << "a clean record is not rewritten";
}

TEST_F(AppAttributionManagerTest, DirtyRecordIsSavedOnPauseAndAtQuit)
{
    AppAttributionManager& manager = Launch(false);
    auto saver = std::make_shared<test::FlakySaver>(std::make_shared<DefaultAppAttributionManagerSaverAndLoader>());
    manager.SetSaverAndLoader(saver);
    manager.Init(nullptr, false);
    ASSERT_FALSE(manager.IsDirty());

    manager.MarkMilestoneAsReported("A");
    // No frame is stepped after the change, so the save must come from the pause itself. The count
    // is 2 because Init made the first one.
    m_runner->Pause();
    EXPECT_EQ(saver->m_iSaves, 2);
    EXPECT_FALSE(manager.IsDirty());
    m_runner->Resume();

    manager.MarkMilestoneAsReported("B");
    m_runner->Quit();
    EXPECT_EQ(saver->m_iSaves, 3);
    // The default saver can read this record because FlakySaver passed its saves on to one of the
    // same kind.
    Launch().Init(nullptr, false);
    EXPECT_TRUE(AppAttributionManager::Get()->HasMarkedMilestone("B"));
}

TEST_F(AppAttributionManagerTest, WithoutASaverTheRecordStillAnswersAndThePanicIsLoggedOnce)
{
    test::ConsoleCapture console(true);
    AppAttributionManager& manager = Launch(false);
    manager.Init(nullptr, false);
    EXPECT_TRUE(manager.IsInitialised());
    manager.SetFirstLaunchTimestamp(DateTime(DateTime::UnixEpochTicks, DateTimeKind::Utc));
    EXPECT_TRUE(manager.HasRecordedFirstLaunchTimestamp());
    // Long enough for several retries, and the reload below runs Init once more, yet the error
    // must still appear exactly once.
    m_runner->StepSeconds(12.0f);
    manager.Init(nullptr, true);

    const auto errors = console.Lines(engine::ELogType::Error);
    EXPECT_EQ(test::CountContaining(errors, "ISaverAndLoader is not set!"), 1u);
    EXPECT_FALSE(engine::Files::Exists(FilePath()));
}
} // namespace
