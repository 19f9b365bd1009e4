/*
 * Runs the cloud save manager against a folder-backed desktop provider, the built-in fallback and
 * a provider that never answers. A save or load is first scheduled, and device storage is banned
 * while it waits and runs; after about a second the manager lists the cloud copies, lets the
 * resolver choose, transfers the data and reports to its listener. The tests read that path from
 * the order of the recorded events, the bytes on disk and the stored record. Whatever way an
 * operation ends, by success, failure or timeout, the ban has to be lifted and the manager must no
 * longer be busy.
 */
#include "core/storage/BinSerializationUtils.h"
#include "core/storage/DeviceStorageManager.h"
#include "engine/object/GameObject.h"
#include "platform/cloudsaving/DefaultCloudSaveManagerConfigSaverAndLoader.h"
#include "platform/cloudsaving/DummyCloudSaveService.h"
#include "platform/dummyservice/LocalDesktopTestCloudSaveService.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/platform/cloudsaving/CloudSaveTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace cloudtest;
using Brisko::ServiceProviders::TavrikDummyService::EngineEditorCloudSaving::LocalDesktopTestCloudSaveService;
using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Events = std::vector<std::string>;

// Both states have nine bytes and differ only after "SKS1", so comparing a whole file shows which
// copy is in place.
const std::vector<uint8_t> kLocalState{'S', 'K', 'S', '1', 'l', 'o', 'c', 'a', 'l'};
const std::vector<uint8_t> kCloudState{'S', 'K', 'S', '1', 'c', 'l', 'o', 'u', 'd'};

// Tells an applied cloud copy, which reloads the game once, from a refused one, which must not
// reload it.
class CountingReloader : public Brisko::Toolbox::DeviceStorage::IGameDataReloader
{
public:
    void ReloadGameData() override { ++m_reloads; }
    int m_reloads = 0;
};

// Never answers; keeps its listener so a test can answer late.
class SilentCloudService : public Cloud::ICloudSaveService, public Foundation::ServiceObject
{
public:
    Foundation::ServiceProviderID GetCloudSaveServiceID() override { return Foundation::ServiceProviderID("Silent"); }
    void CloudSaveService_Init(const Foundation::ServiceObjectRef&) override {}
    void CloudSaveService_Login() override {}
    void CloudSaveService_Logout() override {}
    void CloudSaveService_UploadSave(const std::shared_ptr<const Cloud::CloudSaveData>&) override {}
    void CloudSaveService_DownloadSave(const Cloud::CloudSaveMetaData&) override {}
    // The count proves that the request got this far, as nothing else visible comes of it.
    void CloudSaveService_FetchMetaDataListForAllCloudSaves() override { ++m_fetches; }
    // Claims to be logged in and idle, so the manager goes ahead with its request and is then left
    // waiting for the answer.
    bool CloudSaveService_IsLoggedIn() override { return true; }
    bool CloudSaveService_DeepCheckIsLoggedIn() override { return true; }
    bool CloudSaveService_IsBusy() override { return false; }
    std::optional<std::string> CloudSaveService_GetUsernameForLoggedInUser() override { return "Silent"; }
    void RegisterCloudSaveServiceListener(Cloud::ICloudSaveServiceListener* i_listener) override
    {
        m_listener = i_listener;
    }
    void CloudSaveService_SetMetaDataExtractor(std::shared_ptr<Cloud::ICloudSaveMetaDataExtractor>) override {}

    // Not owned. It is kept so that a test can call the manager at a moment of its own choosing.
    Cloud::ICloudSaveServiceListener* m_listener = nullptr;
    int m_fetches = 0;
};

class CloudSaveManagerTest : public test::EngineFixture
{
protected:
    test::ConsoleCapture m_console{true};
    test::TempDataFolder m_folder;
    // Built from m_folder, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string m_cloudDir = m_folder / "Desktop/CloudDir";
    CountingReloader m_reloader;
    RecordingManagerListener m_listener;
    LocalDesktopTestCloudSaveService* m_desktop = nullptr;
    TestCloudSaveManager* m_manager = nullptr;

