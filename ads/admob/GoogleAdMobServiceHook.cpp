/*
 * Answers the service framework's questions about AdMob: which service is offered, and which
 * adapter and settings serve it. Both getters test the service first and give null for anything
 * but ads. The adapter is looked up lazily and remembered in an object reference for later
 * requests.
 */
#include "ads/admob/GoogleAdMobServiceHook.h"

#include "ads/admob/GoogleAdMobAdapterConstants.h"
#include "ads/admob/GoogleAdMobBase.h"
#include "engine/object/GameObject.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
using Services::ServicesFoundation::BriskoServiceIDConstants;

Services::ServicesFoundation::ServiceProviderID GoogleAdMobServiceHook::GetProviderID(const BriskoServiceID&)
{
    return GoogleAdMobAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_GOOGLE_ADMOB;
}

bool GoogleAdMobServiceHook::DoesProviderOfferThisService(const BriskoServiceID& i_serviceID)
{
    return i_serviceID == BriskoServiceIDConstants::ADS;
}

GoogleAdMobServiceHook::ServiceObjectRef
GoogleAdMobServiceHook::GetProviderAdapterInstance(const BriskoServiceID& i_serviceID)
{
    // Tested before the scene object is touched, so a request for another service cannot add an
    // adapter.
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    if (m_instance.Get() == nullptr)
    {
        // An adapter already on the object is reused, which avoids adding a second one beside it.
        GoogleAdMobBase* adapter = gameObject().GetComponent<GoogleAdMobBase>();
        if (adapter == nullptr)
        {
            adapter = &gameObject().AddComponent<GoogleAdMobBase>();
        }
        m_instance = engine::ObjectRef<GoogleAdMobBase>(adapter);
    }
    return ServiceObjectRef::FromEngineObject(m_instance.Get());
}

GoogleAdMobServiceHook::ServiceObjectRef
GoogleAdMobServiceHook::GetProviderAdapterSettings(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    return ServiceObjectRef(Settings);
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
