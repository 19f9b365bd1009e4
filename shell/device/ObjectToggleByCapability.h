/*
 * Lets a component change its targets according to how capable the device is. On enabling, the
 * base class combines its conditions into one yes or no, and TakeAction carries out m_ifMet or
 * m_ifNotMet through virtual methods. Derived classes supply what enabling and disabling mean:
 * scene objects are activated, components get their enabled flag set. Destroying is shared and
 * lives in the base. The classifier has to have finished before the enabling, since a condition
 * without one counts as not met.
 */
#pragma once

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Animator.h"
#include "shell/device/DeviceCapability.h"

#include <vector>

namespace Quellmoor::Features::AutoPerformanceSetup
{

// One test of a capability axis of the published classifier against a value.
class ObjectToggleByCapabilityCondition
{
public:
    static constexpr std::string_view kLogTag = "ObjectToggleByCapabilityCondition";

    enum class Target
    {
        GPU = 0,
        CPU = 1,
        VRAM = 2,
        RAM = 3,
    };
    // Reads as axis, operator, m_capability, where better means the higher value.
    enum class Operator
    {
        IsBetterThanOrExactly = 0,
        IsBetterThan = 1,
        IsWorseThanOrExactly = 2,
        IsWorseThan = 3,
        IsExactly = 4,
        IsExactlyNot = 5,
    };
    enum class Result
    {
        Fail = 0,
        Pass = 1,
    };

    // Left at its defaults, a condition asks for a GPU of at least High, which a still
    // Undetermined GPU axis also meets once the classifier has run.
    Target m_target = Target::GPU;
    Operator m_operator = Operator::IsBetterThanOrExactly;
    DeterminedDeviceCapability m_capability = DeterminedDeviceCapability::High;

    // Not met, with a warning, without a published or classified classifier.
    bool ConditionIsMet() const;
    // The axis value (Undetermined counts as High) against m_capability.
    bool ConditionIsMetByCapability(DeviceCapability i_axis) const;
};

// Enables, disables or destroys its targets each time it becomes enabled, by its conditions.
template <class T>
class ObjectToggleByCapabilityBase : public engine::Component
{
public:
    enum class ActionToTake
    {
        DoNothing = 0,
        Enable = 1,
        Disable = 2,
        Destroy = 3,
    };
    enum class Requirement
    {
        AllConditionsMustBeMet = 0,
        AtLeastOneConditionMustBeMet = 1,
    };

    std::vector<engine::ObjectRef<T>> m_targets;
    ActionToTake m_ifMet = ActionToTake::Enable;
    // With this default a failed test leaves the targets as they are; it does not undo an Enable
    // from an earlier pass.
    ActionToTake m_ifNotMet = ActionToTake::DoNothing;
    Requirement m_requirement = Requirement::AllConditionsMustBeMet;
    std::vector<ObjectToggleByCapabilityCondition> m_conditions;

    // The decision is made once per enabling; a classifier that finishes later has no effect until
    // this component is enabled again.
    void OnEnable() override { Process(); }

protected:
    virtual void Process() { TakeAction(ConditionsMet() ? m_ifMet : m_ifNotMet); }
    virtual void DisableTargets() = 0;
    virtual void EnableTargets() = 0;
    virtual void OnTargetsDestroyed() {}

    void TakeAction(ActionToTake i_action)
    {
        switch (i_action)
        {
        case ActionToTake::Enable:
            EnableTargets();
            break;
        case ActionToTake::Disable:
            DisableTargets();
            break;
        case ActionToTake::Destroy:
            DestroyTargets();
            break;
        case ActionToTake::DoNothing:
            break;
        }
    }

    void DestroyTargets()
    {
        for (const engine::ObjectRef<T>& target : m_targets)
        {
            if (T* live = target.Get())
            {
                engine::Destroy(live);
            }
        }
        // Called once after the loop, even when no target was still alive.
        OnTargetsDestroyed();
    }

private:
    // Stops at the first condition that settles the answer, so later ones are not evaluated and
    // log no warning.
    bool ConditionsMet() const
    {
        if (m_requirement == Requirement::AtLeastOneConditionMustBeMet)
        {
            for (const ObjectToggleByCapabilityCondition& condition : m_conditions)
            {
                if (condition.ConditionIsMet())
                {
                    return true;
                }
            }
            return false;
        }
        for (const ObjectToggleByCapabilityCondition& condition : m_conditions)
        {
            if (!condition.ConditionIsMet())
            {
                return false;
            }
        }
        // An empty list counts as not met here, as it does in the at-least-one branch, so a
        // component without conditions takes m_ifNotMet.
        return !m_conditions.empty();
    }
};

// Targets components with an enabled flag.
template <class T>
class ComponentToggleByCapabilityBase : public ObjectToggleByCapabilityBase<T>
{
protected:
    void DisableTargets() override
    {
        SetTargetsEnabled(false);
        // Runs after the loop over the targets, so an override does not see a half-switched list.
        OnTargetsDisabled();
    }
    void EnableTargets() override
    {
        SetTargetsEnabled(true);
        OnTargetsEnabled();
    }
    virtual void OnTargetsDisabled() {}
    virtual void OnTargetsEnabled() {}

private:
    void SetTargetsEnabled(bool i_bEnabled)
    {
        // The this-> is needed because m_targets sits in a base class that depends on T, where
        // plain name lookup does not search.
        for (const engine::ObjectRef<T>& target : this->m_targets)
        {
            if (T* live = target.Get())
            {
                live->SetEnabled(i_bEnabled);
            }
        }
    }
};

// Activates or deactivates scene objects.
class ObjectToggleByCapability : public ObjectToggleByCapabilityBase<engine::GameObject>
{
    ENGINE_COMPONENT(ObjectToggleByCapability, "Quellmoor.Features.AutoPerformanceSetup.ObjectToggleByCapability")

protected:
    void DisableTargets() override { SetTargetsActive(false); }
    void EnableTargets() override { SetTargetsActive(true); }

private:
    void SetTargetsActive(bool i_bActive);
};

class AnimatorToggleByCapability : public ComponentToggleByCapabilityBase<engine::Animator>
{
    ENGINE_COMPONENT(AnimatorToggleByCapability, "Quellmoor.Features.AutoPerformanceSetup.AnimatorToggleByCapability")
};

} // namespace Quellmoor::Features::AutoPerformanceSetup
