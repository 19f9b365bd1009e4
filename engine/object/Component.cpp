/*
 * Ties a component to its owner and to the current engine: names, transform and active state come
 * from the GameObject, while enable changes and coroutines go to the Engine. Without a current
 * engine the coroutine calls do nothing, and SetEnabled only stores the flag.
 */
#include "engine/object/Component.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Private/Log.h"

#include <string>

namespace engine
{

Component::~Component() = default;

Transform& Component::transform() const
{
    return m_pGameObject->transform();
}

const std::string& Component::name() const
{
    return m_pGameObject->name();
}

void Component::SetEnabled(bool i_bEnabled)
{
    if (m_frame.m_bEnabled == i_bEnabled)
    {
        return;
    }
    // Stored before the engine is told, so code run by the notification already reads the new
    // state.
    m_frame.m_bEnabled = i_bEnabled;
    if (Engine* engine = Engine::Current())
    {
        engine->OnEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const
{
    // The owner is tested because a fresh clone has none yet.
    return m_frame.m_bEnabled && m_pGameObject != nullptr && m_pGameObject->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine i_routine)
{
    Engine* engine = Engine::Current();
    if (engine == nullptr || !i_routine.IsValid())
    {
        return {};
    }
    if (m_pGameObject == nullptr || !m_pGameObject->activeInHierarchy() || m_bDead)
    {
        detail::LogWarning("Coroutine couldn't be started because the game object '" +
                           (m_pGameObject != nullptr ? m_pGameObject->name() : std::string()) + "' is inactive!");
        return {};
    }
    // Started under this component's handle, which is how StopAllCoroutines finds its routines
    // again.
    return engine->routines().Start(Handle(), std::move(i_routine));
}

void Component::StopCoroutine(RoutineHandle i_handle)
{
    if (Engine* engine = Engine::Current())
    {
        engine->routines().Stop(i_handle);
    }
}

void Component::StopAllCoroutines()
{
    if (Engine* engine = Engine::Current())
    {
        engine->routines().StopAllFor(Handle());
    }
}

} // namespace engine
