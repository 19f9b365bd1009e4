#pragma once

#include "engine/object/GameObject.h"

#include <string_view>
#include <vector>

namespace Quellmoor::Toolbox::EngineUtils
{
class SceneObjectUtils
{
public:
    // The descendants of the parent whose tag equals the text (ordinal), depth-first
    // pre-order; the parent itself is not tested.
    [[nodiscard]] static std::vector<engine::GameObject*> FindObjectsWithTag(const engine::Transform* i_parent,
                                                                             std::string_view i_tag);
};
} // namespace Quellmoor::Toolbox::EngineUtils
