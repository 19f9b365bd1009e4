#pragma once

#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"
#include "core/storage/DeviceStorageTypes.h"
#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "core/toolbox/timeutils/GenericTimer.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/cloudsaving/CloudSaveAutoUploader.h"
#include "platform/cloudsaving/CloudSaveManagerSavedData.h"
#include "platform/cloudsaving/CloudSavingServiceAggregator.h"
#include "platform/cloudsaving/ICloudSaveManagerParts.h"
#include "platform/cloudsaving/ICloudSaveService.h"
#include "platform/services/PlatformManagerStorage.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Brisko::Services::CloudSaving
{
// Keeps the local game state and the provider's cloud copies in step, one operation at a time:
// a save or load is scheduled, bans every storage operation at the gate, waits 1 s of real
// time, fetches the list of cloud saves, lets the conflict resolver choose, then uploads the
// local state or downloads and applies the chosen copy. Each step waiting on the provider or
// the resolver fails after StepTimeoutSeconds and lifts the ban. A product derives it and
// supplies the game-specific parts through the factories, places it and calls Init.
class CloudSaveManager : public engine::Component,
                         public ICloudSaveServiceListener,
                         public Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(CloudSaveManager, "Brisko.Services.CloudSaving.CloudSaveManager")

public:
    static constexpr const char* kManagerID = "CloudSaveManager";
    static constexpr const char* DEVICESTORAGE_REASON_SAVETOCLOUD = "CLOUDSAVE_SAVE_TO_CLOUD";
    static constexpr const char* DEVICESTORAGE_REASON_LOADFROMCLOUD = "CLOUDSAVE_LOAD_FROM_CLOUD";
    static constexpr float kSchedulerDelaySeconds = 1.0f;
    // A service-reported upload time is taken this much later.
    static constexpr double kServiceTimestampMarginSeconds = 2.0;

    CloudSaveManager();

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList CloudSaveServiceProviders;
    bool UseDefaultManagerSettingsSaverAndLoader = true;
    // Real seconds a step may wait for the provider or the resolver before it fails.
    float StepTimeoutSeconds = 60.0f;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static CloudSaveManager* Get();
    // An initialised manager with a real provider (not the fallback nor the no-service one).
    static bool IsFeatureSupported();

    // Once, or again with i_bReload; the settings are not used.
    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings, bool i_bReload);

    [[nodiscard]] virtual bool IsManagerInitialised() const { return m_bInitialised; }
    [[nodiscard]] virtual bool IsLoggedIn() const;
    [[nodiscard]] virtual bool DeepCheckIsLoggedIn() const;
    // An operation scheduled or under way, or the provider busy.
    [[nodiscard]] virtual bool IsBusy() const;
    // A provider is set.
    [[nodiscard]] virtual bool IsValid() const { return GetUnderlyingService() != nullptr; }

    // Each starts work only when the manager is initialised, has a provider and is not busy;
    // the results come through the manager listeners.
    virtual void Login();
    virtual void Logout();
    // Logs out without recording an operation.
    virtual void Shutdown();
    virtual void SaveToCloudIfNewer();
    virtual void LoadFromCloudIfStale();
    virtual void FetchMetaDataListForAllCloudSaves();
    void QueryFreshnessOfLocalGameState();

    // The provider's user name when logged in.
    [[nodiscard]] std::optional<std::string> GetLoggedInUsername() const;
    [[nodiscard]] ICloudSaveService* GetUnderlyingService() const { return m_service.As<ICloudSaveService>(); }
    [[nodiscard]] ICloudSaveIDSwapDetector* GetCloudSaveIDSwapDetector() const { return m_idSwapDetector.get(); }
    [[nodiscard]] const std::optional<CloudSaveMetaData>& GetLatestDownloadedAndAppliedMetaData() const
    {
        return m_latestDownloadedAndAppliedCloudSaveMetaData;
    }
    [[nodiscard]] std::string GetCurrentOpTypeAsString() const { return std::string(ToString(m_eCurrentOpType)); }
    [[nodiscard]] std::string GetScheduledOpTypeAsString() const { return std::string(ToString(m_eScheduledOpType)); }
    [[nodiscard]] virtual std::set<std::string> GetIDsForAllSubordinates() const;
    [[nodiscard]] std::string GetID() const override { return kManagerID; }
    [[nodiscard]] std::string GetID() override { return kManagerID; }

    // Questions on the saved record.
    [[nodiscard]] bool IsLocalSaveData_AssociatedWithCloudData() const;
    [[nodiscard]] bool DoesLocalSaveData_HaveValidCloudUser() const { return m_mangPersistentData.HasValidUsername(); }
    [[nodiscard]] bool DoesLocalSaveData_HaveCloudSaveUploadTimestamp() const
    {
        return m_mangPersistentData.HasLatestCloudSaveUploadTimestamp();
    }
    [[nodiscard]] bool DoesLocalSaveData_UseThisCloudUser(const std::string& i_name) const;
    [[nodiscard]] std::optional<std::string> GetCloudUserName_FromLocalSaveData() const;
    [[nodiscard]] engine::DateTime GetLastCloudSaveUploadTimestamp_FromLocalSaveData() const
    {
        return m_mangPersistentData.GetLatestCloudSaveUploadTimestampUTC();
    }
    // Back to the defaults, without marking the record dirty.
    void InvalidateLocalCloudSaveInfo() { m_mangPersistentData.InvalidateAll(); }

    // Null is ignored; a listener with a registered id replaces it.
    void RegisterListener(ICloudSaveManagerListener* i_listener);
    void UnregisterListener(ICloudSaveManagerListener* i_listener);

    // A saver supplied by the product; it takes precedence over the default.
    void SetSaverAndLoader(Platform::PlatformManagerStorage::SaverPtr i_saver)
    {
        m_storage.SetSaverAndLoader(std::move(i_saver));
    }

    // Provider reports.
    void OnCloudSavePlatformLogIn(bool i_bSuccess) override;
    void OnCloudSavePlatformLogOut(bool i_bSuccess) override;
    void OnCloudSaveUploaded(const CloudSavingOpResult& i_result) override;
    void OnCloudSaveDownloaded(const CloudSavingOpResult& i_result) override;
    void OnObtainedMetaDataListForAllCloudSaves(const std::vector<CloudSaveMetaData>& i_list, bool i_bSuccess) override;
    virtual void OnCloudSaveAppliedLocally(const CloudSavingOpResult& i_result);

