#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"

namespace Brisko::Toolbox::Singletons
{
// Publishes the component in Instance when it is created. Nothing clears Instance: a later
// component replaces it, and a destroyed one reads as null.
template <typename T>
class SingletonAwakeBehaviour : public engine::Component
{
public:
    // Readable and writable; a function so that T is complete when the reference is made.
    static engine::ObjectRef<T>& Instance()
    {
        static engine::ObjectRef<T> s_instance;
        return s_instance;
    }

protected:
    void Awake() override { Instance() = dynamic_cast<T*>(this); }
};
} // namespace Brisko::Toolbox::Singletons
