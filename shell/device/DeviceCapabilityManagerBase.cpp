/*
 * Runs the four virtual classifiers, stores their answers and then announces the result.
 */
#include "shell/device/DeviceCapabilityManagerBase.h"

namespace Quellmoor::Features::AutoPerformanceSetup
{

void DeviceCapabilityManagerBase::DetermineCapabilities()
{
    m_GPUCapability = DetermineGPUCapability();
    m_CPUCapability = DetermineCPUCapability();
    m_VRAMCapability = DetermineVRAMCapability();
    m_RAMCapability = DetermineRAMCapability();
    m_capabilitiesDetermined = true;
    // Published only after the ratings and the flag are stored; the hook after it can therefore
    // read both.
    m_publication = engine::Publish<DeviceCapabilityManagerBase>(this);
    OnCapabilitiesDetermined();
}

} // namespace Quellmoor::Features::AutoPerformanceSetup