    void SetUp() override
    {
        // Storage comes first, tied to the counting reloader, and then the local game file is
        // written. Each test thus starts with kLocalState on disk.
        engine::GameObject::Create("Storage").AddComponent<DeviceStorageManager>().Init(&m_reloader);
        ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(GameFilePath())));
        ASSERT_TRUE(engine::Files::WriteAllBytes(GameFilePath(), kLocalState));
    }

    // The manager on its own object with the given hooks (none: the fallback provider).
    void CreateManager(Foundation::ServiceProviderHookList i_hooks)
    {
        m_manager = &engine::GameObject::Create("Cloud").AddComponent<TestCloudSaveManager>();
        // Hooks and listener are in place before Init, which is left to the caller. That gap lets
        // a test change further settings on the manager.
        m_manager->CloudSaveServiceProviders = std::move(i_hooks);
        m_manager->RegisterListener(&m_listener);
    }

    void StartWithDesktopProvider()
    {
        m_desktop = &engine::GameObject::Create("Desktop").AddComponent<LocalDesktopTestCloudSaveService>();
        // The blanks around the path are deliberate; the provider has to trim them, which a later
        // test checks.
        m_desktop->DesktopCloudDirFullPath = "  " + m_cloudDir + " ";
        CreateManager({std::make_shared<CloudHook>(Foundation::ServiceObjectRef::FromEngineObject(m_desktop))});
        m_manager->Init(nullptr, false);
    }

    // Writes the save and its metadata straight to disk, as if another device had uploaded them.
    // The manager is not involved, so this causes no events and no record.
    void PutCloudCopy(const std::vector<uint8_t>& i_bytes, engine::DateTime i_lastModified)
    {
        Cloud::CloudSaveMetaData meta;
        meta.m_title = "cloud";
        meta.SetDateLastModifiedUTC(i_lastModified);
        ASSERT_TRUE(engine::Files::WriteAllBytes(engine::Files::Combine(m_cloudDir, "TestSave.dat"), i_bytes));
        ASSERT_TRUE(
            BinSerializationUtils::SaveObjectToFile(meta, engine::Files::Combine(m_cloudDir, "TestSaveMetaData.dat")));
    }

    // Reads the record from storage through its own saver, so it shows what was written and not
    // what the manager holds in memory. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    static Cloud::CloudSaveManagerSavedData StoredRecord()
    {
        Cloud::DefaultCloudSaveManagerConfigSaverAndLoader saver;
        bool bLoaded = false;
        auto record = saver.LoadObject<Cloud::CloudSaveManagerSavedData>(
            "CloudSaveManager", Cloud::DefaultCloudSaveManagerConfigSaverAndLoader::kObjectID, nullptr, bLoaded);
        EXPECT_TRUE(bLoaded);
        return record;
    }

    // Past the scheduler's 1 s and one more frame for the record.
    void StepPastTheScheduler() { StepFrames(12, 0.1f); }
};

TEST_F(CloudSaveManagerTest, SaveUploadsTheLocalStateAfterOneSecondWithStorageBannedMeanwhile)
{
    StartWithDesktopProvider();
    m_manager->Login();
    ASSERT_TRUE(m_manager->IsLoggedIn());

    // The first call schedules the save. The second save and the list request arrive while it is
    // pending and must neither replace it nor queue up: the events below show one upload.
    m_manager->SaveToCloudIfNewer();
    m_manager->SaveToCloudIfNewer();
    m_manager->FetchMetaDataListForAllCloudSaves();
    EXPECT_TRUE(m_manager->IsBusy());
    EXPECT_EQ(m_manager->GetScheduledOpTypeAsString(), "SaveToCloud");
    EXPECT_TRUE(DeviceStorageManager::AreWritesBanned());
    // Nine frames make 0.9 s, just short of the scheduler's second; the two that follow make 1.1
    // s.
    StepFrames(9, 0.1f);
    EXPECT_FALSE(engine::Files::Exists(m_desktop->GetSaveFileFullPath())) << "not before 1 s of real time";
    EXPECT_TRUE(DeviceStorageManager::AreReadsBanned());

    StepFrames(2, 0.1f);
    EXPECT_EQ(engine::Files::ReadAllBytes(m_desktop->GetSaveFileFullPath()), kLocalState);
    EXPECT_EQ(m_listener.m_events, (Events{"LogIn:true", "List:0", "Upload:true", "Save:true"}));
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
    EXPECT_FALSE(m_manager->IsBusy());
    // With nothing in the cloud, the resolver is offered the local state as its single choice.
    ASSERT_EQ(m_manager->m_resolver->m_lastChoices.size(), 1u);
    EXPECT_TRUE(m_manager->m_resolver->m_lastChoices[0].HasCustomParam("LOCALGAMESTATE"));
    EXPECT_FALSE(engine::Files::DirectoryExists(m_folder / "CloudSavingTemp")) << "the temp folder goes";

    // The record is written one frame after the save, hence this extra step before it is read.
    Step();
    const Cloud::CloudSaveManagerSavedData record = StoredRecord();
    EXPECT_EQ(record.GetUsername(), "Tester");
    EXPECT_EQ(record.GetLatestCloudSaveUploadTimestampUTC(), At(10));

    m_manager->FetchMetaDataListForAllCloudSaves();
    EXPECT_EQ(m_listener.m_events.back(), "List:1") << "the metadata file holds the upload's";
}

