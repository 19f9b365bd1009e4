#pragma once

#include "analytics/service/AnalyticEvent.h"
#include "analytics/service/AnalyticsData.h"
#include "analytics/service/AnalyticsEventBuilder.h"
#include "analytics/service/AnalyticsServiceAggregator.h"
#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"
#include "analytics/service/MeasureSets.h"
#include "analytics/service/TransactionEvent.h"
#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"
#include "core/storage/SaveSchedule.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace Brisko::Services::Analytics
{
// The analytics service: registers the adapters of its hooks, builds every event handed in and sends it
// from a batched queue, keeps the analytics user id in the preferences and keeps the analytics record
// and the measure-set store (files only with a saver-and-loader). One per app, on the root object;
// published on creation.
//
// Pause and quit arrive after the components created later (the session events) have queued theirs;
// both hand every queued event to the adapters before asking them to upload or shut down.
class AnalyticsManager : public engine::Component
{
    ENGINE_COMPONENT(AnalyticsManager, "Brisko.Services.Analytics.AnalyticsManager")

public:
    static constexpr const char* ANALYTICS_MANAGER_SINGLETON_GOBJ_NAME = "Singleton AnalyticsManager";
    static constexpr float SAVE_TIMER_DEFAULT_TICK_IN_SECONDS = 60.0f;
    static constexpr const char* DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID =
        "TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID";
    static constexpr const char* kFirebaseUserIDKey = "FIREBASE_USER_ID";
    static constexpr const char* kDdsdkUserIDKey = "DDSDK_USER_ID";
    static constexpr const char* kOwnerID = "AnalyticsManager";
    static constexpr const char* kMeasureSetStoreObjectID = "MeasureSetStore";

    AnalyticsManager() = default;
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;
    ~AnalyticsManager() override;

    // A second manager stays inert (see m_bDuplicate).
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::FirstWins;

    // The published manager; else the first one in the loaded scenes; else a new object
    // "Singleton AnalyticsManager" with the component. Initialised first when it is not and its
    // InitialiseOnFirstGet is set.
    static AnalyticsManager* Get();
    // The published manager, else the first one in the loaded scenes; never creates one.
    static AnalyticsManager* FindExisting();
    // Shuts an initialised manager's adapters down and destroys it (and its object when it is the
    // singleton object).
    static void DestroyInstance();

    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] virtual std::string GetID() const { return kOwnerID; }
    virtual std::shared_ptr<ServicesFoundation::ServiceObject> CreateDefaultInitSettings() { return nullptr; }
    // Once; the settings are not used.
    virtual void Init(const std::shared_ptr<ServicesFoundation::ServiceObject>& i_settings);

    // Built now, listeners told, queued; dropped before Init.
    virtual void SendEvent(std::shared_ptr<AnalyticEvent> i_event);
    virtual void SendTransactionInfo(const AnalyticsTransactionEvents::TransactionEvent& i_event);
    virtual void SetUserProperty(const std::string& i_name, const std::string& i_value);
    // The queue's hand-over: to the adapters while initialised and the name is not blocked.
    virtual void DoSend(const std::shared_ptr<AnalyticEvent>& i_event);
    // Every queued event to the adapters now.
    virtual void Flush();
    void Upload();
    void ShutdownAllActiveServices();

    [[nodiscard]] virtual bool ShouldIncludeDefaultMeasureSetsInEvents() const
    {
        return m_bIncludeDefaultMeasureSetsInEvents;
    }
    [[nodiscard]] bool IsSendingAllowedForThisEvent(const std::string& i_name) const;
    void BlockSendingOfEventType(const std::string& i_name);
    void UnblockSendingOfEventType(const std::string& i_name);
    virtual void SetEventsNotToSend(std::optional<std::unordered_set<std::string>> i_names);

    virtual void Register_AnalyticEventBuildListener(const std::string& i_uid,
                                                     std::shared_ptr<IAnalyticEventBuildListener> i_listener);
    virtual void Unregister_AnalyticEventBuildListener(const std::string& i_uid);
    virtual void NotifyAll_AnalyticEventBuildListeners(AnalyticEvent& i_event);

    // The stored id, or nothing when absent or blank.
    [[nodiscard]] virtual std::optional<std::string> GetAnalyticsUserIDFromDefaultService() const;
    [[nodiscard]] std::optional<std::string>
    GetAnalyticsUserID(const ServicesFoundation::ServiceProviderID& i_id) const;
    [[nodiscard]] int GetTotalSessionCount() const;
    [[nodiscard]] engine::DateTime GetFirstDayPlayedUTC(bool& o_bSuccess) const;
    [[nodiscard]] AnalyticsStorage::AnalyticsData* GetGeneralAnalyticsData() const { return m_analyticsData.get(); }
    [[nodiscard]] AnalyticsMeasureSets::MeasureSetStore* GetMeasureSetStore() const { return m_measureSetStore.get(); }
    // The measure sets events share while the default sets are included (null before Init).
    [[nodiscard]] std::shared_ptr<AnalyticsMeasureSets::MeasureSet> GetSharedEventMetadata() const;
    [[nodiscard]] std::shared_ptr<AnalyticsMeasureSets::MeasureSet> GetSharedUniversalMeasureSet() const;
    [[nodiscard]] int GetQueuedEventCount() const { return m_eventBuilder ? m_eventBuilder->GetQueuedCount() : 0; }

    // The saver used from the next Init on (set on the scene or by the app before Init).
    void SetSaverAndLoader(std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> i_saverAndLoader)
    {
        m_saverAndLoader = std::move(i_saverAndLoader);
    }
    [[nodiscard]] bool HasValidSaverAndLoader() const;
    // False when the store could not be written (nothing to write counts as written).
    bool SaveMeasureSetStorageToLocalFile();
    [[nodiscard]] const Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }
    bool LoadMeasureSetStorageFromLocalFile();

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList m_analyticsServiceProviders;
    bool m_bInitialiseImmediatelyOnScriptStart = true;
    bool m_bInitialiseOnFirstGet = true;
    bool m_bUseDefaultSaverAndLoader = false;
    bool m_bIncludeDefaultMeasureSetsInEvents = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    virtual void ObtainAndStoreTheAnalyticsUserID();
    virtual std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> CreateSaverAndLoader();
    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList& io_hooks);

