#pragma once

#include "analytics/firebase/FirebaseAnalyticsSettings.h"
#include "analytics/firebase/IFirebaseSubscriber.h"
#include "analytics/remoteconfig/IRemoteConfigSubscriber.h"
#include "analytics/service/IAnalyticsService.h"
#include "core/services/ServiceMetaData.h"
#include "core/toolbox/datastructures/OrderedMap.h"
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"
#include "engine/object/Services.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
{
// The analytics adapter for Firebase. It becomes ready when the Firebase start-up manager reports the kit
// available: then it turns collection on, fixes the user id (shared with the crash reporter), takes the
// list of blocked event names from remote configuration and sends what arrived early. Events and user
// properties handed in before that wait in bounded queues; a failed readiness drops the waiting events,
// and events are refused from then on.
class FirebaseBase final : public Services::ServicesFoundation::ServiceObject,
                           public Services::Analytics::IAnalyticsService,
                           public TavrikAdaptersFirebase::IFirebaseSubscriber,
                           public Services::RemoteConfig::IRemoteConfigSubscriber
{
public:
    static constexpr const char* kLogTag = "FirebaseBase";
    static constexpr const char* kServiceName = "FIREBASE_ANALYTICS";
    static constexpr const char* kRemoteConfigTag = "FIREBASE_ANALYTICS";
    static constexpr int kRemoteConfigVersion = 1;
    static constexpr const char* kBlacklistParameter = "blacklist";
    static constexpr const char* kDdsdkUserIDKey = "DDSDK_USER_ID";
    static constexpr const char* kFirebaseUserIDKey = "FIREBASE_USER_ID";
    static constexpr const char* kAnalyticsManagerUserIDKey = "TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID";
    static constexpr const char* kInvalidUserID = "Invalid UserId";
    // Events kept until the kit is ready and the remote blacklist is known; later ones are dropped.
    static constexpr std::size_t kMaxQueuedEvents = 200;
    // Names taken from one blacklist update.
    static constexpr std::size_t kMaxBlacklistNamesPerUpdate = 500;

    FirebaseBase() = default;
    FirebaseBase(const FirebaseBase&) = delete;
    FirebaseBase& operator=(const FirebaseBase&) = delete;
    ~FirebaseBase() override;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The adapter that ran Analytics_Init last (null once destroyed).
    static FirebaseBase* Instance() { return engine::Published<FirebaseBase>(); }
    // Nothing for an empty id or the current one; handed to the kit when ready.
    static void SetUserID(const std::string& i_userID);

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetAnalyticsServiceTypeID() const override;
    void Analytics_Init(const Services::ServicesFoundation::ServiceObjectRef& i_settings) override;
    void Analytics_Update() override;
    [[nodiscard]] std::string Analytics_GetUserID() override;
    bool Analytics_SendEvent(const std::string& i_name, Services::Analytics::AnalyticEvent* i_event) override;
    bool Analytics_SendTransactionEvent(
        const Services::Analytics::AnalyticsTransactionEvents::TransactionEvent& i_event) override;
    void Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value) override;
    void Analytics_Shutdown() override {}
    void Analytics_Upload() override {}

    void FirebaseSubscriber_Init() override;
    void OnFirebaseReady(TavrikAdaptersFirebase::DependencyStatus i_eStatus) override;
    void RemoteConfigSubscriber_Init() override;
    void OnRemoteConfigUpdated(Services::RemoteConfig::RemoteConfigStatus i_eStatus) override;

    [[nodiscard]] std::string GetAnalyticsServiceName() const { return kServiceName; }
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetAnalyticsServiceMetaData() const;
    [[nodiscard]] bool Analytics_IsInitialised() const { return m_bInitialisedServices; }

    [[nodiscard]] const std::vector<std::string>& GetBlacklistedEvents() const { return m_BlacklistedEvents; }
    [[nodiscard]] const std::string& GetAnalyticsInstanceID() const { return m_analyticsInstanceID; }
    [[nodiscard]] bool HasAnalyticsID() const { return m_bHasAnalyticsID; }
    [[nodiscard]] std::size_t GetQueuedEventCount() const { return m_eventQueue.size(); }
    [[nodiscard]] const std::shared_ptr<FirebaseAnalyticsConnectionSettings>& GetSettings() const { return m_settings; }

    // For tests: forget the shared user id.
    static void ResetUserIDForTests() { ms_userID.clear(); }

private:
    struct QueuedEvent
    {
        std::string m_sName;
        std::vector<engine::kits::firebase::Parameter> m_parameters;
    };

    [[nodiscard]] bool IsBlacklisted(const std::string& i_name) const;
    // The event's pushed entries as kit parameters, in order.
    static std::vector<engine::kits::firebase::Parameter> ToKitParameters(Services::Analytics::AnalyticEvent& i_event);
    void LogToKit(const std::string& i_name, const std::vector<engine::kits::firebase::Parameter>& i_parameters);
    void ChooseUserID();
    void FlushUserProperties();
    void FlushEvents();
    void TakeBlacklist();
    void OnInstanceID(const engine::kits::firebase::Task<std::string>& i_task);

    static inline std::string ms_userID;

    engine::ServiceToken m_publication;
    std::shared_ptr<FirebaseAnalyticsConnectionSettings> m_settings;
    std::string m_analyticsInstanceID;
    bool m_bHasAnalyticsID = false;
    bool m_bInitialisedServices = false;
    bool m_bInitCalled = false;
    bool m_bReadinessFailed = false;
    bool m_bInstanceIDRequestInFlight = false;
    bool m_bEventQueueOverflowLogged = false;
    // From readiness until the first remote-configuration answer: queued events wait for the blacklist.
    bool m_bAwaitingBlacklist = false;
    Toolbox::DataStructures::OrderedMap<std::string, std::string> m_userPropertiesQueue;
    std::vector<QueuedEvent> m_eventQueue;
    Services::RemoteConfig::RemoteConfigSubscription remoteConfigSubscriber;
    std::vector<std::string> m_BlacklistedEvents;
    // Answers of kit tasks check this, so that none reaches a destroyed adapter.
    std::shared_ptr<FirebaseBase*> m_alive = std::make_shared<FirebaseBase*>(this);
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