TEST_F(CloudSaveManagerTest, LoadAppliesANewerCloudCopyReloadsTheGameAndWritesTheRecord)
{
    StartWithDesktopProvider();
    m_manager->Login();
    // At(12) is later than the At(10) recorded for the local state's upload in the test above, so
    // the cloud copy counts as the newer one.
    PutCloudCopy(kCloudState, At(12));

    m_manager->LoadFromCloudIfStale();
    StepPastTheScheduler();

    EXPECT_EQ(engine::Files::ReadAllBytes(GameFilePath()), kCloudState);
    // Exactly one reload: none would leave the old state in the running game, and a second would
    // repeat the work.
    EXPECT_EQ(m_reloader.m_reloads, 1);
    EXPECT_EQ(m_listener.m_events, (Events{"LogIn:true", "List:1", "Download:true", "Applied:true", "Load:true"}));
    ASSERT_TRUE(m_manager->GetLatestDownloadedAndAppliedMetaData());
    EXPECT_EQ(m_manager->GetLatestDownloadedAndAppliedMetaData()->m_title, "cloud");
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
    // Loading sets the upload time as well, to the copy's own date, because local and cloud state
    // now match.
    EXPECT_EQ(StoredRecord().GetLatestCloudSaveUploadTimestampUTC(), At(12)) << "the local state is that copy now";
}

TEST_F(CloudSaveManagerTest, LoadKeepsTheLocalStateWhenTheCloudCopyIsMalformedOrAbsent)
{
    struct Case
    {
        const char* m_name;
        std::vector<uint8_t> m_cloud;
        Events m_events;
    };
    // Bad content fails after the download, when it is applied: "Download:true" is followed by
    // "Applied:false". An absent copy is no failure; there is nothing to load, so the load ends as
    // true without a download.
    const std::vector<Case> cases{
        {"malformed", {'n', 'o', 'p', 'e'}, {"LogIn:true", "List:1", "Download:true", "Applied:false", "Load:false"}},
        {"oversized",
         std::vector<uint8_t>(2048, 'S'),
         {"LogIn:true", "List:1", "Download:true", "Applied:false", "Load:false"}},
        {"absent", {}, {"LogIn:true", "List:0", "Load:true"}},
    };
    StartWithDesktopProvider();
    // One manager goes through all the cases, so this also shows that a refused copy does not
    // block the next operation.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // Removes the copy of the previous case, or "absent" would still find the oversized one.
        engine::Files::DeleteRecursive(m_cloudDir);
        engine::Files::CreateDirectories(m_cloudDir);
        if (!c.m_cloud.empty())
        {
            PutCloudCopy(c.m_cloud, At(12));
        }
        // Cleared before the login, since each case expects its own "LogIn:true" at the front.
        m_listener.m_events.clear();
        m_manager->Login();
        m_manager->LoadFromCloudIfStale();
        StepPastTheScheduler();
        EXPECT_EQ(m_listener.m_events, c.m_events);
        EXPECT_EQ(engine::Files::ReadAllBytes(GameFilePath()), kLocalState);
        EXPECT_EQ(m_reloader.m_reloads, 0);
        EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
        // A refused copy must not count as matching the local state, so no upload time may be
        // stored.
        EXPECT_FALSE(StoredRecord().HasLatestCloudSaveUploadTimestamp());
    }
}

TEST_F(CloudSaveManagerTest, AFailedUploadReportsFailureAndLeavesTheUploadTimeAlone)
{
    StartWithDesktopProvider();
    m_manager->Login();
    // A folder where the save file should go makes its write fail.
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::Combine(m_desktop->GetSaveFileFullPath(), "x")));

    // The list still succeeds with no copies; the failure comes with the upload itself and carries
    // through to "Save:false".
    m_manager->SaveToCloudIfNewer();
    StepPastTheScheduler();

    EXPECT_EQ(m_listener.m_events, (Events{"LogIn:true", "List:0", "Upload:false", "Save:false"}));
    EXPECT_FALSE(StoredRecord().HasLatestCloudSaveUploadTimestamp());
    // Metadata without its save would announce a copy that cannot be loaded, so a failed upload
    // must leave none behind.
    EXPECT_FALSE(engine::Files::Exists(m_desktop->GetSaveMetaDataFileFullPath())) << "no half upload";
}

