#include "platform/enginebackend/EngineBackendBaseServiceHook.h"

#include "engine/object/GameObject.h"

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
using Services::ServicesFoundation::BriskoServiceIDConstants;

Services::ServicesFoundation::ServiceProviderID EngineBackendBaseServiceHook::GetProviderID(const BriskoServiceID&)
{
    return EngineAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINE;
}

// Only analytics for now: the adapter does not yet answer the advert or social interfaces.
bool EngineBackendBaseServiceHook::DoesProviderOfferThisService(const BriskoServiceID& i_serviceID)
{
    return i_serviceID == BriskoServiceIDConstants::ANALYTICS;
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
    return Settings;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
