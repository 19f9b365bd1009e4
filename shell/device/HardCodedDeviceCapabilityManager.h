#pragma once

#include "shell/analytics/AnalyticsWrapper.h"
#include "shell/device/DeviceCapabilityManagerBase.h"

#include <string>
#include <utility>
#include <vector>

namespace Quellmoor::Features::AutoPerformanceSetup
{

// Classifies from the device's own report: the graphics device and processor names against ordered
// tables of name patterns and model numbers, the two memory sizes against fixed limits.
class HardCodedDeviceCapabilityManager : public DeviceCapabilityManagerBase
{
    ENGINE_COMPONENT(HardCodedDeviceCapabilityManager,
                     "Quellmoor.Features.AutoPerformanceSetup.HardCodedDeviceCapabilityManager")

public:
    static constexpr std::string_view kLogTag = "HardCodedDeviceCapabilityManager";

    // The rules on their own, for the names and sizes given.
    static DeviceCapability ClassifyGPU(const std::string& i_graphicsDeviceName);
    static DeviceCapability ClassifyCPU(const std::string& i_processorName);
    static DeviceCapability ClassifyVRAM(int i_iMegabytes);
    static DeviceCapability ClassifyRAM(int i_iMegabytes);

    // "gpu_name", "cpu_name", "vram", "ram", read from the device now.
    static std::vector<std::pair<std::string, std::string>> GetCapabilityData();
    // The device facts ("vram" and "ram" as ints) and the four capability names.
    void AddAnalyticsEventData(Analytics::AEvent& io_event) const;

protected:
    DeviceCapability DetermineGPUCapability() override;
    DeviceCapability DetermineCPUCapability() override;
    DeviceCapability DetermineVRAMCapability() override;
    DeviceCapability DetermineRAMCapability() override;
    void OnCapabilitiesDetermined() override;
};

} // namespace Quellmoor::Features::AutoPerformanceSetup