TEST_F(CloudSaveManagerTest, TheFallbackProviderFailsLoginAndSaveAndLiftsTheBan)
{
    // An empty hook list makes Init add the dummy service to the manager's own object. It stands
    // in as a provider but does not make the feature count as supported.
    CreateManager({});
    EXPECT_FALSE(Cloud::CloudSaveManager::IsFeatureSupported()) << "before Init";
    m_manager->Init(nullptr, false);
    EXPECT_NE(m_manager->gameObject().GetComponent<Cloud::DummyCloudSaveService>(), nullptr);
    EXPECT_FALSE(Cloud::CloudSaveManager::IsFeatureSupported());

    m_manager->Login();
    // The save is asked for despite the failed login. It still goes through the scheduler and ends
    // in a reported failure, which is what lifts the storage ban.
    m_manager->SaveToCloudIfNewer();
    StepPastTheScheduler();

    EXPECT_EQ(m_listener.m_events, (Events{"LogIn:false", "List:0", "Save:false"}));
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
    EXPECT_FALSE(m_manager->IsBusy());
    EXPECT_EQ(m_manager->GetIDsForAllSubordinates(),
              (std::set<std::string>{"CloudSaveManager", "DummyCloudSaveService"}));
}

TEST_F(CloudSaveManagerTest, ARealProviderMakesTheFeatureSupported)
{
    StartWithDesktopProvider();
    EXPECT_TRUE(Cloud::CloudSaveManager::IsFeatureSupported());
    // The path was set with blanks at both ends. The trimmed value replaces it in the public
    // field, so later readers get the clean path.
    EXPECT_EQ(m_desktop->DesktopCloudDirFullPath, m_cloudDir) << "trimmed and stored back";
    EXPECT_EQ(m_manager->gameObject().GetComponent<Cloud::DummyCloudSaveService>(), nullptr);
}

TEST_F(CloudSaveManagerTest, ASilentProviderTimesOutLiftingTheBanAndItsLateAnswerIsIgnored)
{
    auto silent = std::make_shared<SilentCloudService>();
    CreateManager({std::make_shared<CloudHook>(silent)});
    m_manager->Init(nullptr, false);

    m_manager->SaveToCloudIfNewer();
    // 1.1 s carry the save past the scheduler, so the list request is out and its answer is the
    // one awaited.
    StepFrames(11, 0.1f);
    ASSERT_EQ(silent->m_fetches, 1);
    // The listener is told of the login, yet the save goes on waiting, because this is not the
    // answer it asked for.
    silent->m_listener->OnCloudSavePlatformLogIn(true);
    EXPECT_TRUE(m_manager->IsBusy()) << "an unasked login report ends nothing";
    EXPECT_TRUE(DeviceStorageManager::AreWritesBanned());

    // 58 s of waiting are still within the limit; two more seconds pass it and end the save as
    // failed.
    StepFrames(58, 1.0f);
    EXPECT_TRUE(m_manager->IsBusy());
    StepFrames(2, 1.0f);
    EXPECT_FALSE(m_manager->IsBusy());
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
    EXPECT_EQ(m_listener.m_events, (Events{"LogIn:true", "Save:false"}));

    // The operation is over, so this answer must not revive it: the event count stays at two and
    // the manager stays idle.
    silent->m_listener->OnObtainedMetaDataListForAllCloudSaves({}, true);
    EXPECT_EQ(m_listener.m_events.size(), 2u);
    EXPECT_FALSE(m_manager->IsBusy());
}

