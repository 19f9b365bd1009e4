#include "engine/kits/attribution/AttributionKitObject.h"

namespace engine::kits::attribution
{
engine::ObjectRef<AttributionKitObject> AttributionKitObject::ms_instance;

void AttributionKitObject::InitializeSession()
{
    AttributionKit::Get()->Initialize(SessionConfig{m_sApiKey, m_sApiSecret, m_iSessionTimeoutSec});
}

void AttributionKitObject::Awake()
{
    if (!ms_instance)
    {
        SetInstance(this);
    }
}

void AttributionKitObject::Start()
{
    if (m_bInitializeOnCreation && ms_instance.Get() == this && !AttributionKit::Get()->IsInitialized())
    {
        InitializeSession();
    }
}
} // namespace engine::kits::attribution
