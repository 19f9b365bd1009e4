#pragma once

#include "engine/text/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
// How a label is placed in its rectangle.
struct TextStyle
{
    int m_fontSize = 14;
    TextAnchor m_eAnchor = TextAnchor::MiddleCenter;
    // Long lines break at spaces to fit the width.
    bool m_bWrap = true;
    // The largest size in [m_minFontSize, m_maxFontSize] at which the text fits the rectangle.
    bool m_bBestFit = false;
    int m_minFontSize = 10;
    int m_maxFontSize = 40;
};

struct TextLine
{
    std::string m_sText;
    float m_fX = 0.0f; // from the rectangle's left
    float m_fY = 0.0f; // from the rectangle's top to the line's top
    float m_fWidth = 0.0f;
};

struct TextBlock
{
    int m_fontSize = 0;
    float m_fLineHeight = 0.0f;
    std::vector<TextLine> m_lines;
};

// The lines of text::TextLayout (wrapped and best-fitted as the style says, measured by the installed measurer),
// each placed in a rectangle of the given size by the style's anchor. Lines beyond the height are kept.
TextBlock LayOutText(std::string_view i_text, const TextStyle& i_style, float i_fWidth, float i_fHeight);
} // namespace engine
