#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::text
{
enum class EHorizontalWrapMode
{
    Wrap,
    Overflow,
};

enum class EVerticalWrapMode
{
    Truncate,
    Overflow,
};

// The box and the modes a text is laid out with.
struct TextLayoutSettings
{
    float m_fWidth = 100.0f;
    float m_fHeight = 100.0f;
    int m_iFontSize = 14;
    EHorizontalWrapMode m_eHorizontalOverflow = EHorizontalWrapMode::Wrap;
    EVerticalWrapMode m_eVerticalOverflow = EVerticalWrapMode::Truncate;
};

// Layout queries over the installed text measurer (TextMeasurer::Get).
class TextLayout
{
public:
    // The lines shown: the text split at line feeds and, with wrapping on, each paragraph broken at spaces so
    // that every line fits the width (a word wider than the box keeps a line of its own). With vertical
    // truncation, only the lines that fit the height are kept (at least one).
    static std::vector<std::string> Lines(std::string_view i_text, const TextLayoutSettings& i_settings);
    // The width of the widest paragraph laid out without wrapping.
    static float PreferredWidth(std::string_view i_text, int i_fontSize);
    // The largest size in [i_minSize, i_maxSize] at which the text, laid out with the box's wrap mode, fits the
    // box; i_minSize when none does.
    static int BestFitSize(std::string_view i_text, const TextLayoutSettings& i_settings, int i_minSize, int i_maxSize);
};
} // namespace engine::text
