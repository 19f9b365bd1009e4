#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Transform.h"
#include "engine/object/Vector.h"
#include "engine/ui/Widgets.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quellmoor::Toolbox::UI
{

// Nudges a sprite-swap button's children by the offset of the state whose picture the button shows
// (highlighted, disabled, pressed), checked once a frame. Idle unless an offset flag is set and the
// button on its object swaps sprites on an image.
class UI_ButtonSpriteMover : public engine::Component
{
    ENGINE_COMPONENT(UI_ButtonSpriteMover, "Quellmoor.Toolbox.UI.UI_ButtonSpriteMover")

public:
    enum class EButtonState : std::int32_t
    {
        Default = 0,
        Highlight = 1,
        Disabled = 2,
        Pressed = 3,
    };

    // Scene settings. Without a child list every direct child moves.
    void SetActiveChildren(std::optional<std::vector<engine::Transform*>> i_children);
    void SetHighlightOffset(engine::Vector2 i_offset, bool i_bEnabled);
    void SetDisabledOffset(engine::Vector2 i_offset, bool i_bEnabled);
    void SetPressedOffset(engine::Vector2 i_offset, bool i_bEnabled);

    EButtonState GetButtonState() const { return m_eButtonState; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Vector2 OffsetOf(EButtonState i_eState) const;
    EButtonState ShownState(const engine::Button& i_button, const engine::Image& i_image) const;
    void MoveChildren(engine::Vector2 i_offset);

    // Held through their objects: a transform is not an engine object of its own.
    std::optional<std::vector<engine::ObjectRef<engine::GameObject>>> m_activeChildren;
    engine::Vector2 m_vHighlightOffset;
    engine::Vector2 m_vDisabledOffset;
    engine::Vector2 m_vPressedOffset;
    bool m_bHighlightOffset = false;
    bool m_bDisabledOffset = false;
    bool m_bPressedOffset = false;
    EButtonState m_eButtonState = EButtonState::Default;
    engine::ObjectRef<engine::GameObject> m_tMyTransform;
    engine::ObjectRef<engine::Button> m_tMyButton;
};

} // namespace Quellmoor::Toolbox::UI
