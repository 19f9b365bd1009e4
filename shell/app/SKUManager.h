#pragma once

#include "engine/object/Component.h"
#include "shell/global/IGlobalSubSystem.h"

namespace Quellmoor::Global
{
// The build type as a global subsystem; nothing in this app creates it.
class SKUManager : public engine::Component, public IGlobalSubSystem
{
    ENGINE_COMPONENT(SKUManager, "Quellmoor.Global.SKUManager")

public:
    enum class EBuildType : int
    {
        InvalidBuildType = 0,
        PlayTest = 1,
        FullGame = 2,
    };

    EBuildType GetBuildType() const { return m_eBuildType; }
    void SetBuildType(EBuildType i_eBuildType) { m_eBuildType = i_eBuildType; }

    void PreInit() override {}
    void Init() override {}
    void PostInit() override {}
    void Tick(float /*i_fTimeDelta*/) override {}
    void PreShutdown() override {}
    void Shutdown() override {}

    // Set on the scene.
    EBuildType m_eBuildType = EBuildType::FullGame;
};
} // namespace Quellmoor::Global
