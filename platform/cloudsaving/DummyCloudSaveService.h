#pragma once

#include "core/services/ServiceMetaData.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/cloudsaving/CloudSaveServiceNotifierHelper.h"
#include "platform/cloudsaving/ICloudSaveService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Services::CloudSaving
{
// Cloud saving without a provider, under the id "DummyCloudSaveService": nobody is ever logged
// in, a logout succeeds and every login, upload, download and list fetch is reported to the
// listeners as failed, inside the call. Listeners registered before Init stay registered.
class DummyCloudSaveServiceBase : public ICloudSaveService
{
public:
    [[nodiscard]] ServicesFoundation::ServiceProviderID GetCloudSaveServiceID() override;
    void CloudSaveService_Init(const ServicesFoundation::ServiceObjectRef&) override;
    void CloudSaveService_Login() override;
    void CloudSaveService_Logout() override;
    void CloudSaveService_UploadSave(const std::shared_ptr<const CloudSaveData>& i_data) override;
    void CloudSaveService_DownloadSave(const CloudSaveMetaData&) override;
    void CloudSaveService_FetchMetaDataListForAllCloudSaves() override;
    [[nodiscard]] bool CloudSaveService_IsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_DeepCheckIsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_IsBusy() override;
    [[nodiscard]] std::optional<std::string> CloudSaveService_GetUsernameForLoggedInUser() override;
    void RegisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener) override;
    void CloudSaveService_SetMetaDataExtractor(std::shared_ptr<ICloudSaveMetaDataExtractor>) override;

    [[nodiscard]] std::string GetCloudSaveServiceName() const { return "DummyCloudSaveService"; }
    [[nodiscard]] std::shared_ptr<ServicesFoundation::IServiceMetaData> GetCloudSaveServiceMetaData() const;
    [[nodiscard]] bool CloudSaveService_IsInitialised() const { return true; }
    void CloudSaveService_Shutdown() const;
    void CloudSaveService_DownloadSave();
    [[nodiscard]] ECloudSaveServiceSetupStatus CloudSaveService_GetSetupStatus() const;
    [[nodiscard]] ECloudSaveServiceProcessingStatus CloudSaveService_GetProcessingStatus() const;
    void UnregisterCloudSaveServiceListener(ICloudSaveServiceListener* i_listener);

private:
    void DebugLog(std::string_view i_message) const;

    CloudSaveServiceNotifierHelper m_notifier{"DummyCloudSaveService"};
};

// The manager's fallback provider, found on or added to the manager's own object.
class DummyCloudSaveService final : public engine::Component, public DummyCloudSaveServiceBase
{
    ENGINE_COMPONENT(DummyCloudSaveService, "Brisko.Services.CloudSaving.DummyCloudSaveService")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published instance, or null.
    static DummyCloudSaveService* Get();

protected:
    void Awake() override;

private:
    engine::ServiceToken m_publication;
};
} // namespace Brisko::Services::CloudSaving
