#pragma once

#include "core/toolbox/singletons/PublishedSingleton.h"

namespace Brisko::Toolbox::Singletons
{
// Publishes the component as T's Instance when it is created. Nothing clears Instance: a later
// component replaces it, and a destroyed one reads as null.
template <typename T>
class SingletonAwakeBehaviour : public PublishedSingleton<T>
{
protected:
    void Awake() override { PublishedSingleton<T>::SetInstance(dynamic_cast<T*>(this)); }
};
} // namespace Brisko::Toolbox::Singletons
