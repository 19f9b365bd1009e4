/*
 * Holds a label's text, colour, size and layout choices as plain values. The setters store what
 * they are given without clamping it or laying anything out. TextQueries reads the values afresh
 * on each call, so no cached result needs refreshing after a change.
 */
#pragma once

#include "engine/object/Component.h"
#include "engine/render/Color.h"

#include <string>

namespace engine
{

// A rich-text UI label (markup is kept as text; the desktop backend draws it).
class RichText : public Component
{
    ENGINE_COMPONENT(RichText, "Engine.UI.RichText")

public:
    const std::string& text() const { return m_sText; }
    void SetText(std::string i_text) { m_sText = std::move(i_text); }
    Color color() const { return m_color; }
    void SetColor(Color i_color) { m_color = i_color; }

    enum class EAlignment
    {
        TopLeft,
        Top,
        TopRight,
        TopJustified,
        Left,
        Center,
        Right,
        Justified,
        BottomLeft,
        Bottom,
        BottomRight,
        BaselineLeft,
        Baseline,
        BaselineRight,
        MidlineLeft,
        Midline,
        MidlineRight,
        CaplineLeft,
        Capline,
        CaplineRight,
    };
    // Independent of word wrapping: TextQueries takes its horizontal mode from the wrapping flag
    // and does not read this one.
    enum class EOverflowMode
    {
        Overflow,
        Ellipsis,
        Truncate,
    };

    // Font size and layout (engine/ui/TextQueries.h answers the layout questions).
    float fontSize() const { return m_fFontSize; }
    // Fractions are kept here, while TextQueries rounds to a whole size for layout: 18.5 is laid
    // out at 19.
    void SetFontSize(float i_fSize) { m_fFontSize = i_fSize; }
    bool enableAutoSizing() const { return m_bAutoSizing; }
    // Turning this on leaves m_fFontSize untouched, so turning it off again brings the set size
    // back.
    void SetEnableAutoSizing(bool i_bAuto) { m_bAutoSizing = i_bAuto; }
    float fontSizeMin() const { return m_fFontSizeMin; }
    // The bounds count only while auto-sizing is on. Nothing here compares them, so keeping min at
    // or below max is up to the caller.
    void SetFontSizeMin(float i_fSize) { m_fFontSizeMin = i_fSize; }
    float fontSizeMax() const { return m_fFontSizeMax; }
    void SetFontSizeMax(float i_fSize) { m_fFontSizeMax = i_fSize; }
    bool enableWordWrapping() const { return m_bWordWrapping; }
    void SetEnableWordWrapping(bool i_bWrap) { m_bWordWrapping = i_bWrap; }
    EOverflowMode overflowMode() const { return m_eOverflowMode; }
    void SetOverflowMode(EOverflowMode i_eMode) { m_eOverflowMode = i_eMode; }
    EAlignment alignment() const { return m_eAlignment; }
    void SetAlignment(EAlignment i_eAlignment) { m_eAlignment = i_eAlignment; }

private:
    std::string m_sText;
    Color m_color;
    float m_fFontSize = 36.0f;
    bool m_bAutoSizing = false;
    float m_fFontSizeMin = 18.0f;
    float m_fFontSizeMax = 72.0f;
    bool m_bWordWrapping = true;
    EOverflowMode m_eOverflowMode = EOverflowMode::Overflow;
    EAlignment m_eAlignment = EAlignment::TopLeft;
};

} // namespace engine
