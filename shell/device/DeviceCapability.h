/*
 * Defines a device rating twice, with and without an undetermined state, and converts between the
 * two. Code that needs a definite rating converts first and gets High for an open one; the way
 * back is a plain cast.
 */
#pragma once

#include "engine/text/EnumTable.h"

namespace Quellmoor::Features::AutoPerformanceSetup
{

enum class DeviceCapability
{
    Undetermined = 0,
    Low = 1,
    Medium = 2,
    High = 3,
};
const engine::text::EnumTable<DeviceCapability>& GetEnumTable(DeviceCapability);

// The numbers must equal those of DeviceCapability, because the conversions cast them unchanged.
enum class DeterminedDeviceCapability
{
    Low = 1,
    Medium = 2,
    High = 3,
};
const engine::text::EnumTable<DeterminedDeviceCapability>& GetEnumTable(DeterminedDeviceCapability);

// An undetermined axis counts as High wherever a determined value is needed.
struct DeviceCapabilityUtilities
{
    static constexpr DeterminedDeviceCapability ms_undeterminedDeterminedEquivalent = DeterminedDeviceCapability::High;

    static constexpr DeterminedDeviceCapability DeviceCapabilityToDeterminedDeviceCapability(DeviceCapability i_value)
    {
        // Undetermined (0) has no counterpart and is replaced before the cast; Medium (2) simply
        // becomes Medium (2).
        return i_value == DeviceCapability::Undetermined ? ms_undeterminedDeterminedEquivalent
                                                         : static_cast<DeterminedDeviceCapability>(i_value);
    }
    static constexpr DeterminedDeviceCapability GetDeterminedDeviceCapability(DeviceCapability i_value)
    {
        return DeviceCapabilityToDeterminedDeviceCapability(i_value);
    }
    static constexpr DeviceCapability DeterminedDeviceCapabilityToDeviceCapability(DeterminedDeviceCapability i_value)
    {
        // Never gives Undetermined, so Undetermined converted there and back ends as High.
        return static_cast<DeviceCapability>(i_value);
    }
};

} // namespace Quellmoor::Features::AutoPerformanceSetup
