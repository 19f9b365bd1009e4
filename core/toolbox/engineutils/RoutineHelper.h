#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/routine/Routine.h"

namespace Brisko::Toolbox::EngineUtils
{
// Implemented by objects that start routines on behalf of others.
class IRoutineStarter
{
public:
    virtual ~IRoutineStarter() = default;
    virtual void StartThisRoutine(engine::Routine i_routine) = 0;
};

class RoutineHelper
{
public:
    // Starts the routine on the owner when the owner lives and its object is active itself and
    // in the hierarchy; otherwise logs why and drops the routine.
    static engine::RoutineHandle StartRoutine(const engine::ObjectRef<engine::Component>& i_owner,
                                              engine::Routine i_routine);
};
} // namespace Brisko::Toolbox::EngineUtils
