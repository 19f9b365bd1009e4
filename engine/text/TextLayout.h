#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Measures text at a font size in pixels. The default is monospace (headless runs and tests); a backend
// with a real font installs its own for as long as it runs.
class ITextMeasurer
{
public:
    virtual ~ITextMeasurer() = default;
    virtual float Width(std::string_view i_text, int i_fontSize) const = 0;
    virtual float LineHeight(int i_fontSize) const = 0;
};

// Every character (UTF-8 code point) is 0.6 of the font size wide; lines are 1.2 of it high.
class MonospaceMeasurer final : public ITextMeasurer
{
public:
    float Width(std::string_view i_text, int i_fontSize) const override;
    float LineHeight(int i_fontSize) const override;
};

class TextMeasurer
{
public:
    // The installed measurer, the monospace one when none is.
    static const ITextMeasurer& Current();
    // Null puts the monospace one back; the caller keeps the measurer alive while installed.
    static void Install(const ITextMeasurer* i_pMeasurer);
};

// Where text sits inside its rectangle.
enum class ETextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle
{
    int m_fontSize = 14;
    ETextAnchor m_eAnchor = ETextAnchor::MiddleCenter;
    // Long lines break at spaces to fit the width.
    bool m_bWrap = true;
    // The font size shrinks (down to m_minFontSize) until the text fits the rectangle.
    bool m_bBestFit = false;
    int m_minFontSize = 10;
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

// Breaks text into lines ("\n" always breaks) and places them in a rectangle of the given size.
TextBlock LayOutText(std::string_view i_text, const TextStyle& i_style, float i_fWidth, float i_fHeight,
                     const ITextMeasurer& i_measurer = TextMeasurer::Current());

} // namespace engine
