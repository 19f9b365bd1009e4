/*
 * Shifts a button's children by the offset of the state its picture shows, and takes that offset
 * back when the picture changes. Update works out the state from the picture, compares it with the
 * remembered one and, on a change, calls MoveChildren once with the old offset negated and once
 * with the new one. Taking back reads the stored offset and child list again, so both must still
 * be what they were when the offset was added.
 */
#include "shell/ui/UI_ButtonSpriteMover.h"

#include <algorithm>

namespace Quellmoor::Toolbox::UI
{

namespace
{
bool IsZero(engine::Vector2 i_offset)
{
    return i_offset.x == 0.0f && i_offset.y == 0.0f;
}
} // namespace

void UI_ButtonSpriteMover::SetActiveChildren(std::optional<std::vector<engine::Transform*>> i_children)
{
    // No list at all means that every direct child moves, while an empty list is still a list and
    // moves none. A null entry is kept but matches no child.
    m_activeChildren.reset();
    if (i_children)
    {
        m_activeChildren.emplace();
        for (engine::Transform* child : *i_children)
        {
            m_activeChildren->emplace_back(child != nullptr ? &child->gameObject() : nullptr);
        }
    }
}

void UI_ButtonSpriteMover::SetHighlightOffset(engine::Vector2 i_offset, bool i_bEnabled)
{
    m_vHighlightOffset = i_offset;
    m_bHighlightOffset = i_bEnabled;
}

void UI_ButtonSpriteMover::SetDisabledOffset(engine::Vector2 i_offset, bool i_bEnabled)
{
    m_vDisabledOffset = i_offset;
    m_bDisabledOffset = i_bEnabled;
}

void UI_ButtonSpriteMover::SetPressedOffset(engine::Vector2 i_offset, bool i_bEnabled)
{
    m_vPressedOffset = i_offset;
    m_bPressedOffset = i_bEnabled;
}

void UI_ButtonSpriteMover::Awake()
{
    m_tMyTransform = &gameObject();
    m_tMyButton = GetComponent<engine::Button>();
}

engine::Vector2 UI_ButtonSpriteMover::OffsetOf(EButtonState i_eState) const
{
    switch (i_eState)
    {
    case EButtonState::Highlight:
        return m_vHighlightOffset;
    case EButtonState::Disabled:
        return m_vDisabledOffset;
    case EButtonState::Pressed:
        return m_vPressedOffset;
    default:
        return {};
    }
}

// A state whose picture is not set names no picture, so an image without a picture reads Default.
UI_ButtonSpriteMover::EButtonState UI_ButtonSpriteMover::ShownState(const engine::Button& i_button,
                                                                    const engine::Image& i_image) const
{
    // The override picture counts first; the image's own is read only when there is no override.
    const engine::SpriteRef& shown = i_image.overrideSprite() ? i_image.overrideSprite() : i_image.sprite();
    if (!shown)
    {
        return EButtonState::Default;
    }
    const engine::Button::SpriteState& sprites = i_button.spriteState();
    // The order settles ties: a picture shared by Highlight and Pressed reads as Highlight.
    if (shown == sprites.m_highlightedSprite)
    {
        return EButtonState::Highlight;
    }
    if (shown == sprites.m_disabledSprite)
    {
        return EButtonState::Disabled;
    }
    if (shown == sprites.m_pressedSprite)
    {
        return EButtonState::Pressed;
    }
    return EButtonState::Default;
}

void UI_ButtonSpriteMover::Update()
{
    if (!m_bHighlightOffset && !m_bDisabledOffset && !m_bPressedOffset)
    {
        return;
    }
    engine::Button* button = m_tMyButton.Get();
    if (!m_tMyTransform || button == nullptr || button->transition() != engine::Button::ETransition::SpriteSwap)
    {
        return;
    }
    const engine::Image* image = button->targetGraphic();
    if (image == nullptr)
    {
        return;
    }
    const EButtonState state = ShownState(*button, *image);
    if (state == m_eButtonState)
    {
        return;
    }
    // Offsets are relative, so the old one comes off first. Going from Highlight (0, 4) to Pressed
    // (0, -2), a child at y 14 returns to 10 and ends at 8.
    const engine::Vector2 previous = OffsetOf(m_eButtonState);
    if (!IsZero(previous))
    {
        MoveChildren({-previous.x, -previous.y});
    }
    const engine::Vector2 next = OffsetOf(state);
    if (!IsZero(next))
    {
        MoveChildren(next);
    }
    // Stored last, because the lookup of the old offset above still needs the previous state.
    m_eButtonState = state;
}

void UI_ButtonSpriteMover::MoveChildren(engine::Vector2 i_offset)
{
    const engine::Button* button = m_tMyButton.Get();
    if (button == nullptr)
    {
        return;
    }
    const engine::Transform& parent = button->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i)
    {
        engine::Transform* child = parent.GetChild(i);
        // Children are compared by their game objects, the form in which the list holds them.
        const bool listed =
            !m_activeChildren || std::any_of(m_activeChildren->begin(), m_activeChildren->end(),
                                             [child](const engine::ObjectRef<engine::GameObject>& i_listed)
                                             { return i_listed.Get() == &child->gameObject(); });
        if (listed)
        {
            // Only x and y change; z is written back as it was read.
            engine::Vector3 position = child->localPosition();
            position.x += i_offset.x;
            position.y += i_offset.y;
            child->SetLocalPosition(position);
        }
    }
}

} // namespace Quellmoor::Toolbox::UI
