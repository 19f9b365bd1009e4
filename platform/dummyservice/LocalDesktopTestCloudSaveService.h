#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceMetaData.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/cloudsaving/CloudSaveServiceNotifierHelper.h"
#include "platform/cloudsaving/ICloudSaveService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::ServiceProviders::TavrikDummyService::EngineEditorCloudSaving
{
struct LocalDesktopTestCloudSaveServiceConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID
        PROVIDER_ID_TAVRIK_ENGINEEDITOR_LOCAL_DESKTOP_TEST_CLOUDSAVE_SERVICE{"LocalDesktopTestCloudSaveService"};
};

// A cloud-save provider for trying the manager in the editor: one save kept in a folder as
// "TestSave.dat" (its bytes) and "TestSaveMetaData.dat" (its metadata); every login succeeds
// and the user is always "Tester". Everything is reported inside the call.
class LocalDesktopTestCloudSaveService final : public engine::Component, public Services::CloudSaving::ICloudSaveService
{
    ENGINE_COMPONENT(
        LocalDesktopTestCloudSaveService,
        "Brisko.ServiceProviders.TavrikDummyService.EngineEditorCloudSaving.LocalDesktopTestCloudSaveService")

public:
    static constexpr const char* kSaveFileName = "TestSave.dat";
    static constexpr const char* kMetaDataFileName = "TestSaveMetaData.dat";
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // Set on the scene: the folder of the test files; blank means the desktop's "CloudDir".
    // Init stores the folder it uses.
    std::string DesktopCloudDirFullPath;

    // The published instance, or null.
    static LocalDesktopTestCloudSaveService* Get();
    // $XDG_DESKTOP_DIR, else the home folder's "Desktop".
    [[nodiscard]] static std::string GetDesktopFolder();

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetCloudSaveServiceID() override;
    void CloudSaveService_Init(const Services::ServicesFoundation::ServiceObjectRef&) override;
    void CloudSaveService_Login() override;
    void CloudSaveService_Logout() override;
    // Success only when both files were written.
    void
    CloudSaveService_UploadSave(const std::shared_ptr<const Services::CloudSaving::CloudSaveData>& i_data) override;
    void CloudSaveService_DownloadSave(const Services::CloudSaving::CloudSaveMetaData& i_meta) override;
    void CloudSaveService_FetchMetaDataListForAllCloudSaves() override;
    [[nodiscard]] bool CloudSaveService_IsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_DeepCheckIsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_IsBusy() override;
    [[nodiscard]] std::optional<std::string> CloudSaveService_GetUsernameForLoggedInUser() override;
    void RegisterCloudSaveServiceListener(Services::CloudSaving::ICloudSaveServiceListener* i_listener) override;
    void CloudSaveService_SetMetaDataExtractor(
        std::shared_ptr<Services::CloudSaving::ICloudSaveMetaDataExtractor>) override;

    [[nodiscard]] std::string GetCloudSaveServiceName() const { return "LocalDesktopTestCloudSaveService"; }
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetCloudSaveServiceMetaData() const;
    [[nodiscard]] bool CloudSaveService_IsInitialised() const { return true; }
    void CloudSaveService_Shutdown() const;
    // Without metadata: the error line and no report.
    void CloudSaveService_DownloadSave();
    [[nodiscard]] Services::CloudSaving::ECloudSaveServiceSetupStatus CloudSaveService_GetSetupStatus() const;
    [[nodiscard]] Services::CloudSaving::ECloudSaveServiceProcessingStatus CloudSaveService_GetProcessingStatus() const;
    void UnregisterCloudSaveServiceListener(Services::CloudSaving::ICloudSaveServiceListener* i_listener);

    [[nodiscard]] const std::string& GetSaveFileFullPath() const { return m_saveFileFullPath; }
    [[nodiscard]] const std::string& GetSaveMetaDataFileFullPath() const { return m_saveMetaDataFileFullPath; }

protected:
    void Awake() override;

private:
    [[nodiscard]] bool WriteBothFiles(const Services::CloudSaving::CloudSaveData& i_data) const;
    void DebugLog(std::string_view i_message) const;

    engine::ServiceToken m_publication;
    bool m_bIsLoggedIn = false;
    std::string m_saveFileFullPath;
    std::string m_saveMetaDataFileFullPath;
    // From construction, so that a registration before Init is kept.
    Services::CloudSaving::CloudSaveServiceNotifierHelper m_notifier{"LocalDesktopTestCloudSaveService"};
    std::string m_loggedInUsername = "Tester";
};
} // namespace Brisko::ServiceProviders::TavrikDummyService::EngineEditorCloudSaving
