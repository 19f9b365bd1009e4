#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Font.h"

#include <string>

namespace engine
{

// A UI label (data only; the desktop backend draws it).
class Text : public Component
{
    ENGINE_COMPONENT(Text, "Engine.UI.Text")

public:
    const std::string& text() const { return m_sText; }
    void SetText(std::string i_text) { m_sText = std::move(i_text); }
    int fontSize() const { return m_iFontSize; }
    void SetFontSize(int i_size) { m_iFontSize = i_size; }
    Color color() const { return m_color; }
    void SetColor(Color i_color) { m_color = i_color; }

    // Font and layout (engine/ui/TextQueries.h answers the layout questions).
    const FontRef& font() const { return m_font; }
    void SetFont(FontRef i_font) { m_font = std::move(i_font); }
    TextAnchor alignment() const { return m_eAlignment; }
    void SetAlignment(TextAnchor i_eAlignment) { m_eAlignment = i_eAlignment; }
    text::EHorizontalWrapMode horizontalOverflow() const { return m_eHorizontalOverflow; }
    void SetHorizontalOverflow(text::EHorizontalWrapMode i_eMode) { m_eHorizontalOverflow = i_eMode; }
    text::EVerticalWrapMode verticalOverflow() const { return m_eVerticalOverflow; }
    void SetVerticalOverflow(text::EVerticalWrapMode i_eMode) { m_eVerticalOverflow = i_eMode; }
    bool resizeTextForBestFit() const { return m_bBestFit; }
    void SetResizeTextForBestFit(bool i_bBestFit) { m_bBestFit = i_bBestFit; }
    int resizeTextMinSize() const { return m_iBestFitMin; }
    void SetResizeTextMinSize(int i_size) { m_iBestFitMin = i_size; }
    int resizeTextMaxSize() const { return m_iBestFitMax; }
    void SetResizeTextMaxSize(int i_size) { m_iBestFitMax = i_size; }

private:
    std::string m_sText;
    int m_iFontSize = 14;
    Color m_color;
    FontRef m_font;
    TextAnchor m_eAlignment = TextAnchor::UpperLeft;
    text::EHorizontalWrapMode m_eHorizontalOverflow = text::EHorizontalWrapMode::Wrap;
    text::EVerticalWrapMode m_eVerticalOverflow = text::EVerticalWrapMode::Truncate;
    bool m_bBestFit = false;
    int m_iBestFitMin = 10;
    int m_iBestFitMax = 40;
};

// A UI picture with an optional fill (0 to 1).
class Image : public Component
{
    ENGINE_COMPONENT(Image, "Engine.UI.Image")

public:
    const SpriteRef& sprite() const { return m_sprite; }
    void SetSprite(SpriteRef i_sprite) { m_sprite = std::move(i_sprite); }
    // Shown in place of sprite() while set (a sprite-swap button sets it per state).
    const SpriteRef& overrideSprite() const { return m_overrideSprite; }
    void SetOverrideSprite(SpriteRef i_sprite) { m_overrideSprite = std::move(i_sprite); }
    Color color() const { return m_color; }
    void SetColor(Color i_color) { m_color = i_color; }
    float fillAmount() const { return m_fFillAmount; }
    void SetFillAmount(float i_fAmount)
    {
        m_fFillAmount = i_fAmount < 0.0f ? 0.0f : (i_fAmount > 1.0f ? 1.0f : i_fAmount);
    }

private:
    SpriteRef m_sprite;
    SpriteRef m_overrideSprite;
    Color m_color;
    float m_fFillAmount = 1.0f;
};

// Fades and gates a UI subtree.
class CanvasGroup : public Component
{
    ENGINE_COMPONENT(CanvasGroup, "Engine.UI.CanvasGroup")

public:
    float alpha() const { return m_fAlpha; }
    void SetAlpha(float i_fAlpha) { m_fAlpha = i_fAlpha < 0.0f ? 0.0f : (i_fAlpha > 1.0f ? 1.0f : i_fAlpha); }
    bool interactable() const { return m_bInteractable; }
    void SetInteractable(bool i_bInteractable) { m_bInteractable = i_bInteractable; }
    bool blocksRaycasts() const { return m_bBlocksRaycasts; }
    void SetBlocksRaycasts(bool i_bBlocks) { m_bBlocksRaycasts = i_bBlocks; }

private:
    float m_fAlpha = 1.0f;
    bool m_bInteractable = true;
    bool m_bBlocksRaycasts = true;
};

// A pressable button. A press reaches onClick only while the button is interactable, enabled on an active
// object, and no CanvasGroup above it turns interaction off. The scene wires onClick to its operations.
class Button : public Component
{
    ENGINE_COMPONENT(Button, "Engine.UI.Button")

public:
    enum class ETransition
    {
        None,
        ColorTint,
        SpriteSwap,
        Animation,
    };
    // The pictures a sprite-swap button shows per state.
    struct SpriteState
    {
        SpriteRef m_highlightedSprite;
        SpriteRef m_pressedSprite;
        SpriteRef m_disabledSprite;
    };

    Button() = default;
    // onClick is an event: a copy starts with no listeners.
    Button(const Button& i_other)
        : Component(i_other), m_bInteractable(i_other.m_bInteractable), m_eTransition(i_other.m_eTransition),
          m_spriteState(i_other.m_spriteState), m_targetGraphic(i_other.m_targetGraphic)
    {
    }

    ETransition transition() const { return m_eTransition; }
    void SetTransition(ETransition i_eTransition) { m_eTransition = i_eTransition; }
    const SpriteState& spriteState() const { return m_spriteState; }
    void SetSpriteState(SpriteState i_state) { m_spriteState = std::move(i_state); }
    // The picture the transition acts on; null when none is set.
    Image* targetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Image* i_pImage) { m_targetGraphic = i_pImage; }

    bool interactable() const { return m_bInteractable; }
    void SetInteractable(bool i_bInteractable) { m_bInteractable = i_bInteractable; }
    Event<>& onClick() { return m_onClick; }
    // Whether a press would reach onClick now.
    bool IsInteractable() const;
    // A player's press; false (nothing raised) when not interactable.
    bool Press();

private:
    bool m_bInteractable = true;
    ETransition m_eTransition = ETransition::ColorTint;
    SpriteState m_spriteState;
    ObjectRef<Image> m_targetGraphic;
    Event<> m_onClick;
};

} // namespace engine
