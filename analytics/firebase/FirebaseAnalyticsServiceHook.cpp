/*
 * Answers service requests for analytics alone: each of the two getters first asks
 * DoesProviderOfferThisService and returns null for another id. GetProviderID ignores its
 * argument, so the provider name is the same whatever service is asked about.
 */
#include "analytics/firebase/FirebaseAnalyticsServiceHook.h"

namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
{
using Services::ServicesFoundation::BriskoServiceID;
using Services::ServicesFoundation::BriskoServiceIDConstants;
using Services::ServicesFoundation::ServiceObjectRef;
using Services::ServicesFoundation::ServiceProviderID;

ServiceProviderID FirebaseAnalyticsServiceHook::GetProviderID(const BriskoServiceID&)
{
    return FirebaseAnalyticsAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_FIREBASE_ANALYTICS;
}

bool FirebaseAnalyticsServiceHook::DoesProviderOfferThisService(const BriskoServiceID& i_serviceID)
{
    return i_serviceID == BriskoServiceIDConstants::ANALYTICS;
}

ServiceObjectRef FirebaseAnalyticsServiceHook::GetProviderAdapterInstance(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    // Later calls return the same object, so events queued in the adapter and its readiness flags
    // survive repeated requests. A second adapter would start with an empty queue and no
    // subscription.
    if (!m_adapter)
    {
        m_adapter = std::make_shared<FirebaseBase>();
    }
    return m_adapter;
}

ServiceObjectRef FirebaseAnalyticsServiceHook::GetProviderAdapterSettings(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    return Settings.GetSettingsForCurrentPlatform();
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
