#pragma once

#include "analytics/attribution/AppAttributionManagerSaveData.h"
#include "analytics/attribution/AppAttributionServiceAggregator.h"
#include "analytics/attribution/IAppAttributionService.h"
#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "core/storage/DeviceStorageTypes.h"
#include "core/storage/ISaverAndLoader.h"
#include "core/storage/SaveSchedule.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/time/DateTime.h"

#include <memory>
#include <optional>
#include <string>

namespace Brisko::Services::AppAttribution
{
// The install-attribution service: registers the adapters its hooks supply, initialises each at
// once with its hook's settings, forwards the frame update, suspend, resume and quit to them, and
// keeps a small saved record (first-launch time, attribution reported, milestones reported).
// Published on creation. The app's front end subclasses it.
//
// The record always exists: a fresh one until a load replaces it, so its queries answer even
// without a saver. A dirty record is saved in the next frame, on pause and at quit; a save that
// fails keeps it dirty and is retried with the save schedule's back-off on unscaled time.
class AppAttributionManager : public engine::Component,
                              public IAppAttributionServiceListener,
                              public Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(AppAttributionManager, "Brisko.Services.AppAttribution.AppAttributionManager")

public:
    static constexpr const char* kOwnerID = "AppAttributionManager";
    static constexpr const char* kSaveDataObjectID = "AppAttributionManagerSaveData";

    AppAttributionManager();
    AppAttributionManager(const AppAttributionManager&) = delete;
    AppAttributionManager& operator=(const AppAttributionManager&) = delete;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static AppAttributionManager* Get() { return engine::Published<AppAttributionManager>(); }

    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] std::string GetID() const override { return kOwnerID; }

    // Nothing while storage reads are banned, or when initialised and not a reload. The settings
    // are not used by this class.
    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings, bool i_bIsReload);
    [[nodiscard]] std::shared_ptr<ServicesFoundation::IServiceInitSettings> CreateDefaultInitSettings() const
    {
        return nullptr;
    }

    [[nodiscard]] virtual bool HasAppAttributionData() const { return m_attributionData != nullptr; }
    [[nodiscard]] virtual std::shared_ptr<AppAttributionData> GetFoundAppAttributionData() const
    {
        return m_attributionData;
    }
    // How an adapter hands found attribution over; a later call replaces the data.
    virtual void OnObtainedAppInstallAttributionData(std::shared_ptr<AppAttributionData> i_data);

    // The adapter filed under the id, or null (also before Init).
    [[nodiscard]] virtual IAppAttributionService*
    GetUnderlyingService(const ServicesFoundation::ServiceProviderID& i_id) const;
    // Every filed adapter in registration order; nothing before Init.
    [[nodiscard]] std::optional<AppAttributionServiceAggregator::ServiceList> GetAllUnderlyingServices() const;

    [[nodiscard]] bool HasRecordedFirstLaunchTimestamp() const { return m_saveData->HasRecordedFirstLaunchTimestamp(); }
    [[nodiscard]] engine::DateTime GetFirstLaunchTimestamp(bool& o_bSuccess) const
    {
        return m_saveData->GetFirstLaunchTimestamp(o_bSuccess);
    }
    [[nodiscard]] bool HasReportedAppAttribution() const { return m_saveData->HasReportedAppAttribution(); }
    [[nodiscard]] bool HasMarkedMilestone(const std::string& i_id) const
    {
        return m_saveData->HasReportedMilestone(i_id);
    }
    void SetFirstLaunchTimestamp(engine::DateTime i_utc);
    void MarkHasReportedAppAttribution();
    void MarkMilestoneAsReported(const std::string& i_id);

    virtual void SetDirty() { m_saveSchedule.MarkDirty(); }
    [[nodiscard]] bool IsDirty() const { return m_saveSchedule.IsDirty(); }
    [[nodiscard]] const Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }

    // The saver used from the next Init on (set on the scene or by the app before Init).
    void SetSaverAndLoader(std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> i_saver)
    {
        m_saverAndLoader = std::move(i_saver);
    }
    [[nodiscard]] Toolbox::SaverAndLoaderWrapper::ISaverAndLoader* GetInternalSaverAndLoader() const
    {
        return m_saverAndLoader.get();
    }
    [[nodiscard]] bool HasValidSaverAndLoader() const;
    // The failed assert and the error line, once per manager.
    void PanicDueToInvalidSaverAndLoader();

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList m_appAttributionServiceProviders;
    bool m_bInitialiseImmediatelyOnScriptStart = false;
    bool m_bUseDefaultSaverAndLoader = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;

    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList& io_hooks);
    [[nodiscard]] virtual std::shared_ptr<AppAttributionManagerSaveData> CreateNewSaveDataForManager() const;
    virtual std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> CreateSaverAndLoader();
    // Loads the record (a new one when missing or unreadable) and writes it back at once.
    virtual void LoadData();
    // Writes the record now; true only when it was written.
    virtual bool SaveData();
    virtual void SafetyChecks();

    [[nodiscard]] bool HasLoadedData() const { return m_bHasLoadedData; }

private:
    [[nodiscard]] Toolbox::DeviceStorage::ESaveOutcome WriteRecord();

    engine::ServiceToken m_publication;

    std::unique_ptr<AppAttributionServiceAggregator> m_appAttributionServiceAggregator;
    std::shared_ptr<AppAttributionManagerSaveData> m_saveData;
    std::shared_ptr<AppAttributionData> m_attributionData;
    bool m_bHasLoadedData = false;
    std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> m_saverAndLoader;
    bool m_bInitialised = false;
    bool m_bHasPanicked = false;
    Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{
        {.clock = Toolbox::DeviceStorage::ESaveClock::UnscaledTime, .bSaveOnPause = true, .bSaveOnQuit = true},
        [this] { return WriteRecord(); },
        this};
};
} // namespace Brisko::Services::AppAttribution
