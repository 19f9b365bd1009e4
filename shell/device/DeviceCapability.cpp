/*
 * Pairs the values of both capability enums with their text names. The unnamed parameter only
 * selects the overload by its type; its value is ignored. Each table is a function static, built
 * on the first call, so the returned reference stays valid afterwards.
 */
#include "shell/device/DeviceCapability.h"

namespace Quellmoor::Features::AutoPerformanceSetup
{

const engine::text::EnumTable<DeviceCapability>& GetEnumTable(DeviceCapability)
{
    static const engine::text::EnumTable<DeviceCapability> s_table = {
        {"Undetermined", DeviceCapability::Undetermined},
        {"Low", DeviceCapability::Low},
        {"Medium", DeviceCapability::Medium},
        {"High", DeviceCapability::High},
    };
    return s_table;
}

const engine::text::EnumTable<DeterminedDeviceCapability>& GetEnumTable(DeterminedDeviceCapability)
{
    static const engine::text::EnumTable<DeterminedDeviceCapability> s_table = {
        {"Low", DeterminedDeviceCapability::Low},
        {"Medium", DeterminedDeviceCapability::Medium},
        {"High", DeterminedDeviceCapability::High},
    };
    return s_table;
}

} // namespace Quellmoor::Features::AutoPerformanceSetup
