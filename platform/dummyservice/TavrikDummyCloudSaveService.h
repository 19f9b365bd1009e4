#pragma once

#include "core/services/ServiceMetaData.h"
#include "platform/cloudsaving/CloudSaveServiceNotifierHelper.h"
#include "platform/cloudsaving/ICloudSaveService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// Cloud saving when no provider is wanted: nobody is ever logged in and every login, upload,
// download and list fetch is reported to the listeners as failed, inside the call. Listeners
// registered before Init stay registered through it.
class TavrikDummyCloudSaveService final : public Services::CloudSaving::ICloudSaveService
{
public:
    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetCloudSaveServiceID() override;
    void CloudSaveService_Init(const Services::ServicesFoundation::ServiceObjectRef&) override;
    void CloudSaveService_Login() override;
    void CloudSaveService_Logout() override;
    void
    CloudSaveService_UploadSave(const std::shared_ptr<const Services::CloudSaving::CloudSaveData>& i_data) override;
    void CloudSaveService_DownloadSave(const Services::CloudSaving::CloudSaveMetaData&) override;
    void CloudSaveService_FetchMetaDataListForAllCloudSaves() override;
    [[nodiscard]] bool CloudSaveService_IsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_DeepCheckIsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_IsBusy() override;
    [[nodiscard]] std::optional<std::string> CloudSaveService_GetUsernameForLoggedInUser() override;
    void RegisterCloudSaveServiceListener(Services::CloudSaving::ICloudSaveServiceListener* i_listener) override;
    void CloudSaveService_SetMetaDataExtractor(
        std::shared_ptr<Services::CloudSaving::ICloudSaveMetaDataExtractor>) override;

    [[nodiscard]] std::string GetCloudSaveServiceName() const { return "DummyCloudSaveService"; }
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetCloudSaveServiceMetaData() const;
    [[nodiscard]] bool CloudSaveService_IsInitialised() const { return true; }
    void CloudSaveService_Shutdown() const;
    void CloudSaveService_DownloadSave();
    [[nodiscard]] Services::CloudSaving::ECloudSaveServiceSetupStatus CloudSaveService_GetSetupStatus() const;
    [[nodiscard]] Services::CloudSaving::ECloudSaveServiceProcessingStatus CloudSaveService_GetProcessingStatus() const;
    void UnregisterCloudSaveServiceListener(Services::CloudSaving::ICloudSaveServiceListener* i_listener);

private:
    void DebugLog(std::string_view i_message) const;

    // From construction, so that a registration before Init is kept.
    Services::CloudSaving::CloudSaveServiceNotifierHelper m_notifier{"DummyCloudSaveService"};
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