protected:
    // The game-specific parts; the auto uploader, auto downloader and swap detector may be null.
    virtual std::shared_ptr<ICloudSaveDataPrepper> CreateCloudSaveDataPrepper() = 0;
    virtual std::shared_ptr<ICloudSaveMetaDataBuilder> CreateMetaDataBuilder() = 0;
    virtual std::shared_ptr<ICloudSaveConflictResolver> CreateConflictResolver() = 0;
    virtual std::shared_ptr<ICloudSaveMetaDataExtractor> CreateMetaDataExtractor() = 0;
    virtual std::shared_ptr<CloudSaveAutoUploader> CreateAutoUploader() = 0;
    virtual std::shared_ptr<ICloudSaveAutoDownloader> CreateAutoDownloader() = 0;
    virtual std::shared_ptr<ICloudSaveIDSwapDetector> CreateIDSwapDetector() = 0;

    virtual void DoAwake();
    virtual void DoStart() {}
    virtual void DoUpdate();
    virtual void DoOnApplicationPause(bool i_bPaused);

    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);
    virtual const Platform::PlatformManagerStorage::SaverPtr& CreateSaverAndLoader();
    virtual void LoadPersistentData();
    void SetMangAsDirty() { m_bPersistentDataIsDirty = true; }
    // True when the record was written; the dirty flag is cleared only then.
    virtual bool SavePersistentData();
    [[nodiscard]] static std::string GetCloudSavingFeaturePersistentDataFolderPath();
    [[nodiscard]] static std::string GetCloudSavingTempFolderPath();
    virtual void DoScheduledAction();
    virtual void DoScheduledSaveToCloud();
    virtual void DoScheduledLoadFromCloud();
    virtual void DownloadAndApplyFromCloud(const CloudSaveMetaData& i_meta);

    [[nodiscard]] ILocalCloudSaveMetaDataMarker* GetLocalCloudSaveMetaDataMarker() const
    {
        return m_localCloudSaveMetaDataMarker.get();
    }
    [[nodiscard]] CloudSaveAutoUploader* GetAutoUploaderIfAvailable() const { return m_autoUploader.get(); }

    void Awake() final { DoAwake(); }
    void Start() final { DoStart(); }
    void Update() final { DoUpdate(); }
    void OnApplicationPause(bool i_bPaused) final { DoOnApplicationPause(i_bPaused); }
    void OnDestroy() override;

