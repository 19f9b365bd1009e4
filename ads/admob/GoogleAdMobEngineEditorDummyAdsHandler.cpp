/*
 * Finds a scene object from a list of candidate names, finishing both spellings of one name before
 * it moves on to the next.
 */
#include "ads/admob/GoogleAdMobEngineEditorDummyAdsHandler.h"

#include "engine/object/GameObject.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::EngineEditorDummyAds
{
engine::GameObject* DefaultGoogleAdMobEngineEditorDummyAdsHandler::FindSceneObjectWithOneOfTheseNamesOrCloneNames(
    const std::vector<std::optional<std::string>>* i_names)
{
    // A null list gives the same result as an empty one.
    if (i_names == nullptr)
    {
        return nullptr;
    }
    for (const std::optional<std::string>& name : *i_names)
    {
        if (!name)
        {
            continue;
        }
        if (engine::GameObject* found = engine::GameObject::Find(*name))
        {
            return found;
        }
        // For the names A and B the lookups run A, A(Clone), B, B(Clone), so a clone of A wins
        // over an exact B.
        if (engine::GameObject* clone = engine::GameObject::Find(*name + "(Clone)"))
        {
            return clone;
        }
    }
    return nullptr;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::EngineEditorDummyAds
