#pragma once

#include "analytics/firebase/IFirebaseSubscriber.h"
#include "analytics/remoteconfig/IRemoteConfigSubscriber.h"
#include "analytics/remoteconfig/RemoteConfigConnectionSettings.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::RemoteConfig
{
// Connects the app to remote configuration: subscribers register a tag, a version and their defaults;
// every parameter lives under the key "{SKU}_{tag}_{version}_{name}". Once the Firebase start-up
// manager reports the kit usable, the provider fetches and activates once per app start, sets three
// analytics user properties (game version and first-session figures) and tells every subscriber the
// outcome, each in isolation. Typed reads answer by subscription and parameter name.
class FirebaseRemoteConfigProvider : public engine::Component,
                                     public ServiceProviders::TavrikAdaptersFirebase::IFirebaseSubscriber
{
    ENGINE_COMPONENT(FirebaseRemoteConfigProvider, "Brisko.Services.RemoteConfig.FirebaseRemoteConfigProvider")

public:
    enum class FirebaseRemoteConfigStartupState
    {
        FSS_INIT = 0,
        FSS_INITIALIZING_REMOTECONFIG = 1,
        FSS_FETCHING_AD_ID = 2,
        FSS_FETCHING_SHORTCODE = 3,
        FSS_FETCHING_REMOTE_CONFIG = 4,
        FSS_SHORTCODE_ERROR = 5,
        FSS_DONE = 6,
    };

    static constexpr const char* kLogTag = "REMOTE_CONFIG";
    static constexpr const char* kFirstSessionKey = "FIREBASE_REMOTECONFIG_FIRST_SESSION";
    static constexpr const char* kLegacyFirstSessionKey = "DDSDK_FIRST_SESSION";
    static constexpr const char* kFirstSessionFormat = "yyyy-MM-dd HH:mm:ss.fff";
    static constexpr const char* kServerKey = "FirebaseServer";

    FirebaseRemoteConfigProvider() = default;
    FirebaseRemoteConfigProvider(const FirebaseRemoteConfigProvider&) = delete;
    FirebaseRemoteConfigProvider& operator=(const FirebaseRemoteConfigProvider&) = delete;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static FirebaseRemoteConfigProvider* Instance() { return engine::Published<FirebaseRemoteConfigProvider>(); }

    // False when refused: a tag already subscribed, or a default whose full key is already taken (the
    // defaults before it stay). After the first fetch the subscriber is told the status at once.
    bool RemoteConfigSubscribe(const RemoteConfigSubscription& i_subscription, const RemoteConfigDefaults& i_defaults);
    // The subscriber is told nothing more (call before it goes away).
    void RemoteConfigUnsubscribe(IRemoteConfigSubscriber* i_subscriber);

    [[nodiscard]] std::string ToParameter(IRemoteConfigSubscriber* i_subscriber, const std::string& i_tag,
                                          int i_version, const std::string& i_name) const;
    [[nodiscard]] std::string RemoteConfigPrefix(IRemoteConfigSubscriber* i_subscriber, const std::string& i_tag,
                                                 int i_version) const;
    // Before the first fetch: nothing, false and INT64_MAX.
    [[nodiscard]] std::optional<std::string> RemoteConfigFetchString(IRemoteConfigSubscriber* i_subscriber,
                                                                     const std::string& i_tag, int i_version,
                                                                     const std::string& i_name) const;
    [[nodiscard]] bool RemoteConfigFetchBool(IRemoteConfigSubscriber* i_subscriber, const std::string& i_tag,
                                             int i_version, const std::string& i_name) const;
    [[nodiscard]] std::int64_t RemoteConfigFetchLong(IRemoteConfigSubscriber* i_subscriber, const std::string& i_tag,
                                                     int i_version, const std::string& i_name) const;

    void FirebaseSubscriber_Init() override;
    void OnFirebaseReady(ServiceProviders::TavrikAdaptersFirebase::DependencyStatus i_eStatus) override;
    void GotoState(FirebaseRemoteConfigStartupState i_eState);

    [[nodiscard]] RemoteConfigStatus GetStatus() const { return m_status; }
    [[nodiscard]] bool IsInitialized() const { return isInitialized; }
    [[nodiscard]] FirebaseRemoteConfigStartupState GetStartupState() const { return firebaseRemoteConfigStartupState; }
    [[nodiscard]] const std::map<std::string, RemoteConfigValue>& GetDefaultConfig() const { return defaultConfig; }

    // The first session as stored, exactly in kFirstSessionFormat (UTC); nothing for another text.
    static std::optional<engine::DateTime> ParseFirstSession(const std::string& i_text);

    // Set on the scene.
    RemoteConfigConnectionSettings m_remoteConfigConnectionSettings;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FetchRemoteConfig();
    void PushDefaultsToKit();
    void SetPlayerTimestamps();
    void HandleFetchResult();
    void NotifySubscribers();
    void NotifySubscriber(const RemoteConfigSubscription& i_subscription);
    [[nodiscard]] engine::kits::firebase::ConfigValue KitValue(const std::string& i_tag, int i_version,
                                                               const std::string& i_name) const;

    engine::ServiceToken m_publication;

    RemoteConfigStatus m_status = RemoteConfigStatus::Uninitialised;
    bool isInitialized = false;
    std::vector<RemoteConfigSubscription> remoteConfigSubscribers;
    std::vector<std::string> listenerRootKeys;
    std::map<std::string, RemoteConfigValue> defaultConfig;
    std::vector<std::string> duplicateSubscriptions;
    std::string m_ErrorString = "Unknown";
    FirebaseRemoteConfigStartupState firebaseRemoteConfigStartupState = FirebaseRemoteConfigStartupState::FSS_INIT;
    double m_fetchStartRealtime = 0.0;
};

const engine::text::EnumTable<FirebaseRemoteConfigProvider::FirebaseRemoteConfigStartupState>&
    GetEnumTable(FirebaseRemoteConfigProvider::FirebaseRemoteConfigStartupState);
} // namespace Brisko::Services::RemoteConfig