TEST_F(CloudSaveManagerTest, ASilentResolverTimesOutAndItsLateChoiceUploadsNothing)
{
    StartWithDesktopProvider();
    // The silent resolver keeps the callback in m_pending without calling it, so the save gets
    // stuck one stage later than with a silent provider.
    m_manager->m_resolver->m_bSilent = true;
    m_manager->SaveToCloudIfNewer();
    StepFrames(11, 0.1f);
    ASSERT_TRUE(m_manager->m_resolver->m_pending);

    // The list did arrive, so "List:0" comes before the failure. No login event appears because
    // this test never calls Login.
    StepFrames(61, 1.0f);
    EXPECT_EQ(m_listener.m_events, (Events{"List:0", "Save:false"}));
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());

    // The callback can still be called after the timeout, but the save it belonged to has ended,
    // so neither a file nor an event may follow.
    m_manager->m_resolver->m_pending(nullptr);
    EXPECT_FALSE(engine::Files::Exists(m_desktop->GetSaveFileFullPath()));
    EXPECT_EQ(m_listener.m_events.size(), 2u);
}

TEST_F(CloudSaveManagerTest, AProviderGoneBeforeTheSchedulerTicksFailsTheSave)
{
    StartWithDesktopProvider();
    m_manager->SaveToCloudIfNewer();
    // Destroyed during the scheduler's second, after the save was accepted. The manager has to
    // notice this when the tick comes: no list is requested and the save fails at once.
    engine::Destroy(m_desktop->gameObject());
    StepPastTheScheduler();
    EXPECT_EQ(m_listener.m_events, (Events{"Save:false"}));
    EXPECT_FALSE(DeviceStorageManager::AreWritesBanned());
    EXPECT_FALSE(m_manager->IsValid());
}

TEST_F(CloudSaveManagerTest, FreshnessQueryAnswersFromTheResolversChoice)
{
    StartWithDesktopProvider();
    // No frames are stepped in this test: the query skips the scheduler and the desktop provider
    // answers within the call. The second query sees the cloud copy, so its answer changes from 0
    // to 1.
    m_manager->QueryFreshnessOfLocalGameState();
    PutCloudCopy(kCloudState, At(12));
    m_manager->QueryFreshnessOfLocalGameState();
    EXPECT_EQ(m_listener.m_events, (Events{"List:0", "Freshness:0", "List:1", "Freshness:1"}));
}

TEST_F(CloudSaveManagerTest, WithoutASaverTheRecordFailureIsReportedButNotEveryFrame)
{
    CreateManager({});
    m_manager->UseDefaultManagerSettingsSaverAndLoader = false;
    m_manager->Init(nullptr, false);
    m_manager->Login();
    Step();
    // Takes the error count after the first failed write as the base. Five more frames must not
    // add to it, or a missing saver would flood the log.
    const std::size_t errors = m_console.Lines(engine::ELogType::Error).size();
    EXPECT_GE(errors, 1u);
    StepFrames(5);
    EXPECT_EQ(m_console.Lines(engine::ELogType::Error).size(), errors);
    EXPECT_FALSE(m_manager->DoesLocalSaveData_HaveValidCloudUser()) << "a default record stands in";
}

TEST_F(CloudSaveManagerTest, TheAutoUploaderSavesOnceTheTriggerDelayHasPassed)
{
    m_desktop = &engine::GameObject::Create("Desktop").AddComponent<LocalDesktopTestCloudSaveService>();
    m_desktop->DesktopCloudDirFullPath = m_cloudDir;
    // Repeats the desktop setup by hand because the shared helper calls Init itself, and
    // m_bMakeAutoUploader has to be set before that.
    CreateManager({std::make_shared<CloudHook>(Foundation::ServiceObjectRef::FromEngineObject(m_desktop))});
    m_manager->m_bMakeAutoUploader = true;
    m_manager->Init(nullptr, false);
    Cloud::CloudSaveAutoUploader* uploader = m_manager->GetAutoUploaderIfAvailable();
    ASSERT_NE(uploader, nullptr);
    // The uploader has its own Init and must be told that it is in a relevant scene before the
    // change is reported.
    uploader->Init(true);
    uploader->SetIsInRelevantScene(true);
    m_manager->Login();

    uploader->OnLocalGameStateChanged();
    StepFrames(11, 0.1f);
    // After 1.1 s the upload may still be waiting in the uploader or already be with the manager,
    // so either state is accepted.
    EXPECT_TRUE(uploader->HasScheduledAutoUpload() || m_manager->IsBusy());
    // Brings the total to 2.4 s, enough for the trigger delay and then the manager's own second in
    // the scheduler.
    StepFrames(13, 0.1f);
    EXPECT_EQ(engine::Files::ReadAllBytes(m_desktop->GetSaveFileFullPath()), kLocalState);
    EXPECT_FALSE(uploader->IsBusy());
    EXPECT_EQ(m_listener.m_events.back(), "Save:true");
}
} // namespace
