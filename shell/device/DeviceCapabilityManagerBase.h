#pragma once

#include "engine/object/Component.h"
#include "engine/object/Services.h"
#include "shell/device/DeviceCapability.h"

namespace Quellmoor::Features::AutoPerformanceSetup
{

// Sorts the device into Low, Medium or High on four axes. Every axis reads High until classified;
// DetermineCapabilities classifies (again on every call) and publishes this classifier as
// DeterminedByInstance, which stays until another one classifies or this one is destroyed.
class DeviceCapabilityManagerBase : public engine::Component
{
public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The classifier that classified last; null until one did.
    static DeviceCapabilityManagerBase* DeterminedByInstance()
    {
        return engine::Published<DeviceCapabilityManagerBase>();
    }

    void DetermineCapabilities();

    DeviceCapability GPUCapability() const { return m_GPUCapability; }
    DeviceCapability CPUCapability() const { return m_CPUCapability; }
    DeviceCapability VRAMCapability() const { return m_VRAMCapability; }
    DeviceCapability RAMCapability() const { return m_RAMCapability; }
    bool CapabilitiesDetermined() const { return m_capabilitiesDetermined; }

protected:
    virtual DeviceCapability DetermineGPUCapability() { return DeviceCapability::Undetermined; }
    virtual DeviceCapability DetermineCPUCapability() { return DeviceCapability::Undetermined; }
    virtual DeviceCapability DetermineVRAMCapability() { return DeviceCapability::Undetermined; }
    virtual DeviceCapability DetermineRAMCapability() { return DeviceCapability::Undetermined; }
    virtual void OnCapabilitiesDetermined() {}

private:
    DeviceCapability m_GPUCapability = DeviceCapability::High;
    DeviceCapability m_CPUCapability = DeviceCapability::High;
    DeviceCapability m_VRAMCapability = DeviceCapability::High;
    DeviceCapability m_RAMCapability = DeviceCapability::High;
    bool m_capabilitiesDetermined = false;
    engine::ServiceToken m_publication;
};

// Answers the values set on the scene.
class TestDeviceCapabilityManager : public DeviceCapabilityManagerBase
{
    ENGINE_COMPONENT(TestDeviceCapabilityManager, "Quellmoor.Features.AutoPerformanceSetup.TestDeviceCapabilityManager")

public:
    DeviceCapability m_fakeGPUCapability = DeviceCapability::High;
    DeviceCapability m_fakeCPUCapability = DeviceCapability::High;
    DeviceCapability m_fakeVRAMCapability = DeviceCapability::High;
    DeviceCapability m_fakeRAMCapability = DeviceCapability::High;

protected:
    DeviceCapability DetermineGPUCapability() override { return m_fakeGPUCapability; }
    DeviceCapability DetermineCPUCapability() override { return m_fakeCPUCapability; }
    DeviceCapability DetermineVRAMCapability() override { return m_fakeVRAMCapability; }
    DeviceCapability DetermineRAMCapability() override { return m_fakeRAMCapability; }
};

} // namespace Quellmoor::Features::AutoPerformanceSetup
