#pragma once

#include "engine/object/Vector.h"

#include <memory>
#include <string>

namespace engine
{

// A picture asset: a name and its size in world units. Shared by the renderers that show it.
struct Sprite
{
    std::string m_sName;
    Vector2 m_size{1.0f, 1.0f};
};

using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef MakeSprite(std::string i_name, Vector2 i_size = {1.0f, 1.0f})
{
    return std::make_shared<const Sprite>(Sprite{std::move(i_name), i_size});
}

} // namespace engine
