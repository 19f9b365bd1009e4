#pragma once

#include "engine/object/ServiceRegistry.h"
#include "shell/global/IGlobalSubSystem.h"
#include "shell/sprites/SpriteProviderMulti.h"

#include <optional>
#include <string>
#include <vector>

namespace Quellmoor::Toolbox::SpriteProviderUtils
{

// The sprite registry: one provider group per ESpriteProviderGroup, created by Init, which also
// publishes the registry as Instance(). A plain object the root object owns and drives as a global
// subsystem; only Init does anything. A group value not below Count is refused with an assert.
class SpriteProviderManager : public Global::IGlobalSubSystem
{
public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static constexpr std::string_view kLogTag = "SpriteProviderManager";

    // The registry once initialised; null before and after its life.
    static SpriteProviderManager* Instance();

    void PreInit() override {}
    void Init() override;
    void PostInit() override {}
    void Tick(float /*i_fTimeDelta*/) override {}
    void PreShutdown() override {}
    void Shutdown() override {}

    // False when refused (group out of range, no provider, before Init).
    bool RegisterProvider(ESpriteProviderGroup i_eGroup, ISpriteProvider* i_provider);
    void UnregisterProvider(ESpriteProviderGroup i_eGroup, ISpriteProvider* i_provider);
    void UnregisterProvider(ESpriteProviderGroup i_eGroup, const std::string& i_sID);

    // Null for a group out of range or before Init.
    SpriteProviderMulti* GetSpriteProvider(ESpriteProviderGroup i_eGroup);
    engine::SpriteRef GetSprite(ESpriteProviderGroup i_eGroup, const std::string& i_sID);

    // The group's name as its provider group carries it.
    static std::string GroupName(ESpriteProviderGroup i_eGroup);

private:
    engine::ServiceToken m_instance;
    std::vector<SpriteProviderMulti> m_providers;
};

} // namespace Quellmoor::Toolbox::SpriteProviderUtils
