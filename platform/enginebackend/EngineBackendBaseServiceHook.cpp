/*
 * Finds or adds one adapter component on the hook's own object and gives it out for adverts,
 * analytics and the native social platform. The settings take the same gate, so a service outside
 * these three gets null from both getters.
 */
#include "platform/enginebackend/EngineBackendBaseServiceHook.h"

#include "engine/object/GameObject.h"

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
using Services::ServicesFoundation::BriskoServiceIDConstants;

Services::ServicesFoundation::ServiceProviderID EngineBackendBaseServiceHook::GetProviderID(const BriskoServiceID&)
{
    // One id for every service asked about, while the adapter itself reports a separate id for its
    // advert and social parts.
    return EngineAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINE;
}

bool EngineBackendBaseServiceHook::DoesProviderOfferThisService(const BriskoServiceID& i_serviceID)
{
    return i_serviceID == BriskoServiceIDConstants::ADS || i_serviceID == BriskoServiceIDConstants::ANALYTICS ||
           i_serviceID == BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM;
}

EngineBackendBaseServiceHook::ServiceObjectRef
EngineBackendBaseServiceHook::GetProviderAdapterInstance(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    if (m_instance.Get() == nullptr)
    {
        // A component already on the object is used before a new one is added, so the object does
        // not end up with two adapters holding separate state.
        EngineBackendBase* adapter = gameObject().GetComponent<EngineBackendBase>();
        if (adapter == nullptr)
        {
            adapter = &gameObject().AddComponent<EngineBackendBase>();
        }
        m_instance = engine::ObjectRef<EngineBackendBase>(adapter);
    }
    return ServiceObjectRef::FromEngineObject(m_instance.Get());
}

EngineBackendBaseServiceHook::ServiceObjectRef
EngineBackendBaseServiceHook::GetProviderAdapterSettings(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    // The hook's own object, not a copy; the adapter makes its copy at its first Init.
    return Settings;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
