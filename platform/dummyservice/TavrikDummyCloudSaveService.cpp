/*
 * Stands in for a cloud-save provider that is never available: it stores nothing and keeps no
 * login state. Login, upload, download and metadata fetch each hand a failure to the notifier
 * before returning, so a caller waiting for a report is not left without one. Logout is the
 * exception and reports success. The queries return fixed answers that agree with this, so no call
 * order matters beyond registering a listener before the operation it wants to hear about.
 */
#include "platform/dummyservice/TavrikDummyCloudSaveService.h"

#include "core/toolbox/logging/BriskoLogger.h"

#include <vector>

namespace Brisko::ServiceProviders::TavrikDummyService
{
namespace CloudSaving = Services::CloudSaving;

Services::ServicesFoundation::ServiceProviderID TavrikDummyCloudSaveService::GetCloudSaveServiceID()
{
    return Services::ServicesFoundation::ServiceProviderID(GetCloudSaveServiceName());
}

void TavrikDummyCloudSaveService::CloudSaveService_Init(const Services::ServicesFoundation::ServiceObjectRef&)
{
    DebugLog("CloudSaveService_Init");
}

void TavrikDummyCloudSaveService::CloudSaveService_Login()
{
    DebugLog("Login");
    // Matches the login queries below, which return false whatever was called before.
    m_notifier.NotifyLoginFailure();
}

// Succeeds even though no login can have come first, so a caller's logout path can still complete.
void TavrikDummyCloudSaveService::CloudSaveService_Logout()
{
    DebugLog("Logout");
    m_notifier.NotifyLogoutSuccess();
}

// The caller's data travels back in the failed result, so a listener can tell which upload it
// belongs to. The pointer is passed on without being read here, null included.
void TavrikDummyCloudSaveService::CloudSaveService_UploadSave(
    const std::shared_ptr<const CloudSaving::CloudSaveData>& i_data)
{
    DebugLog("UploadSave");
    m_notifier.NotifyListeners(CloudSaving::ECloudSaveOpType::UploadingSave,
                               CloudSaving::CloudSavingOpResult(i_data, false));
}

// The metadata is ignored and the result carries null data, so listeners must look at the success
// flag before they use the data.
void TavrikDummyCloudSaveService::CloudSaveService_DownloadSave(const CloudSaving::CloudSaveMetaData&)
{
    DebugLog("DownloadSave");
    m_notifier.NotifyListeners(CloudSaving::ECloudSaveOpType::DownloadingSave,
                               CloudSaving::CloudSavingOpResult(nullptr, false));
}

// Goes through the overload above with default metadata, so listeners get the usual failure
// report. With debug logs on, the "DownloadSave" line appears twice.
void TavrikDummyCloudSaveService::CloudSaveService_DownloadSave()
{
    DebugLog("DownloadSave");
    CloudSaveService_DownloadSave(CloudSaving::CloudSaveMetaData());
}

void TavrikDummyCloudSaveService::CloudSaveService_FetchMetaDataListForAllCloudSaves()
{
    DebugLog("FetchMetaDataListForAllCloudSaves");
    // The false flag marks a failed fetch. An empty list alone would not, since the local desktop
    // service sends an empty list with true when it has no save.
    m_notifier.NotifyListeners_OnObtainedMetaDataList(std::vector<CloudSaving::CloudSaveMetaData>(), false);
}

bool TavrikDummyCloudSaveService::CloudSaveService_IsLoggedIn()
{
    DebugLog("IsLoggedIn");
    return false;
}

bool TavrikDummyCloudSaveService::CloudSaveService_DeepCheckIsLoggedIn()
{
    DebugLog("DeepCheckIsLoggedIn");
    return false;
}

bool TavrikDummyCloudSaveService::CloudSaveService_IsBusy()
{
    DebugLog("IsBusy");
    return false;
}

// An empty optional rather than an empty string, in keeping with a user who is never logged in.
std::optional<std::string> TavrikDummyCloudSaveService::CloudSaveService_GetUsernameForLoggedInUser()
{
    DebugLog("GetUsernameForLoggedInUser");
    return std::nullopt;
}

void TavrikDummyCloudSaveService::RegisterCloudSaveServiceListener(CloudSaving::ICloudSaveServiceListener* i_listener)
{
    m_notifier.RegisterCloudSaveServiceListener(i_listener);
}

void TavrikDummyCloudSaveService::UnregisterCloudSaveServiceListener(CloudSaving::ICloudSaveServiceListener* i_listener)
{
    m_notifier.UnregisterCloudSaveServiceListener(i_listener);
}

void TavrikDummyCloudSaveService::CloudSaveService_SetMetaDataExtractor(
    std::shared_ptr<CloudSaving::ICloudSaveMetaDataExtractor>)
{
    DebugLog("SetMetaDataExtractor");
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
TavrikDummyCloudSaveService::GetCloudSaveServiceMetaData() const
{
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(
        Services::ServicesFoundation::ServiceProviderID(GetCloudSaveServiceName()), GetCloudSaveServiceName(), "", "");
}

void TavrikDummyCloudSaveService::CloudSaveService_Shutdown() const
{
    DebugLog("Shutdown");
}

// Unknown is the answer at any time, before and after Init alike, so it cannot be used to wait for
// setup.
CloudSaving::ECloudSaveServiceSetupStatus TavrikDummyCloudSaveService::CloudSaveService_GetSetupStatus() const
{
    DebugLog("GetSetupStatus");
    return CloudSaving::ECloudSaveServiceSetupStatus::Unknown;
}

CloudSaving::ECloudSaveServiceProcessingStatus TavrikDummyCloudSaveService::CloudSaveService_GetProcessingStatus() const
{
    DebugLog("GetProcessingStatus");
    return CloudSaving::ECloudSaveServiceProcessingStatus::Unknown;
}

void TavrikDummyCloudSaveService::DebugLog(std::string_view i_message) const
{
    if (CloudSaving::CloudSavingFeatureConstants::SHOW_DEBUG_LOGS)
    {
        Toolbox::Logging::BriskoLogger::Log(GetCloudSaveServiceName(), i_message);
    }
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
