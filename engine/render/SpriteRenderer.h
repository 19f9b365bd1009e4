#pragma once

#include "engine/object/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine
{

// Draws a sprite at its object's transform; drawn when enabled on an active object, higher sortingOrder on top.
class SpriteRenderer : public Component
{
    ENGINE_COMPONENT(SpriteRenderer, "Engine.SpriteRenderer")

public:
    const SpriteRef& sprite() const { return m_sprite; }
    void SetSprite(SpriteRef i_sprite) { m_sprite = std::move(i_sprite); }
    int sortingOrder() const { return m_iSortingOrder; }
    void SetSortingOrder(int i_order) { m_iSortingOrder = i_order; }
    Color color() const { return m_color; }
    void SetColor(Color i_color) { m_color = i_color; }
    // Whether it would be drawn this frame.
    bool IsVisible() const { return isActiveAndEnabled() && m_sprite != nullptr; }

private:
    SpriteRef m_sprite;
    int m_iSortingOrder = 0;
    Color m_color;
};

} // namespace engine
