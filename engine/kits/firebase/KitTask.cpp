/*
 * Finds the queue that task continuations are posted to; null makes them run where the task
 * finishes.
 */
#include "engine/kits/firebase/KitTask.h"

#include "engine/object/Engine.h"

namespace engine::kits::firebase::detail
{
MainThreadQueue* CurrentMainThreadQueue()
{
    Engine* current = Engine::Current();
    return current != nullptr ? &current->mainThreadQueue() : nullptr;
}
} // namespace engine::kits::firebase::detail
