/*
 * Checks the small parts around the cloud save manager without building a manager: the dummy
 * service, the listener notifier, the metadata, the file source, the saved record and the marker
 * for the local state. RecordingListener turns service reports into strings, so a test compares
 * kind, order and success in one go. It can also run an action from inside a report, which is how
 * the notifier is tested against a listener that leaves while a notification is under way.
 */
#include "platform/cloudsaving/CloudSaveManagerSavedData.h"
#include "platform/cloudsaving/CloudSaveServiceNotifierHelper.h"
#include "platform/cloudsaving/ICloudSaveManagerParts.h"
#include "platform/dummyservice/TavrikDummyCloudSaveService.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace CloudSaving = Brisko::Services::CloudSaving;
using Brisko::ServiceProviders::TavrikDummyService::TavrikDummyCloudSaveService;

// Records every report as "<op>:<detail>"; may run an action inside a report.
class RecordingListener : public CloudSaving::ICloudSaveServiceListener
{
public:
    // The ID matters beyond telling listeners apart: the notifier test below registers a second
    // listener under an ID already taken, and it replaces the first.
    explicit RecordingListener(std::string i_id) : m_id(std::move(i_id)) {}
    std::string GetID() override { return m_id; }
    void OnCloudSavePlatformLogIn(bool i_bSuccess) override { Record("LogIn", i_bSuccess); }
    void OnCloudSavePlatformLogOut(bool i_bSuccess) override { Record("LogOut", i_bSuccess); }
    void OnCloudSaveDownloaded(const CloudSaving::CloudSavingOpResult& i_result) override
    {
        // The "+data" mark shows that the result carries a data object. A failed download from the
        // dummy service is expected without it.
        Record(i_result.GetRefToOrigRequest() ? "Downloaded+data" : "Downloaded", i_result.IsSuccess());
    }
    void OnCloudSaveUploaded(const CloudSaving::CloudSavingOpResult& i_result) override
    {
        // Keeps the pointer itself, so a test can check that the very object it uploaded comes
        // back.
        m_lastUploaded = i_result.GetRefToOrigRequest();
        Record("Uploaded", i_result.IsSuccess());
    }
    void OnObtainedMetaDataListForAllCloudSaves(const std::vector<CloudSaving::CloudSaveMetaData>& i_list,
                                                bool i_bSuccess) override
    {
        Record("List" + std::to_string(i_list.size()), i_bSuccess);
    }

    std::string m_id;
    std::vector<std::string> m_reports;
    std::shared_ptr<const CloudSaving::CloudSaveData> m_lastUploaded;
    std::function<void()> m_onReport;

private:
    void Record(const std::string& i_op, bool i_bSuccess)
    {
        // Written before the action runs, so the report is on record whatever the action does to
        // the registration.
        m_reports.push_back(i_op + ":" + (i_bSuccess ? "1" : "0"));
        if (m_onReport)
        {
            // Moved into a local first, so the action may put a new one into m_onReport without
            // destroying the function that is still running.
            std::function<void()> action = std::move(m_onReport);
            action();
        }
    }
};

