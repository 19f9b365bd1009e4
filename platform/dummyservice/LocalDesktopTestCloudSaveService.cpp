/*
 * Plays the part of a cloud by keeping a single save and its metadata as two files in a local
 * folder. Init must run first, because it resolves the folder and builds the two paths that
 * upload, download and metadata fetch use. Upload writes the files, fetch reads the metadata back,
 * and download wraps the save path in a data object. Results reach the listeners through the
 * shared notifier, while the login flag is only reported and does not gate the file operations.
 */
#include "platform/dummyservice/LocalDesktopTestCloudSaveService.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/object/Services.h"
#include "engine/text/Invariant.h"

#include <cstdlib>
#include <vector>

namespace Brisko::ServiceProviders::TavrikDummyService::EngineEditorCloudSaving
{
namespace CloudSaving = Services::CloudSaving;
using Toolbox::Logging::BriskoLogger;
using Toolbox::Serialization::BinSerializationUtils;

namespace
{
constexpr const char* kTag = "LocalDesktopTestCloudSaveService";

// Folds an unset variable into an empty string, so callers need one test for both cases. The null
// check is required because building a std::string from a null pointer is undefined.
std::string FromEnv(const char* i_name)
{
    const char* value = std::getenv(i_name); // NOLINT(concurrency-mt-unsafe): read on the main thread only
    return value != nullptr ? std::string(value) : std::string();
}
} // namespace

LocalDesktopTestCloudSaveService* LocalDesktopTestCloudSaveService::Get()
{
    return engine::Published<LocalDesktopTestCloudSaveService>();
}

// Get cannot return this instance until this has run.
void LocalDesktopTestCloudSaveService::Awake()
{
    m_publication = engine::Publish<LocalDesktopTestCloudSaveService>(this);
}

// XDG_DESKTOP_DIR is used exactly as given, with nothing appended. Otherwise a HOME of
// /home/tester gives /home/tester/Desktop, and with neither variable set the "Desktop" folder is
// placed under the engine's data folder.
std::string LocalDesktopTestCloudSaveService::GetDesktopFolder()
{
    std::string xdg = FromEnv("XDG_DESKTOP_DIR");
    if (!xdg.empty())
    {
        return xdg;
    }
    const std::string home = FromEnv("HOME");
    return home.empty() ? engine::Files::Combine(engine::DataFolder::Path(), "Desktop")
                        : engine::Files::Combine(home, "Desktop");
}

Services::ServicesFoundation::ServiceProviderID LocalDesktopTestCloudSaveService::GetCloudSaveServiceID()
{
    return Services::ServicesFoundation::ServiceProviderID(GetCloudSaveServiceName());
}

// May be called again: it drops the login without telling the listeners and rebuilds both paths
// from the folder field. Since the resolved folder is stored in that field, a second call keeps it
// even if the environment has changed.
void LocalDesktopTestCloudSaveService::CloudSaveService_Init(const Services::ServicesFoundation::ServiceObjectRef&)
{
    DebugLog("CloudSaveService_Init");
    m_bIsLoggedIn = false;
    // Trimmed before the test, so a folder of only spaces counts as blank and gets the default.
    DesktopCloudDirFullPath = std::string(engine::text::TrimWhiteSpace(DesktopCloudDirFullPath));
    if (DesktopCloudDirFullPath.empty())
    {
        DesktopCloudDirFullPath = engine::Files::Combine(GetDesktopFolder(), "CloudDir");
    }
    // A failure here is logged but does not stop Init. The paths are still set, and each upload
    // tries to create the folder again.
    if (!engine::Files::CreateDirectories(DesktopCloudDirFullPath))
    {
        BriskoLogger::LogError(kTag, "Could not create the folder: " + engine::Files::LastError());
    }
    m_saveFileFullPath = engine::Files::Combine(DesktopCloudDirFullPath, kSaveFileName);
    m_saveMetaDataFileFullPath = engine::Files::Combine(DesktopCloudDirFullPath, kMetaDataFileName);
}

void LocalDesktopTestCloudSaveService::CloudSaveService_Login()
{
    DebugLog("Login");
    // Set before the notification, so a listener that asks CloudSaveService_IsLoggedIn from its
    // callback already sees the new state. Logout keeps the same order.
    m_bIsLoggedIn = true;
    m_notifier.NotifyLoginSuccess();
}

void LocalDesktopTestCloudSaveService::CloudSaveService_Logout()
{
    DebugLog("Logout");
    m_bIsLoggedIn = false;
    m_notifier.NotifyLogoutSuccess();
}

// Stops at the first step that fails. The save goes first, so metadata is not written for a save
// whose bytes could not be stored.
bool LocalDesktopTestCloudSaveService::WriteBothFiles(const CloudSaving::CloudSaveData& i_data) const
{
    const std::optional<std::vector<uint8_t>> bytes = i_data.GetAllBytesFromSource();
    // Only a missing result is refused. A present but empty vector passes and is written as an
    // empty save.
    if (!bytes)
    {
        BriskoLogger::LogError(kTag, "UploadSave: the data gave no bytes");
        return false;
    }
    // The folder is created again because it may have been removed since Init. The || skips the
    // write when that fails, so LastError is read straight after the step that went wrong.
    if (!engine::Files::CreateDirectories(engine::Files::DirectoryName(m_saveFileFullPath)) ||
        !engine::Files::WriteAtomic(m_saveFileFullPath, *bytes))
    {
        BriskoLogger::LogError(kTag, "UploadSave: cannot write the save file: " + engine::Files::LastError());
        return false;
    }
    // The serialiser logs its own failure.
    return BinSerializationUtils::SaveObjectToFile(i_data.GetMetaData(), m_saveMetaDataFileFullPath);
}

// Null data is logged and gives listeners no report. Any other input gives one report, which
// carries the same data object and tells whether both files were written.
void LocalDesktopTestCloudSaveService::CloudSaveService_UploadSave(
    const std::shared_ptr<const CloudSaving::CloudSaveData>& i_data)
{
    DebugLog("UploadSave");
    if (!i_data)
    {
        BriskoLogger::LogError(kTag, "UploadSave: i_data was null");
        return;
    }
    const bool bWritten = WriteBothFiles(*i_data);
    m_notifier.NotifyListeners(CloudSaving::ECloudSaveOpType::UploadingSave,
                               CloudSaving::CloudSavingOpResult(i_data, bWritten));
}

// Pairs the path of the save file with the caller's metadata, not with the metadata on disk. This
// method does not check the file itself, so the true flag says only that the data object was
// built.
void LocalDesktopTestCloudSaveService::CloudSaveService_DownloadSave(const CloudSaving::CloudSaveMetaData& i_meta)
{
    DebugLog("DownloadSave");
    auto data = std::make_shared<const CloudSaving::CloudSaveData>(
        std::make_shared<CloudSaving::FilePathCloudSaveDataSource>(m_saveFileFullPath), i_meta);
    m_notifier.NotifyListeners(CloudSaving::ECloudSaveOpType::DownloadingSave,
                               CloudSaving::CloudSavingOpResult(std::move(data), true));
}

void LocalDesktopTestCloudSaveService::CloudSaveService_DownloadSave()
{
    DebugLog("DownloadSave");
    BriskoLogger::LogError(kTag, "DownloadSave: i_meta was null");
}

// The list holds at most one entry, as there is only one save. A missing or unreadable metadata
// file gives an empty list, still reported with true.
void LocalDesktopTestCloudSaveService::CloudSaveService_FetchMetaDataListForAllCloudSaves()
{
    DebugLog("FetchMetaDataListForAllCloudSaves");
    std::vector<CloudSaving::CloudSaveMetaData> list;
    if (engine::Files::Exists(m_saveMetaDataFileFullPath))
    {
        bool bLoaded = false;
        auto meta = BinSerializationUtils::LoadObjectFromFile<CloudSaving::CloudSaveMetaData>(
            m_saveMetaDataFileFullPath, bLoaded);
        // The loader returns an object in either case, so this flag decides whether it may be
        // used.
        if (bLoaded)
        {
            list.push_back(std::move(meta));
        }
    }
    m_notifier.NotifyListeners_OnObtainedMetaDataList(list, true);
}

bool LocalDesktopTestCloudSaveService::CloudSaveService_IsLoggedIn()
{
    DebugLog("IsLoggedIn");
    return m_bIsLoggedIn;
}

// There is no remote session to verify, so the deep check reads the same flag as the plain one.
bool LocalDesktopTestCloudSaveService::CloudSaveService_DeepCheckIsLoggedIn()
{
    DebugLog("DeepCheckIsLoggedIn");
    return m_bIsLoggedIn;
}

bool LocalDesktopTestCloudSaveService::CloudSaveService_IsBusy()
{
    DebugLog("IsBusy");
    // Uploads, downloads and fetches finish before their calls return, so nothing is ever left
    // pending.
    return false;
}

// The name does not depend on the login flag: it is returned before login and after logout too.
std::optional<std::string> LocalDesktopTestCloudSaveService::CloudSaveService_GetUsernameForLoggedInUser()
{
    DebugLog("GetUsernameForLoggedInUser");
    return m_loggedInUsername;
}

void LocalDesktopTestCloudSaveService::RegisterCloudSaveServiceListener(
    CloudSaving::ICloudSaveServiceListener* i_listener)
{
    DebugLog("RegisterCloudSaveServiceListener");
    m_notifier.RegisterCloudSaveServiceListener(i_listener);
}

void LocalDesktopTestCloudSaveService::UnregisterCloudSaveServiceListener(
    CloudSaving::ICloudSaveServiceListener* i_listener)
{
    DebugLog("UnregisterCloudSaveServiceListener");
    m_notifier.UnregisterCloudSaveServiceListener(i_listener);
}

// The extractor is dropped, because metadata comes with the uploaded data or from the metadata
// file.
void LocalDesktopTestCloudSaveService::CloudSaveService_SetMetaDataExtractor(
    std::shared_ptr<CloudSaving::ICloudSaveMetaDataExtractor>)
{
    DebugLog("SetMetaDataExtractor");
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
LocalDesktopTestCloudSaveService::GetCloudSaveServiceMetaData() const
{
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(
        Services::ServicesFoundation::ServiceProviderID(GetCloudSaveServiceName()), GetCloudSaveServiceName(), "", "");
}

// Changes no state: the login flag, the paths and the registered listeners all stay as they were.
void LocalDesktopTestCloudSaveService::CloudSaveService_Shutdown() const
{
    DebugLog("Shutdown");
}

CloudSaving::ECloudSaveServiceSetupStatus LocalDesktopTestCloudSaveService::CloudSaveService_GetSetupStatus() const
{
    DebugLog("GetSetupStatus");
    return CloudSaving::ECloudSaveServiceSetupStatus::Unknown;
}

CloudSaving::ECloudSaveServiceProcessingStatus
LocalDesktopTestCloudSaveService::CloudSaveService_GetProcessingStatus() const
{
    DebugLog("GetProcessingStatus");
    return CloudSaving::ECloudSaveServiceProcessingStatus::Unknown;
}

void LocalDesktopTestCloudSaveService::DebugLog(std::string_view i_message) const
{
    // The flag silences only these trace lines. Errors go straight to LogError and do not depend
    // on it.
    if (CloudSaving::CloudSavingFeatureConstants::SHOW_DEBUG_LOGS)
    {
        BriskoLogger::Log(kTag, i_message);
    }
}
} // namespace Brisko::ServiceProviders::TavrikDummyService::EngineEditorCloudSaving