private:
    // What the operation under way waits for; the step's timeout runs while it waits.
    enum class EAwaitedReply
    {
        None,
        LoginReport,
        LogoutReport,
        MetaDataList,
        ResolverChoice,
        UploadReport,
        DownloadReport,
    };

    [[nodiscard]] bool IsReadyForWork() const;
    void StartSimpleOperation(ECloudSaveManagerOpType i_eOpType, EAwaitedReply i_eReply);
    void ScheduleSaveOrLoad(ECloudSaveManagerOpType i_eOpType, const char* i_reason);
    void AwaitReply(EAwaitedReply i_eReply);
    // Calls the provider; without one the operation fails and the manager becomes available.
    template <typename Call>
    void CallService(Call&& i_call);
    // True, and the wait ended, when the reply is the one awaited.
    bool TakeReply(EAwaitedReply i_eReply);
    void FailStepAfterTimeout();
    void FindBestCloudMetaDataFromThisListAndLocal(const std::vector<CloudSaveMetaData>& i_list);
    void OnReturnedFromFindBestCloudMetaDataFromThisListAndLocal(const CloudSaveMetaData* i_chosen);
    void DoUploadOfLocalGameState();
    // i_bStateIsInSync: the local state now matches the cloud, so its upload time may move on.
    void OnLocalGameSaveDataTouched(bool i_bStateIsInSync);
    void MarkAsAvailable();
    void ClearTemporaryDirs();
    void NotifyCurrentOperationFailed();

    void NotifyListeners(ECloudSaveManagerOpType i_eOpType, bool i_bSuccess);
    void NotifyListeners_MetaDataList(const std::vector<CloudSaveMetaData>* i_list);
    void NotifyListeners_Freshness(EGameStateFreshness i_eFreshness);
    template <typename Notify>
    void ForEachListener(Notify&& i_notify);
    void DebugLog(std::string_view i_message) const;

    engine::ServiceToken m_publication;
    std::unique_ptr<CloudSavingServiceAggregator> m_cloudSavingServiceAggregator;
    ServicesFoundation::ServiceObjectRef m_service;
    std::shared_ptr<ICloudSaveDataPrepper> m_cloudSaveDataPrepper;
    std::shared_ptr<ICloudSaveMetaDataBuilder> m_metaDataBuilder;
    std::shared_ptr<ICloudSaveConflictResolver> m_conflictResolver;
    std::shared_ptr<ICloudSaveMetaDataExtractor> m_metaDataExtractor;
    std::shared_ptr<CloudSaveAutoUploader> m_autoUploader;
    std::shared_ptr<ICloudSaveAutoDownloader> m_autoDownloader;
    std::shared_ptr<ICloudSaveIDSwapDetector> m_idSwapDetector;
    std::unique_ptr<ILocalCloudSaveMetaDataMarker> m_localCloudSaveMetaDataMarker;
    // Always present: the defaults until a record is loaded.
    CloudSaveManagerSavedData m_mangPersistentData;
    ECloudSaveManagerOpType m_eScheduledOpType = ECloudSaveManagerOpType::Unknown;
    ECloudSaveManagerOpType m_eCurrentOpType = ECloudSaveManagerOpType::Unknown;
    bool m_bUploadLocalIfBetterAfterMetaDataListObtained = false;
    bool m_bDownloadBestAfterMetaDataListObtained = false;
    bool m_bApplySaveAfterDownload = false;
    std::optional<Toolbox::TimeUtils::GenericTimer> m_schedulerDelayTimer;
    bool m_bPersistentDataIsDirty = false;
    bool m_bInitialised = false;
    std::optional<CloudSaveMetaData> m_latestDownloadedAndAppliedCloudSaveMetaData;
    // The last-modified time of the upload under way; the record takes it once it succeeded.
    engine::DateTime m_pendingUploadTimestamp;
    Platform::PlatformManagerStorage m_storage;
    bool m_bReportedMissingSaver = false;
    Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<ICloudSaveManagerListener> m_listenerStore;

    EAwaitedReply m_eAwaitedReply = EAwaitedReply::None;
    float m_awaitedSeconds = 0.0f;
    // Moves on with every operation's end and every resolver request, so late answers are
    // recognised.
    unsigned m_operationSerial = 0;
    unsigned m_resolverRequestSerial = 0;
};
} // namespace Brisko::Services::CloudSaving
