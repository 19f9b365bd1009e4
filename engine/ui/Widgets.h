#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextLayout.h"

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
    ETextAnchor alignment() const { return m_eAlignment; }
    void SetAlignment(ETextAnchor i_eAnchor) { m_eAlignment = i_eAnchor; }
    bool wrap() const { return m_bWrap; }
    void SetWrap(bool i_bWrap) { m_bWrap = i_bWrap; }
    bool bestFit() const { return m_bBestFit; }
    void SetBestFit(bool i_bBestFit) { m_bBestFit = i_bBestFit; }
    // How LayOutText places it.
    TextStyle style() const { return {m_iFontSize, m_eAlignment, m_bWrap, m_bBestFit, kMinBestFitSize}; }

private:
    static constexpr int kMinBestFitSize = 10;

    std::string m_sText;
    int m_iFontSize = 14;
    Color m_color;
    ETextAnchor m_eAlignment = ETextAnchor::MiddleCenter;
    bool m_bWrap = true;
    bool m_bBestFit = false;
};

// A UI picture with an optional fill (0 to 1).
class Image : public Component
{
    ENGINE_COMPONENT(Image, "Engine.UI.Image")

public:
    const SpriteRef& sprite() const { return m_sprite; }
    void SetSprite(SpriteRef i_sprite) { m_sprite = std::move(i_sprite); }
    Color color() const { return m_color; }
    void SetColor(Color i_color) { m_color = i_color; }
    float fillAmount() const { return m_fFillAmount; }
    void SetFillAmount(float i_fAmount)
    {
        m_fFillAmount = i_fAmount < 0.0f ? 0.0f : (i_fAmount > 1.0f ? 1.0f : i_fAmount);
    }

private:
    SpriteRef m_sprite;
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
    Button() = default;
    // onClick is an event: a copy starts with no listeners.
    Button(const Button& i_other) : Component(i_other), m_bInteractable(i_other.m_bInteractable) {}

    bool interactable() const { return m_bInteractable; }
    void SetInteractable(bool i_bInteractable) { m_bInteractable = i_bInteractable; }
    Event<>& onClick() { return m_onClick; }
    // Whether a press would reach onClick now.
    bool IsInteractable() const;
    // A player's press; false (nothing raised) when not interactable.
    bool Press();

private:
    bool m_bInteractable = true;
    Event<> m_onClick;
};

} // namespace engine
