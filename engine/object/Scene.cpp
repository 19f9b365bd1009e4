/*
 * Answers scene queries by looking the handle up in the current engine on every call, so a Scene
 * carries nothing but its number. Without an engine, or when the engine does not find the handle,
 * the record is null and each query falls back to a neutral value.
 */
#include "engine/object/Scene.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace engine
{

namespace
{

const Engine::SceneRecord* Record(int i_handle)
{
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->FindScene(i_handle) : nullptr;
}

} // namespace

bool Scene::IsValid() const
{
    return Record(m_iHandle) != nullptr;
}

std::string Scene::name() const
{
    const auto* record = Record(m_iHandle);
    return record != nullptr ? record->m_sName : std::string();
}

std::string Scene::path() const
{
    const auto* record = Record(m_iHandle);
    return record != nullptr ? record->m_sPath : std::string();
}

int Scene::buildIndex() const
{
    const auto* record = Record(m_iHandle);
    return record != nullptr ? record->m_iBuildIndex : -1;
}

bool Scene::isLoaded() const
{
    const auto* record = Record(m_iHandle);
    return record != nullptr && record->m_bLoaded;
}

int Scene::rootCount() const
{
    const auto* record = Record(m_iHandle);
    return record != nullptr ? static_cast<int>(record->m_roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    const auto* record = Record(m_iHandle);
    // The caller gets a copy of the list, so roots added or removed later do not show in it.
    return record != nullptr ? record->m_roots : std::vector<GameObject*>{};
}

} // namespace engine
