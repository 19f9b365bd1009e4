/*
 * Gathers tagged descendants by walking the object tree recursively into one shared result list. A
 * null parent gives an empty list.
 */
#include "core/toolbox/engineutils/SceneObjectUtils.h"

namespace Quellmoor::Toolbox::EngineUtils
{
namespace
{
void Collect(const engine::GameObject& i_parent, std::string_view i_tag, std::vector<engine::GameObject*>& o_found)
{
    for (std::size_t i = 0; i < i_parent.childCount(); ++i)
    {
        engine::GameObject* child = i_parent.GetChild(i);
        if (child->CompareTag(i_tag))
        {
            o_found.push_back(child);
        }
        // The search goes on below a child whether or not it matched. With A (child A1) and B all
        // tagged, the order is A, A1, B.
        Collect(*child, i_tag, o_found);
    }
}
} // namespace

std::vector<engine::GameObject*> SceneObjectUtils::FindObjectsWithTag(const engine::Transform* i_parent,
                                                                      std::string_view i_tag)
{
    std::vector<engine::GameObject*> found;
    if (i_parent != nullptr)
    {
        Collect(i_parent->gameObject(), i_tag, found);
    }
    return found;
}
} // namespace Quellmoor::Toolbox::EngineUtils
