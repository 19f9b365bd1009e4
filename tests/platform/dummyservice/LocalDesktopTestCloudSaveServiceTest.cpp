/*
 * Runs the desktop cloud save provider against a temporary folder and checks both the files it
 * leaves and the callbacks it makes. A test sets the folder, calls Init, which settles the paths,
 * and then uploads, lists and downloads. An upload leaves one data file and one metadata file, and
 * a listed entry is what a download takes as its argument. Callbacks arrive before the service
 * call returns, so the tests read the Recorder straight afterwards without waiting.
 */
#include "platform/dummyservice/LocalDesktopTestCloudSaveService.h"

#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace Cloud = Brisko::Services::CloudSaving;
using Brisko::ServiceProviders::TavrikDummyService::EngineEditorCloudSaving::LocalDesktopTestCloudSaveService;

// Keeps what the provider reports: the last list, download and upload.
class Recorder : public Cloud::ICloudSaveServiceListener
{
public:
    std::string GetID() override { return "Recorder"; }
    void OnCloudSavePlatformLogIn(bool i_bSuccess) override
    {
        m_events.push_back(i_bSuccess ? "LogIn" : "LogInFailed");
    }
    void OnCloudSavePlatformLogOut(bool i_bSuccess) override
    {
        m_events.push_back(i_bSuccess ? "LogOut" : "LogOutFailed");
    }
    void OnCloudSaveDownloaded(const Cloud::CloudSavingOpResult& i_result) override
    {
        m_events.push_back(i_result.IsSuccess() ? "Downloaded" : "DownloadFailed");
        // Stored on failure too, so a test has to look at m_events to tell a failed download from
        // a good one.
        m_downloaded = i_result.GetRefToOrigRequest();
    }
    void OnCloudSaveUploaded(const Cloud::CloudSavingOpResult& i_result) override
    {
        m_events.push_back(i_result.IsSuccess() ? "Uploaded" : "UploadFailed");
    }
    void OnObtainedMetaDataListForAllCloudSaves(const std::vector<Cloud::CloudSaveMetaData>& i_list,
                                                bool i_bSuccess) override
    {
        m_events.push_back(i_bSuccess ? "List" : "ListFailed");
        m_list = i_list;
    }

    std::vector<std::string> m_events;
    std::vector<Cloud::CloudSaveMetaData> m_list;
    std::shared_ptr<const Cloud::CloudSaveData> m_downloaded;
};

class LocalDesktopTestCloudSaveServiceTest : public test::EngineFixture
{
protected:
    test::ConsoleCapture m_console{true};
    test::TempDataFolder m_folder;
    Recorder m_recorder;
    // Created once the EngineFixture base is constructed, since member initialisers run after the
    // base constructor.
    LocalDesktopTestCloudSaveService* m_service =
        &engine::GameObject::Create("Desktop").AddComponent<LocalDesktopTestCloudSaveService>();

    // Puts the bytes in a source file named after the title, so uploads with different titles do
    // not share a source, and hands the service a data object built on that path. Returns the
    // object so that a test can compare its metadata with what the service lists later.
    std::shared_ptr<const Cloud::CloudSaveData> Upload(const std::vector<uint8_t>& i_bytes, const std::string& i_title)
    {
        const std::string source = m_folder / ("source-" + i_title);
        EXPECT_TRUE(engine::Files::WriteAllBytes(source, i_bytes));
        Cloud::CloudSaveMetaData meta;
        meta.m_title = i_title;
        meta.SetCustomParam("Slot", "1");
        auto data = std::make_shared<const Cloud::CloudSaveData>(
            std::make_shared<Cloud::FilePathCloudSaveDataSource>(source), meta);
        m_service->CloudSaveService_UploadSave(data);
        return data;
    }
};

TEST_F(LocalDesktopTestCloudSaveServiceTest, BlankFolderSettingUsesTheDesktopsCloudDir)
{
    const char* previous = std::getenv("XDG_DESKTOP_DIR"); // NOLINT(concurrency-mt-unsafe)
    // Copied because setenv may invalidate the string that getenv returned; afterwards previous
    // serves just for the null test.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DESKTOP_DIR", (m_folder / "MyDesktop").c_str(), 1); // NOLINT(concurrency-mt-unsafe)
    m_service->DesktopCloudDirFullPath = "   ";
    // Init must run while the variable points into the temporary folder; with the variable
    // restored earlier, the directory could be made on the real desktop.
    m_service->CloudSaveService_Init(nullptr);
    // An unset variable and an empty one are different states, so a null result is restored with
    // unsetenv.
    if (previous != nullptr)
    {
        ::setenv("XDG_DESKTOP_DIR", saved.c_str(), 1); // NOLINT(concurrency-mt-unsafe)
    }
    else
    {
        ::unsetenv("XDG_DESKTOP_DIR"); // NOLINT(concurrency-mt-unsafe)
    }

    // Init has written the resolved path back to the setting, replacing the three spaces.
    EXPECT_EQ(m_service->DesktopCloudDirFullPath, m_folder / "MyDesktop/CloudDir");
    EXPECT_TRUE(engine::Files::DirectoryExists(m_folder / "MyDesktop/CloudDir"));
    EXPECT_EQ(m_service->GetSaveFileFullPath(), m_folder / "MyDesktop/CloudDir/TestSave.dat");
    EXPECT_EQ(m_service->GetSaveMetaDataFileFullPath(), m_folder / "MyDesktop/CloudDir/TestSaveMetaData.dat");
}

