#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"

namespace Brisko::Toolbox::Singletons
{
// T's Instance for the bases that publish the component from its own hooks: readable and writable, held
// in the current engine's registry, null once the published component is destroyed. A later one takes over.
template <typename T>
class PublishedSingleton : public engine::Component
{
public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static const engine::ObjectRef<T> Instance() { return engine::Published<T>(); }
    // Publishes i_pInstance (null clears Instance).
    static void SetInstance(T* i_pInstance)
    {
        if (i_pInstance == nullptr)
        {
            engine::Unpublish<T>();
            return;
        }
        static_cast<PublishedSingleton*>(i_pInstance)->m_publication = engine::Publish<T>(i_pInstance);
    }

private:
    engine::ServiceToken m_publication;
};
} // namespace Brisko::Toolbox::Singletons
