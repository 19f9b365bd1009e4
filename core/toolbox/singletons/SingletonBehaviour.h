#pragma once

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"

namespace Brisko::Toolbox::Singletons
{
// Created on demand: the first read of Instance finds or creates the scene object
// "__SingletonRoot" (kept across scene loads) and gets or adds T on it. After the app quits
// Instance answers null with a warning.
template <typename T>
class SingletonBehaviour : public engine::Component
{
public:
    static constexpr const char* m_rootName = "__SingletonRoot";
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static T* Instance()
    {
        if (T* instance = engine::Published<T>())
        {
            return instance;
        }
        if (Statics().m_applicationQuit)
        {
            Logging::BriskoLogger::LogWarning(
                "SingletonBehaviour", "Attempting to instantiate singleton after application quit. Returning null.");
            return nullptr;
        }

        engine::GameObject* root = engine::GameObject::Find(m_rootName);
        if (root == nullptr)
        {
            root = &engine::GameObject::Create(m_rootName);
            engine::DontDestroyOnLoad(*root);
        }
        Statics().m_root = root;

        T* instance = root->GetComponent<T>();
        if (instance == nullptr)
        {
            instance = &root->AddComponent<T>();
        }
        static_cast<SingletonBehaviour*>(instance)->m_publication = engine::Publish<T>(instance);
        return instance;
    }

    // The quit flag is shared by every T and never cleared (tests start a new run with it).
    static void ResetApplicationQuitFlag() { Statics().m_applicationQuit = false; }

protected:
    void OnApplicationQuit() override { Statics().m_applicationQuit = true; }

private:
    // Per closed type; behind a function so that T is complete when they are made. The instance itself is
    // published in the engine's registry.
    struct StaticState
    {
        engine::ObjectRef<engine::GameObject> m_root;
        bool m_applicationQuit = false;
    };
    static StaticState& Statics()
    {
        static StaticState s_state;
        return s_state;
    }

    engine::ServiceToken m_publication;
};
} // namespace Brisko::Toolbox::Singletons