TEST_F(LocalDesktopTestCloudSaveServiceTest, LoginStateAndUserName)
{
    // Registered ahead of Init, unlike in the tests below, to show that Init keeps the listeners
    // it finds.
    m_service->RegisterCloudSaveServiceListener(&m_recorder);
    m_service->DesktopCloudDirFullPath = m_folder / "Cloud";
    m_service->CloudSaveService_Init(nullptr);
    EXPECT_FALSE(m_service->CloudSaveService_IsLoggedIn());
    EXPECT_EQ(m_service->CloudSaveService_GetUsernameForLoggedInUser(), "Tester");
    m_service->CloudSaveService_Login();
    EXPECT_TRUE(m_service->CloudSaveService_IsLoggedIn());
    EXPECT_TRUE(m_service->CloudSaveService_DeepCheckIsLoggedIn());
    m_service->CloudSaveService_Logout();
    EXPECT_FALSE(m_service->CloudSaveService_IsLoggedIn());
    EXPECT_EQ(m_service->CloudSaveService_GetUsernameForLoggedInUser(), "Tester");
    EXPECT_EQ(m_recorder.m_events, (std::vector<std::string>{"LogIn", "LogOut"})) << "kept through Init";
    EXPECT_EQ(LocalDesktopTestCloudSaveService::Get(), m_service);
}

TEST_F(LocalDesktopTestCloudSaveServiceTest, UploadListAndDownloadGoThroughTheTwoFiles)
{
    m_service->DesktopCloudDirFullPath = m_folder / "Cloud";
    m_service->CloudSaveService_Init(nullptr);
    m_service->RegisterCloudSaveServiceListener(&m_recorder);

    m_service->CloudSaveService_FetchMetaDataListForAllCloudSaves();
    EXPECT_TRUE(m_recorder.m_list.empty()) << "no file yet, still a success";

    Upload({1, 2, 3}, "first");
    const auto second = Upload({4, 5}, "second");
    // The second upload replaces the first: bytes 1, 2, 3 are gone, and the list fetched next has
    // one entry, not two.
    EXPECT_EQ(engine::Files::ReadAllBytes(m_service->GetSaveFileFullPath()), (std::vector<uint8_t>{4, 5}));
    m_service->CloudSaveService_FetchMetaDataListForAllCloudSaves();
    ASSERT_EQ(m_recorder.m_list.size(), 1u);
    EXPECT_EQ(m_recorder.m_list[0], second->GetMetaData());

    m_service->CloudSaveService_DownloadSave(m_recorder.m_list[0]);
    ASSERT_TRUE(m_recorder.m_downloaded);
    EXPECT_EQ(m_recorder.m_downloaded->GetAllBytesFromSource(), (std::vector<uint8_t>{4, 5}));

    // Five events so far. The two calls below lack their argument, so they log an error each and
    // must not reach the listener.
    const std::size_t reports = m_recorder.m_events.size();
    m_service->CloudSaveService_DownloadSave();
    m_service->CloudSaveService_UploadSave(nullptr);
    EXPECT_EQ(m_recorder.m_events.size(), reports);
    EXPECT_EQ(m_console.Lines(engine::ELogType::Error),
              (std::vector<std::string>{"[LocalDesktopTestCloudSaveService]: DownloadSave: i_meta was null",
                                        "[LocalDesktopTestCloudSaveService]: UploadSave: i_data was null"}));
    EXPECT_EQ(m_recorder.m_events, (std::vector<std::string>{"List", "Uploaded", "Uploaded", "List", "Downloaded"}));
}

TEST_F(LocalDesktopTestCloudSaveServiceTest, AnUploadWithoutBytesFailsAndWritesNoMetaData)
{
    m_service->DesktopCloudDirFullPath = m_folder / "Cloud";
    m_service->CloudSaveService_Init(nullptr);
    m_service->RegisterCloudSaveServiceListener(&m_recorder);
    // Carries metadata but a null source, so there are no bytes to store. The metadata file must
    // stay absent too, or a later fetch could list a save that has no data.
    m_service->CloudSaveService_UploadSave(
        std::make_shared<const Cloud::CloudSaveData>(nullptr, Cloud::CloudSaveMetaData()));
    EXPECT_EQ(m_recorder.m_events, (std::vector<std::string>{"UploadFailed"}));
    EXPECT_FALSE(engine::Files::Exists(m_service->GetSaveMetaDataFileFullPath()));
}
} // namespace
