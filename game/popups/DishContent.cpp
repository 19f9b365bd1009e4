/*
 * Fills or empties the picture, name and description widgets for one dish level, skipping widgets
 * that are not set. Show writes every widget that is set, even when it finds no data, so nothing
 * of the previous dish stays visible.
 */
#include "game/popups/DishContent.h"

#include "game/board/ElementManager.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreManager.h"

namespace
{
std::string TextOf(const engine::ObjectRef<engine::Text>& i_text)
{
    return i_text ? i_text->text() : std::string();
}
} // namespace

void DishContent::Show(int i_level) const
{
    const ElementManager* elements = ElementManager::Instance();
    engine::SpriteRef sprite;
    // The negative test comes before the cast to an unsigned index; a level outside the list
    // leaves the sprite empty.
    if (elements != nullptr && i_level >= 0 && static_cast<std::size_t>(i_level) < elements->ElementsSprites.size())
    {
        sprite = elements->ElementsSprites[static_cast<std::size_t>(i_level)];
    }
    const StoreManager* store = StoreManager::Instance();
    const StoreAssetScript* item = store != nullptr ? store->GetStoreAsset(i_level) : nullptr;
    if (m_image)
    {
        m_image->SetSprite(std::move(sprite));
    }
    if (m_name)
    {
        // A level without a store item writes empty text.
        m_name->SetText(item != nullptr ? TextOf(item->AssetTitleText) : std::string());
    }
    if (m_bio)
    {
        m_bio->SetText(item != nullptr ? TextOf(item->AssetBodyText) : std::string());
    }
}

void DishContent::Clear() const
{
    if (m_image)
    {
        m_image->SetSprite(nullptr);
    }
    if (m_name)
    {
        m_name->SetText({});
    }
    if (m_bio)
    {
        m_bio->SetText({});
    }
}
