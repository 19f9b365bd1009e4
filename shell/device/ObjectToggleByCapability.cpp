/*
 * Evaluates capability conditions and switches scene objects on or off. A condition fetches the
 * published classifier, picks the axis named by m_target and compares it with m_capability as
 * integers. Without a classifier that has finished classifying, the condition fails whatever its
 * operator, IsExactlyNot included.
 */
#include "shell/device/ObjectToggleByCapability.h"

#include "shell/device/DeviceCapabilityManagerBase.h"

namespace Quellmoor::Features::AutoPerformanceSetup
{

bool ObjectToggleByCapabilityCondition::ConditionIsMet() const
{
    using Brisko::Toolbox::Logging::BriskoLogger;
    const DeviceCapabilityManagerBase* classifier = DeviceCapabilityManagerBase::DeterminedByInstance();
    if (classifier == nullptr)
    {
        BriskoLogger::LogWarning(kLogTag, "Unable to determine condition as no capability manager could be found");
        return false;
    }
    if (!classifier->CapabilitiesDetermined())
    {
        BriskoLogger::LogWarning(
            kLogTag, "Unable to determine condition as the capability manager has not yet determined capabilities");
        return false;
    }
    switch (m_target)
    {
    case Target::GPU:
        return ConditionIsMetByCapability(classifier->GPUCapability());
    case Target::CPU:
        return ConditionIsMetByCapability(classifier->CPUCapability());
    case Target::VRAM:
        return ConditionIsMetByCapability(classifier->VRAMCapability());
    case Target::RAM:
        return ConditionIsMetByCapability(classifier->RAMCapability());
    }
    // Reached only when m_target holds a number outside the enum; such a condition is not met.
    return false;
}

bool ObjectToggleByCapabilityCondition::ConditionIsMetByCapability(DeviceCapability i_axis) const
{
    // The integer comparison relies on DeterminedDeviceCapability being numbered from worst to
    // best: with wanted at Medium, an axis of High passes IsBetterThan and fails
    // IsWorseThanOrExactly.
    const int axis = static_cast<int>(DeviceCapabilityUtilities::GetDeterminedDeviceCapability(i_axis));
    const int wanted = static_cast<int>(m_capability);
    switch (m_operator)
    {
    case Operator::IsBetterThanOrExactly:
        return axis >= wanted;
    case Operator::IsBetterThan:
        return axis > wanted;
    case Operator::IsWorseThanOrExactly:
        return axis <= wanted;
    case Operator::IsWorseThan:
        return axis < wanted;
    case Operator::IsExactly:
        return axis == wanted;
    case Operator::IsExactlyNot:
        return axis != wanted;
    }
    return false;
}

void ObjectToggleByCapability::SetTargetsActive(bool i_bActive)
{
    for (const engine::ObjectRef<engine::GameObject>& target : m_targets)
    {
        // A target that no longer resolves is skipped, and the rest are still switched.
        if (engine::GameObject* live = target.Get())
        {
            live->SetActive(i_bActive);
        }
    }
}

} // namespace Quellmoor::Features::AutoPerformanceSetup
