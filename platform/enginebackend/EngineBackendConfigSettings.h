/*
 * Defines the provider ids and the settings that travel from the hook to the adapter and on to its
 * social platform. The outer settings object holds the advert and social ones by shared pointer,
 * so a copy of it still refers to the same inner objects. All values are plain public members with
 * defaults, and the getters only read them.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"

#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
struct EngineAdapterConstants
{
    // The hook's id for every service, and the analytics adapter's id.
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_ADAPTER_ENGINE{"Engine"};
};

// The id the adapter gives for its advert part, distinct from the hook's "Engine".
struct EngineAdsAdapterConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_ADAPTER_ENGINEADS{
        "EngineAds"};
};

// Used by both the adapter and its inner platform, so listeners see the same id whether a result
// comes from before or after the social Init.
struct EngineSocialPlatformAdapterConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_ADAPTER_ENGINESOCIAL{
        "Engine.Social"};
};

// Both switches are off by default, so a project that sets nothing gets no login at boot.
class EngineSocialPlatformConfigSettings final : public Services::ServicesFoundation::ServiceObject
{
public:
    [[nodiscard]] bool ShouldThisInitImmediatelyOnAppBoot() const { return InitImmediatelyOnAppBoot; }
    [[nodiscard]] bool ShouldThisLogInImmediatelyOnAppBoot() const { return LogInImmediatelyOnAppBoot; }

    bool InitImmediatelyOnAppBoot = false;
    // Independent of the switch above: the platform reads it in its Init and again at app boot
    // start, and either can begin a login.
    bool LogInImmediatelyOnAppBoot = false;
};

// Nothing reads these: the engine has no advert network behind it.
class EngineAdsConfigSettings final : public Services::ServicesFoundation::ServiceObject
{
public:
    [[nodiscard]] const std::string& GetIOSEngineGameID() const { return IOSEngineGameID; }
    [[nodiscard]] const std::string& GetAndroidGooglePlayStoreEngineGameID() const
    {
        return AndroidGooglePlayStoreEngineGameID;
    }
    [[nodiscard]] bool GetUseEngineDefaultPlacements() const { return UseEngineDefaultPlacements; }
    [[nodiscard]] bool GetDebugMode() const { return DebugMode; }
    // Trims both ids; a blank one becomes empty.
    void SafetyChecks();

    // Held as entered until SafetyChecks is called; the getters do not trim.
    std::string IOSEngineGameID;
    std::string AndroidGooglePlayStoreEngineGameID;
    bool UseEngineDefaultPlacements = true;
    bool DebugMode = false;
};

// The hook's settings, shared by the three services.
class EngineBackendBaseConfigSettings final : public Services::ServicesFoundation::ServiceObject
{
public:
    [[nodiscard]] const std::shared_ptr<EngineAdsConfigSettings>& GetAdsSettings() const { return m_adsSettings; }
    [[nodiscard]] const std::shared_ptr<EngineSocialPlatformConfigSettings>& GetEngineSocialSettings() const
    {
        return m_engineSocialSettings;
    }

    // Both members start with default objects, so the getters give null only if someone assigns
    // null.
    std::shared_ptr<EngineAdsConfigSettings> m_adsSettings = std::make_shared<EngineAdsConfigSettings>();
    std::shared_ptr<EngineSocialPlatformConfigSettings> m_engineSocialSettings =
        std::make_shared<EngineSocialPlatformConfigSettings>();
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
