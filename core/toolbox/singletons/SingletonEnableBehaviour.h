#pragma once

#include "core/toolbox/singletons/PublishedSingleton.h"

namespace Brisko::Toolbox::Singletons
{
// Publishes the component as T's Instance while enabled; disabling any of them clears Instance.
template <typename T>
class SingletonEnableBehaviour : public PublishedSingleton<T>
{
protected:
    void OnEnable() override { PublishedSingleton<T>::SetInstance(dynamic_cast<T*>(this)); }
    void OnDisable() override { PublishedSingleton<T>::SetInstance(nullptr); }
};
} // namespace Brisko::Toolbox::Singletons
