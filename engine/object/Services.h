#pragma once

#include "engine/object/Engine.h"
#include "engine/object/ServiceRegistry.h"

#include <type_traits>

namespace engine
{

// The current engine's service registry, for the static getters of the managers. Without a current engine
// nothing is published and every lookup answers null. Main thread only.

template <RegistryPublishable T>
ServiceToken Publish(std::type_identity_t<T>* i_pInstance)
{
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->services().Publish<T>(i_pInstance) : ServiceToken{};
}

template <class T>
T* Published()
{
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->services().Find<T>() : nullptr;
}

template <class T>
void Unpublish()
{
    if (Engine* engine = Engine::Current())
    {
        engine->services().Unpublish<T>();
    }
}

} // namespace engine