private:
    void AddForegroundStretchToTotalGameTime();
    bool SaveRecord();
    // The record and the measure-set store, written together.
    [[nodiscard]] Toolbox::DeviceStorage::ESaveOutcome WriteRecordAndStore();

    // Publishes this manager in place of one that is being destroyed.
    void TakePlace();

    engine::ServiceToken m_publication;

    std::unique_ptr<AnalyticsServiceAggregator> m_analyticsServiceAggregator;
    std::unique_ptr<AnalyticsEventBuilders::AnalyticsEventBuilder> m_eventBuilder;
    std::shared_ptr<AnalyticsStorage::AnalyticsData> m_analyticsData;
    std::shared_ptr<AnalyticsMeasureSets::MeasureSetStore> m_measureSetStore;
    double m_latestRegainInAppFocus_unixTimestamp = 0.0;
    bool m_bAppLostFocus = false;
    std::optional<std::unordered_set<std::string>> m_eventsNotToSend;
    std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> m_saverAndLoader;
    bool m_bInitialised = false;
    // Written every interval of unscaled time whether or not anything changed, on pause and at quit.
    Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{{.clock = Toolbox::DeviceStorage::ESaveClock::UnscaledTime,
                                                         .intervalSeconds = SAVE_TIMER_DEFAULT_TICK_IN_SECONDS,
                                                         .bSaveWhenClean = true,
                                                         .bSaveOnPause = true,
                                                         .bSaveOnQuit = true},
                                                        [this] { return WriteRecordAndStore(); }};
    // A second manager while another is published stays inert: one writer of the files, one count per
    // launch.
    bool m_bDuplicate = false;
};
} // namespace Brisko::Services::Analytics
