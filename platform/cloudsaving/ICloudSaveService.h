/*
 * Sets the contract between the cloud-save manager and a provider. The manager calls the service's
 * request methods, which return nothing, and the outcome comes back later or inside the same call
 * through the matching listener callback. Listeners therefore have to be registered before the
 * first request. The traits at the end let the generic platform aggregator read an adapter's id
 * and initialise it without knowing this interface.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "platform/cloudsaving/CloudSaveTypes.h"
#include "platform/services/PlatformServiceAggregator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::CloudSaving
{
// Each callback reports the end of one kind of request. None is given a default body, so an
// implementer has to decide on every outcome, failures included.
class ICloudSaveServiceListener
{
public:
    virtual ~ICloudSaveServiceListener() = default;
    // The key under which a listener is registered and unregistered. It has to stay the same in
    // between, and two listeners with the same id cannot be registered side by side.
    [[nodiscard]] virtual std::string GetID() = 0;
    virtual void OnCloudSavePlatformLogIn(bool i_bSuccess) = 0;
    virtual void OnCloudSavePlatformLogOut(bool i_bSuccess) = 0;
    virtual void OnCloudSaveDownloaded(const CloudSavingOpResult& i_result) = 0;
    virtual void OnCloudSaveUploaded(const CloudSavingOpResult& i_result) = 0;
    // Look at i_bSuccess before the list, since a failed fetch can arrive with an empty one. The
    // list is passed by reference, so copy what is needed after the callback.
    virtual void OnObtainedMetaDataListForAllCloudSaves(const std::vector<CloudSaveMetaData>& i_list,
                                                        bool i_bSuccess) = 0;
};

// An object the manager hands to its provider for the provider's own use.
class ICloudSaveMetaDataExtractor
{
public:
    // There are no other methods, so a provider has to know the concrete type to make use of the
    // object.
    virtual ~ICloudSaveMetaDataExtractor() = default;
};

// A cloud save provider's adapter; results arrive through its listeners.
class ICloudSaveService
{
public:
    virtual ~ICloudSaveService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetCloudSaveServiceID() = 0;
    virtual void CloudSaveService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    virtual void CloudSaveService_Login() = 0;
    virtual void CloudSaveService_Logout() = 0;
    // The data is shared and const: a provider whose upload outlasts the call can hold on to it,
    // and nobody can alter it through this pointer meanwhile.
    virtual void CloudSaveService_UploadSave(const std::shared_ptr<const CloudSaveData>& i_data) = 0;
    // Passed by reference and possibly a temporary, so a provider that works on after returning
    // must keep its own copy.
    virtual void CloudSaveService_DownloadSave(const CloudSaveMetaData& i_meta) = 0;
    virtual void CloudSaveService_FetchMetaDataListForAllCloudSaves() = 0;
    [[nodiscard]] virtual bool CloudSaveService_IsLoggedIn() = 0;
    [[nodiscard]] virtual bool CloudSaveService_DeepCheckIsLoggedIn() = 0;
    [[nodiscard]] virtual bool CloudSaveService_IsBusy() = 0;
    // None when there is no name to give, as when nobody is logged in.
    [[nodiscard]] virtual std::optional<std::string> CloudSaveService_GetUsernameForLoggedInUser() = 0;
    virtual void RegisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener) = 0;
    virtual void CloudSaveService_SetMetaDataExtractor(std::shared_ptr<ICloudSaveMetaDataExtractor> i_extractor) = 0;
};
} // namespace Brisko::Services::CloudSaving

namespace Brisko::Services::Platform
{
// The manager initialises its one provider itself, so an adapter counts as not initialised.
template <>
struct PlatformAdapterTraits<CloudSaving::ICloudSaveService>
{
    static ServicesFoundation::ServiceProviderID Id(CloudSaving::ICloudSaveService& i_adapter)
    {
        return i_adapter.GetCloudSaveServiceID();
    }
    static void Init(CloudSaving::ICloudSaveService& i_adapter, const ServicesFoundation::ServiceObjectRef& i_settings)
    {
        i_adapter.CloudSaveService_Init(i_settings);
    }
    static bool IsInitialised(CloudSaving::ICloudSaveService&) { return false; }
};
} // namespace Brisko::Services::Platform
