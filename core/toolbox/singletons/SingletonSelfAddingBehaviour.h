#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"

#include <string>

namespace Brisko::Toolbox::Singletons
{
// Instance is the first active T in the loaded scenes, or a new scene object named after T
// carrying a new T.
template <typename T>
class SingletonSelfAddingBehaviour : public engine::Component
{
public:
    static T* Instance()
    {
        if (T* instance = Stored().Get())
        {
            return instance;
        }
        T* instance = engine::FindObjectOfType<T>();
        if (instance == nullptr)
        {
            engine::GameObject& object = engine::GameObject::Create(std::string(T::StaticTypeName()));
            instance = &object.AddComponent<T>();
        }
        Stored() = instance;
        return instance;
    }

private:
    static engine::ObjectRef<T>& Stored()
    {
        static engine::ObjectRef<T> ms_instance;
        return ms_instance;
    }
};
} // namespace Brisko::Toolbox::Singletons
