#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"

#include <string>

namespace Brisko::Toolbox::Singletons
{
// Instance is the first active T in the loaded scenes, or a new scene object named after T
// carrying a new T.
template <typename T>
class SingletonSelfAddingBehaviour : public engine::Component
{
public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static T* Instance()
    {
        if (T* instance = engine::Published<T>())
        {
            return instance;
        }
        T* instance = engine::FindObjectOfType<T>();
        if (instance == nullptr)
        {
            engine::GameObject& object = engine::GameObject::Create(std::string(T::StaticTypeName()));
            instance = &object.AddComponent<T>();
        }
        static_cast<SingletonSelfAddingBehaviour*>(instance)->m_publication = engine::Publish<T>(instance);
        return instance;
    }

private:
    engine::ServiceToken m_publication;
};
} // namespace Brisko::Toolbox::Singletons