TEST(TavrikDummyCloudSaveServiceTest, AListenerRegisteredBeforeInitHearsEveryFailure)
{
    TavrikDummyCloudSaveService service;
    RecordingListener listener("Manager");
    // Registration comes before Init on purpose: Init must keep the listeners it finds.
    service.RegisterCloudSaveServiceListener(&listener);
    service.CloudSaveService_Init(nullptr);

    // A null source is enough here, as the data is only compared by pointer and never read.
    const auto data = std::make_shared<const CloudSaving::CloudSaveData>(nullptr, CloudSaving::CloudSaveMetaData());
    // Nothing waits between these calls and the comparison, so the reports have to arrive inside
    // the calls that cause them.
    service.CloudSaveService_Login();
    service.CloudSaveService_Logout();
    service.CloudSaveService_UploadSave(data);
    service.CloudSaveService_DownloadSave(CloudSaving::CloudSaveMetaData());
    service.CloudSaveService_DownloadSave();
    service.CloudSaveService_FetchMetaDataListForAllCloudSaves();

    // Logging out is the one operation that succeeds. Both forms of download report alike, and the
    // failed list comes with no entries.
    EXPECT_EQ(listener.m_reports, (std::vector<std::string>{"LogIn:0", "LogOut:1", "Uploaded:0", "Downloaded:0",
                                                            "Downloaded:0", "List0:0"}));
    EXPECT_EQ(listener.m_lastUploaded, data);
    EXPECT_FALSE(service.CloudSaveService_IsLoggedIn());
    EXPECT_FALSE(service.CloudSaveService_DeepCheckIsLoggedIn());
    EXPECT_FALSE(service.CloudSaveService_IsBusy());
    EXPECT_EQ(service.CloudSaveService_GetUsernameForLoggedInUser(), std::nullopt);
    EXPECT_EQ(service.CloudSaveService_GetSetupStatus(), CloudSaving::ECloudSaveServiceSetupStatus::Unknown);
    EXPECT_EQ(service.GetCloudSaveServiceID().GetIDValue(), "DummyCloudSaveService");

    // After this a further login must leave the count at the six reports already seen.
    service.UnregisterCloudSaveServiceListener(&listener);
    service.CloudSaveService_Login();
    EXPECT_EQ(listener.m_reports.size(), 6U);
}

TEST(CloudSaveServiceNotifierHelperTest, AListenerLeavingDuringAReportDoesNotDisturbTheOthers)
{
    CloudSaving::CloudSaveServiceNotifierHelper notifier("Owner");
    RecordingListener first("A");
    RecordingListener second("B");
    // Shares the ID "B" with second but is a different object.
    RecordingListener replacement("B");
    notifier.RegisterCloudSaveServiceListener(&first);
    notifier.RegisterCloudSaveServiceListener(&second);
    // A null listener has to be ignored, or the next notification would go through it.
    notifier.RegisterCloudSaveServiceListener(nullptr);
    // The listener removes itself while the notifier is still going through its listeners. "B" has
    // to hear the login all the same.
    first.m_onReport = [&] { notifier.UnregisterCloudSaveServiceListener(&first); };

    notifier.NotifyLoginSuccess();
    // Takes the place of second, whose reports therefore stop at the login.
    notifier.RegisterCloudSaveServiceListener(&replacement);
    // A list fetch sent by this road leads to no report, which is why replacement ends up with the
    // logout alone.
    notifier.NotifyListeners(CloudSaving::ECloudSaveOpType::FetchingCloudSaveList,
                             CloudSaving::CloudSavingOpResult(nullptr, true));
    notifier.NotifyLogoutSuccess();

    EXPECT_EQ(first.m_reports, std::vector<std::string>{"LogIn:1"});
    EXPECT_EQ(second.m_reports, std::vector<std::string>{"LogIn:1"});
    EXPECT_EQ(replacement.m_reports, std::vector<std::string>{"LogOut:1"});
}

TEST(CloudSaveMetaDataTest, CustomParamsIgnoreBlankKeysAndKeepOneEntryPerKey)
{
    CloudSaving::CloudSaveMetaData meta;
    EXPECT_FALSE(meta.HasCustomParam("LOCALGAMESTATE"));
    EXPECT_EQ(meta.GetCustomParams(), std::nullopt);
    // A blank key must not even create the map: the parameters stay nullopt and do not become an
    // empty map.
    meta.SetCustomParam("  ", "x");
    EXPECT_EQ(meta.GetCustomParams(), std::nullopt);
    meta.SetCustomParam("LOCALGAMESTATE", "LOCALGAMESTATE");
    // The second value replaces the first, so the size stays 1 and "again" is what remains.
    meta.SetCustomParam("LOCALGAMESTATE", "again");
    EXPECT_TRUE(meta.HasCustomParam("LOCALGAMESTATE"));
    ASSERT_EQ(meta.GetCustomParams()->size(), 1U);
    EXPECT_EQ(meta.GetCustomParams()->at("LOCALGAMESTATE"), "again");
}

TEST(FilePathCloudSaveDataSourceTest, ReadsTheFileOrReportsTheFailure)
{
    test::TempDataFolder folder;
    const std::string path = folder.Path() + "/save.dat";
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before it is read.
    std::ofstream(path, std::ios::binary) << "abc";
    const CloudSaving::CloudSaveData data(std::make_shared<CloudSaving::FilePathCloudSaveDataSource>(path),
                                          CloudSaving::CloudSaveMetaData());
    EXPECT_EQ(data.GetAllBytesFromSource(), (std::vector<uint8_t>{'a', 'b', 'c'}));

    // Set up before the failing read, so that it catches the error line.
    test::ConsoleCapture capture(true);
    const CloudSaving::FilePathCloudSaveDataSource missing(folder.Path() + "/missing.dat");
    EXPECT_EQ(missing.GetType(), CloudSaving::ECloudSaveDataSourceType::FilePath);
    // Naming a missing file is no error in itself. The failure appears at the read, as nullopt and
    // a logged line.
    EXPECT_EQ(missing.GetAllBytesFromSource(), std::nullopt);
    EXPECT_TRUE(capture.Contains("[FilePathCloudSaveDataSource]: error: "));
    // Data with no source at all gives the same nullopt as an unreadable file.
    EXPECT_EQ(CloudSaving::CloudSaveData(nullptr, CloudSaving::CloudSaveMetaData()).GetAllBytesFromSource(),
              std::nullopt);
}
} // namespace

namespace
{
TEST(CloudSaveManagerSavedDataTest, TheUploadTimeOnlyMovesLaterAndBlankNamesAreNoName)
{
    CloudSaving::CloudSaveManagerSavedData record;
    // A constructed record has an empty name, not a missing one.
    EXPECT_EQ(record.GetUsername(), "");
    EXPECT_FALSE(record.HasLatestCloudSaveUploadTimestamp());
    const engine::DateTime noon(639029448000000000, engine::DateTimeKind::Utc);
    record.SetLatestCloudSaveUploadTimestampUTC(noon, true);
    // One second earlier, so the stored time has to stay at noon.
    record.SetLatestCloudSaveUploadTimestampUTC(noon.AddSeconds(-1), true);
    // Has the same ticks as the stored time but another kind. The kind would turn to Local if an
    // equal time were accepted, which makes this case visible.
    record.SetLatestCloudSaveUploadTimestampUTC(engine::DateTime(noon.Ticks(), engine::DateTimeKind::Local), true);
    EXPECT_EQ(record.GetLatestCloudSaveUploadTimestampUTC().Kind(), engine::DateTimeKind::Utc) << "equal is not later";
    record.SetLatestCloudSaveUploadTimestampUTC(noon.AddSeconds(1), true);
    EXPECT_EQ(record.GetLatestCloudSaveUploadTimestampUTC(), noon.AddSeconds(1));

    for (const char* name : {"", "  \t"})
    {
        record.SetUsername(std::string(name));
        EXPECT_FALSE(record.HasValidUsername()) << '"' << name << '"';
    }
    // A valid name is set first, so that InvalidateAll has both a name and a time to clear.
    record.SetUsername("Tester");
    EXPECT_TRUE(record.HasValidUsername());
    record.InvalidateAll();
    EXPECT_FALSE(record.HasValidUsername());
    EXPECT_FALSE(record.HasLatestCloudSaveUploadTimestamp());
}

TEST(DefaultLocalCloudSaveMetaDataMarkerTest, MarksAndRecognisesTheLocalState)
{
    CloudSaving::DefaultLocalCloudSaveMetaDataMarker marker;
    CloudSaving::CloudSaveMetaData meta;
    // Null is a permitted argument and counts as not local.
    EXPECT_FALSE(marker.IsThisTheLocalGameState(nullptr));
    EXPECT_FALSE(marker.IsThisTheLocalGameState(&meta)) << "no custom parameters at all";
    marker.MarkThisAsLocalCloudSaveMetaData(&meta);
    // Marking null has to do nothing; the mark set on meta just before must survive it.
    marker.MarkThisAsLocalCloudSaveMetaData(nullptr);
    EXPECT_TRUE(marker.IsThisTheLocalGameState(&meta));
    // The mark is an ordinary custom parameter whose value repeats its key.
    EXPECT_EQ(meta.GetCustomParams()->at("LOCALGAMESTATE"), "LOCALGAMESTATE");
}
} // namespace
