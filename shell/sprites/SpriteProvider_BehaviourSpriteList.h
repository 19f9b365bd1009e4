#pragma once

#include "engine/object/Component.h"
#include "shell/sprites/ISpriteProvider.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Quellmoor::Toolbox::SpriteProviderUtils
{

// A scene's list of pictures by id, registered in its group once the registry exists (waiting a
// frame at a time until then) and unregistered when destroyed. Ids are looked up without regard to
// case. The scene must choose a group: the default, Count, is refused by the registry.
class SpriteProvider_BehaviourSpriteList : public engine::Component, public ISpriteProvider
{
    ENGINE_COMPONENT(SpriteProvider_BehaviourSpriteList,
                     "Quellmoor.Toolbox.SpriteProviderUtils.SpriteProvider_BehaviourSpriteList")

public:
    struct IDAndSprite
    {
        std::string m_id;
        engine::SpriteRef m_sprite;
    };

    SpriteProvider_BehaviourSpriteList() = default;
    // A clone takes the scene's settings, not the loaded state or the registration.
    SpriteProvider_BehaviourSpriteList(const SpriteProvider_BehaviourSpriteList& i_other);

    // Scene settings.
    void SetGroup(ESpriteProviderGroup i_eGroup) { m_eSpriteProviderGroup = i_eGroup; }
    void SetID(std::string i_sID) { m_id = std::move(i_sID); }
    void SetSpriteList(std::vector<IDAndSprite> i_list) { m_spriteList = std::move(i_list); }
    ESpriteProviderGroup GetGroup() const { return m_eSpriteProviderGroup; }

    std::string GetID() const override { return m_id; }
    ESpriteProviderState GetState() const override { return m_eState; }
    // Nothing for an empty list (the provider stays not loaded).
    void LoadSprites() override;
    void UnloadSprites() override;
    engine::SpriteRef GetSprite(const std::string& i_sID) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine RegisterWhenRegistryExists();

    ESpriteProviderGroup m_eSpriteProviderGroup = ESpriteProviderGroup::Count;
    std::string m_id;
    std::vector<IDAndSprite> m_spriteList;
    ESpriteProviderState m_eState = ESpriteProviderState::NotLoaded;
    std::unordered_map<std::string, engine::SpriteRef> m_spriteDict;
    bool m_bRegistered = false;
};

} // namespace Quellmoor::Toolbox::SpriteProviderUtils
