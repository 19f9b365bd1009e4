#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"

namespace Brisko::Toolbox::Singletons
{
// Publishes the component in Instance while enabled; disabling any of them clears Instance.
template <typename T>
class SingletonEnableBehaviour : public engine::Component
{
public:
    // Readable and writable; a function so that T is complete when the reference is made.
    static engine::ObjectRef<T>& Instance()
    {
        static engine::ObjectRef<T> s_instance;
        return s_instance;
    }

protected:
    void OnEnable() override { Instance() = dynamic_cast<T*>(this); }
    void OnDisable() override { Instance().Reset(); }
};
} // namespace Brisko::Toolbox::Singletons
