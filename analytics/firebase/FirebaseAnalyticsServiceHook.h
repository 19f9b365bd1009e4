/*
 * Declares the scene component that links the service framework to the Firebase adapter. The
 * framework asks which service is offered, then fetches the adapter and its settings separately.
 * Creating the adapter does not start it: its Analytics_Init must still be called with a settings
 * object.
 */
#pragma once

#include "analytics/firebase/FirebaseAnalyticsSettings.h"
#include "analytics/firebase/FirebaseBase.h"
#include "core/services/ServiceProviderHook.h"

#include <memory>

namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
{
// Hands the analytics manager its one Firebase adapter (made on the first request) and its settings.
class FirebaseAnalyticsServiceHook final : public Services::ServicesFoundation::ServiceProviderHook
{
    ENGINE_COMPONENT(FirebaseAnalyticsServiceHook,
                     "Brisko.ServiceProviders.TavrikAdaptersFirebaseAnalytics.FirebaseAnalyticsServiceHook")

public:
    FirebaseAnalyticsServiceHook() = default;
    // Copying is ruled out because a copy would share m_adapter and so hand out the same adapter
    // from two hooks.
    FirebaseAnalyticsServiceHook(const FirebaseAnalyticsServiceHook&) = delete;
    FirebaseAnalyticsServiceHook& operator=(const FirebaseAnalyticsServiceHook&) = delete;

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool
    DoesProviderOfferThisService(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterInstance(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterSettings(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool IsEditorOnly(const Services::ServicesFoundation::BriskoServiceID&) override { return false; }

    // Set on the scene.
    FirebaseAnalyticsAllPlatformSettings Settings;

private:
    // Empty until GetProviderAdapterInstance first runs for analytics. The hook keeps a share, so
    // the adapter lives at least as long as the hook.
    std::shared_ptr<FirebaseBase> m_adapter;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
