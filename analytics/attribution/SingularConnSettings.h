#pragma once

#include "core/services/ServiceObjectRef.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
// The Singular adapter's settings, set on its hook in the scene. The API key and secret are not
// scene data: they come from the deployment (see SingularCredentials) and are never logged.
class SingularConnSettings : public Services::ServicesFoundation::ServiceObject
{
public:
    [[nodiscard]] const engine::Prefab& GetSingularPluginManagerTemplate() const
    {
        return m_singularPluginMangTemplate;
    }
    [[nodiscard]] engine::GameObject* GetParentObjForSingularInst() const { return m_parentObjForSingularInst.Get(); }
    [[nodiscard]] const std::string& GetSingularAPIKey() const { return m_sSingularAPIKey; }
    [[nodiscard]] const std::string& GetSingularAPISecret() const { return m_sSingularAPISecret; }
    [[nodiscard]] std::int64_t GetSessionTimeoutInSeconds() const { return m_iSessionTimeoutInSeconds; }
    [[nodiscard]] const std::optional<std::vector<std::string>>&
    GetStoredPrefKeysToSearchForCandiateCustomUserID() const
    {
        return m_searchAndUseOneOfTheseStoredPrefsAsACustomUserID;
    }
    [[nodiscard]] bool ShouldPeriodicallySearchAndSetCustomUserIDIfNotSet() const
    {
        return m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet;
    }
    [[nodiscard]] bool ShouldSendCustomEventOnSetCustomUserID() const { return m_bSendCustomEventOnSetCustomUserID; }
    [[nodiscard]] float GetInitDelayInSec() const { return m_fInitDelayInSeconds; }
    [[nodiscard]] bool AreDebugLogsEnabled() const { return m_bShowDebugLogs; }

    // Trims the key and the secret; a negative delay becomes 0.
    void TrimAllParams();

    // The kit's manager object template; it carries the kit's manager component.
    engine::Prefab m_singularPluginMangTemplate;
    engine::ObjectRef<engine::GameObject> m_parentObjForSingularInst;
    std::string m_sSingularAPIKey;
    std::string m_sSingularAPISecret;
    std::int64_t m_iSessionTimeoutInSeconds = 60;
    std::optional<std::vector<std::string>> m_searchAndUseOneOfTheseStoredPrefsAsACustomUserID;
    bool m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet = false;
    bool m_bSendCustomEventOnSetCustomUserID = false;
    float m_fInitDelayInSeconds = 0.0f;
    bool m_bShowDebugLogs = false;
};

class SingularAllPlatformSettings
{
public:
    // The same settings on every platform.
    [[nodiscard]] const std::shared_ptr<SingularConnSettings>& GetSettingsForCurrentPlatform() const
    {
        return m_singularConnectionSettings;
    }

    std::shared_ptr<SingularConnSettings> m_singularConnectionSettings = std::make_shared<SingularConnSettings>();
};

// The app's Singular credentials as the deployment provides them: the environment variables
// SKILLET_SINGULAR_API_KEY and SKILLET_SINGULAR_API_SECRET, else the members "SingularAPIKey" and
// "SingularAPISecret" of the JSON file "attribution_settings.json" in the data folder. Each value
// is looked up on its own; a missing one is empty. Neither is ever written to a log.
struct SingularCredentials
{
    static constexpr const char* kApiKeyVariable = "SKILLET_SINGULAR_API_KEY";
    static constexpr const char* kApiSecretVariable = "SKILLET_SINGULAR_API_SECRET";
    static constexpr const char* kSettingsFileName = "attribution_settings.json";

    static SingularCredentials Load();

    std::string m_sApiKey;
    std::string m_sApiSecret;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersSingular
