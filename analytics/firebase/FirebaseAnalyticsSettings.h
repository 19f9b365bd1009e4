/*
 * Holds the provider id under which the Firebase adapter is known and the settings object passed
 * to its initialisation. The settings carry no options yet.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"

#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
{
struct FirebaseAnalyticsAdapterConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_ADAPTER_FIREBASE_ANALYTICS{
        "FirebaseAnalytics"};
};

class FirebaseAnalyticsConnectionSettings final : public Services::ServicesFoundation::ServiceObject
{
public:
    [[nodiscard]] std::string ToString() const
    {
        return "Firebase Analytics Connection Settings: No customization implemented";
    }
};

class FirebaseAnalyticsAllPlatformSettings
{
public:
    // There is no branch on the platform: the one m_settings object is returned everywhere. The
    // reference is to the member itself, so it must not outlive this object.
    [[nodiscard]] const std::shared_ptr<FirebaseAnalyticsConnectionSettings>& GetSettingsForCurrentPlatform() const
    {
        return m_settings;
    }

    // Set on the scene.
    std::shared_ptr<FirebaseAnalyticsConnectionSettings> m_settings =
        std::make_shared<FirebaseAnalyticsConnectionSettings>();
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
