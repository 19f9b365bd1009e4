#pragma once

#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

namespace Quellmoor::Toolbox::SpriteProviderUtils
{

// The groups pictures are registered in; Count is the number of groups, never a group.
enum class ESpriteProviderGroup : std::int32_t
{
    Rewards = 0,
    Count = 1,
};

enum class ESpriteProviderState : std::int32_t
{
    NotLoaded = 0,
    Loaded = 1,
};

// Something that answers pictures by string id once its sprites are loaded.
class ISpriteProvider
{
public:
    virtual ~ISpriteProvider() = default;

    virtual std::string GetID() const = 0;
    virtual ESpriteProviderState GetState() const = 0;
    virtual void LoadSprites() = 0;
    virtual void UnloadSprites() = 0;
    // The picture under the id, or null.
    virtual engine::SpriteRef GetSprite(const std::string& i_sID) const = 0;
};

} // namespace Quellmoor::Toolbox::SpriteProviderUtils
