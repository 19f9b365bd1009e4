/*
 * Starts a routine on another component after checking that the component can run it. A refused
 * start is reported through BriskoLogger and gives back an empty handle.
 */
#include "core/toolbox/engineutils/RoutineHelper.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"

#include <string>

namespace Brisko::Toolbox::EngineUtils
{
using Brisko::Toolbox::Logging::BriskoLogger;

engine::RoutineHandle RoutineHelper::StartRoutine(const engine::ObjectRef<engine::Component>& i_owner,
                                                  engine::Routine i_routine)
{
    constexpr const char* kTag = "RoutineHelper";
    engine::Component* owner = i_owner.Get();
    if (owner == nullptr)
    {
        BriskoLogger::LogError(kTag, "Starting routine on nil object");
        return {};
    }

    const engine::GameObject& object = owner->gameObject();
    if (object.activeSelf() && object.activeInHierarchy())
    {
        // The routine is moved only on this path, so the warning below can still read its name.
        return owner->StartCoroutine(std::move(i_routine));
    }

    BriskoLogger::LogWarningFmt(
        kTag, "Scene: {0} - SceneObject: {1} - Script: {2} - Could not start routine {3} on {4}.",
        engine::SceneManager::GetActiveScene().name(), object.name(), std::string(owner->FullTypeName()),
        std::string(i_routine.ToString()), std::string("object inactive in hierarchy"));
    // The same empty handle comes back for a dead owner and for an inactive one; only the log
    // tells them apart.
    return {};
}
} // namespace Brisko::Toolbox::EngineUtils
