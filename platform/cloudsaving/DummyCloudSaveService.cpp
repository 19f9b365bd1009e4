/*
 * Answers each cloud-save request on the spot with a fixed outcome. Requests go to the notifier,
 * which calls the listeners before the request method returns, so a caller must have its own state
 * ready before it asks. Queries return constants, and the registered listeners are the only thing
 * kept between calls, which is why the order of Init, Login and Shutdown does not change an
 * answer. The component class at the end adds publication, so that the instance can be looked up.
 */
#include "platform/cloudsaving/DummyCloudSaveService.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Services.h"

#include <vector>

namespace Brisko::Services::CloudSaving
{

ServicesFoundation::ServiceProviderID DummyCloudSaveServiceBase::GetCloudSaveServiceID()
{
    return ServicesFoundation::ServiceProviderID(GetCloudSaveServiceName());
}

// The settings are left unnamed because nothing here can be configured.
void DummyCloudSaveServiceBase::CloudSaveService_Init(const ServicesFoundation::ServiceObjectRef&)
{
    DebugLog("CloudSaveService_Init");
}

void DummyCloudSaveServiceBase::CloudSaveService_Login()
{
    DebugLog("Login");
    // A failure is still reported, so that a caller waiting for the login to return can go on.
    m_notifier.NotifyLoginFailure();
}

void DummyCloudSaveServiceBase::CloudSaveService_Logout()
{
    DebugLog("Logout");
    // Nobody is logged in, so the state a logout asks for already holds and success is the fitting
    // answer.
    m_notifier.NotifyLogoutSuccess();
}

void DummyCloudSaveServiceBase::CloudSaveService_UploadSave(const std::shared_ptr<const CloudSaveData>& i_data)
{
    DebugLog("UploadSave");
    // The request's own data goes back in the result, so a listener can tell through
    // GetRefToOrigRequest which upload failed.
    m_notifier.NotifyListeners(ECloudSaveOpType::UploadingSave, CloudSavingOpResult(i_data, false));
}

void DummyCloudSaveServiceBase::CloudSaveService_DownloadSave(const CloudSaveMetaData&)
{
    DebugLog("DownloadSave");
    // A download has no data to hand back, so the result's reference is null and listeners must
    // look at the success flag first.
    m_notifier.NotifyListeners(ECloudSaveOpType::DownloadingSave, CloudSavingOpResult(nullptr, false));
}

void DummyCloudSaveServiceBase::CloudSaveService_DownloadSave()
{
    DebugLog("DownloadSave");
    // Default metadata is enough, as the other overload ignores its argument; listeners get the
    // same single failure either way.
    CloudSaveService_DownloadSave(CloudSaveMetaData());
}

void DummyCloudSaveServiceBase::CloudSaveService_FetchMetaDataListForAllCloudSaves()
{
    DebugLog("FetchMetaDataListForAllCloudSaves");
    // The false flag is what separates this empty list from that of an account that simply has no
    // saves.
    m_notifier.NotifyListeners_OnObtainedMetaDataList(std::vector<CloudSaveMetaData>(), false);
}

bool DummyCloudSaveServiceBase::CloudSaveService_IsLoggedIn()
{
    DebugLog("IsLoggedIn");
    return false;
}

bool DummyCloudSaveServiceBase::CloudSaveService_DeepCheckIsLoggedIn()
{
    DebugLog("DeepCheckIsLoggedIn");
    return false;
}

bool DummyCloudSaveServiceBase::CloudSaveService_IsBusy()
{
    DebugLog("IsBusy");
    // Each operation has ended by the time its call returns, so none can be pending here.
    return false;
}

std::optional<std::string> DummyCloudSaveServiceBase::CloudSaveService_GetUsernameForLoggedInUser()
{
    DebugLog("GetUsernameForLoggedInUser");
    return std::nullopt;
}

void DummyCloudSaveServiceBase::RegisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener)
{
    m_notifier.RegisterCloudSaveServiceListener(i_listener);
}

void DummyCloudSaveServiceBase::UnregisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener)
{
    m_notifier.UnregisterCloudSaveServiceListener(i_listener);
}

// The extractor is not kept: this provider's reference to it is gone when the call returns.
void DummyCloudSaveServiceBase::CloudSaveService_SetMetaDataExtractor(std::shared_ptr<ICloudSaveMetaDataExtractor>)
{
    DebugLog("SetMetaDataExtractor");
}

std::shared_ptr<ServicesFoundation::IServiceMetaData> DummyCloudSaveServiceBase::GetCloudSaveServiceMetaData() const
{
    return std::make_shared<ServicesFoundation::BasicServiceMetaData>(
        ServicesFoundation::ServiceProviderID(GetCloudSaveServiceName()), GetCloudSaveServiceName(), "", "");
}

void DummyCloudSaveServiceBase::CloudSaveService_Shutdown() const
{
    DebugLog("Shutdown");
}

ECloudSaveServiceSetupStatus DummyCloudSaveServiceBase::CloudSaveService_GetSetupStatus() const
{
    DebugLog("GetSetupStatus");
    // No setup state is tracked, so the answer is the same before Init, after it and after
    // Shutdown.
    return ECloudSaveServiceSetupStatus::Unknown;
}

ECloudSaveServiceProcessingStatus DummyCloudSaveServiceBase::CloudSaveService_GetProcessingStatus() const
{
    DebugLog("GetProcessingStatus");
    return ECloudSaveServiceProcessingStatus::Unknown;
}

void DummyCloudSaveServiceBase::DebugLog(std::string_view i_message) const
{
    if (CloudSavingFeatureConstants::SHOW_DEBUG_LOGS)
    {
        Toolbox::Logging::BriskoLogger::Log(GetCloudSaveServiceName(), i_message);
    }
}
} // namespace Brisko::Services::CloudSaving

namespace Brisko::Services::CloudSaving
{
DummyCloudSaveService* DummyCloudSaveService::Get()
{
    return engine::Published<DummyCloudSaveService>();
}

void DummyCloudSaveService::Awake()
{
    // Publication happens here and not in a constructor, so Get cannot find this instance until
    // Awake has run. The returned token is held for as long as the component lives.
    m_publication = engine::Publish<DummyCloudSaveService>(this);
}
} // namespace Brisko::Services::CloudSaving
