/*
 * Makes a component the kit's one instance at Awake and, at Start, opens the session with the
 * values it holds.
 */
#include "engine/kits/attribution/AttributionKitObject.h"

namespace engine::kits::attribution
{
void AttributionKitObject::SetInstance(AttributionKitObject* i_instance)
{
    // Under FirstWins an earlier publication would keep its place, so it is withdrawn first.
    engine::Unpublish<AttributionKitObject>();
    if (i_instance != nullptr)
    {
        i_instance->m_publication = engine::Publish<AttributionKitObject>(i_instance);
    }
}

void AttributionKitObject::InitializeSession()
{
    AttributionKit::Get()->Initialize(SessionConfig{m_sApiKey, m_sApiSecret, m_iSessionTimeoutSec});
}

void AttributionKitObject::Awake()
{
    m_publication = engine::Publish<AttributionKitObject>(this);
}

void AttributionKitObject::Start()
{
    // A later component holds no publication, so it does not start the session.
    if (m_bInitializeOnCreation && m_publication.IsPublished() && !AttributionKit::Get()->IsInitialized())
    {
        InitializeSession();
    }
}
} // namespace engine::kits::attribution
