/*
 * Breaks text into lines with a text measurer and positions each line inside a rectangle.
 * LayOutText picks the font size, calls BreakLines again for each smaller size it tries, and turns
 * the final lines into offsets from the rectangle's top left. The measurer is a parameter that
 * defaults to TextMeasurer::Current, which reads the one pointer shared by the whole program. Text
 * that does not fit is kept and may extend beyond the rectangle.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace engine
{

namespace
{
const ITextMeasurer* s_pInstalled = nullptr;

std::size_t CodePoints(std::string_view i_text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts code
    // points, so a two-byte letter counts once.
    return static_cast<std::size_t>(std::count_if(
        i_text.begin(), i_text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Greedy breaking at spaces; a word wider than the line stays whole on its own line.
std::vector<std::string> BreakLines(std::string_view i_text, bool i_bWrap, float i_fWidth, int i_fontSize,
                                    const ITextMeasurer& i_measurer)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The bound is inclusive so that empty text gives one empty line and a trailing "\n" adds an
    // empty last line.
    while (start <= i_text.size())
    {
        const std::size_t end = std::min(i_text.find('\n', start), i_text.size());
        const std::string_view paragraph = i_text.substr(start, end - start);
        if (!i_bWrap)
        {
            lines.emplace_back(paragraph);
        }
        else
        {
            std::string line;
            std::size_t wordStart = 0;
            while (wordStart <= paragraph.size())
            {
                // Splits at single spaces, so a double space yields an empty word and is kept
                // within a line, while leading spaces vanish because the line is still empty.
                const std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
                const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // With 6 pixels per character and a width of 32, "ab cd" (30) stays together and
                // adding " ef" (48) starts a new line. The empty-line test lets an overlong word
                // through.
                if (!line.empty() && i_measurer.Width(candidate, i_fontSize) > i_fWidth)
                {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                }
                else
                {
                    line = std::move(candidate);
                }
                wordStart = wordEnd + 1;
            }
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

float AlignedOffset(float i_fSpace, int i_column)
{
    // Negative space gives a negative offset: at -20 a centred text starts at -10 and sticks out
    // equally on both sides.
    return i_column == 0 ? 0.0f : (i_column == 1 ? i_fSpace * 0.5f : i_fSpace);
}

} // namespace

float MonospaceMeasurer::Width(std::string_view i_text, int i_fontSize) const
{
    return static_cast<float>(CodePoints(i_text)) * 0.6f * static_cast<float>(i_fontSize);
}

float MonospaceMeasurer::LineHeight(int i_fontSize) const
{
    return 1.2f * static_cast<float>(i_fontSize);
}

const ITextMeasurer& TextMeasurer::Current()
{
    static const MonospaceMeasurer s_monospace;
    return s_pInstalled != nullptr ? *s_pInstalled : s_monospace;
}

void TextMeasurer::Install(const ITextMeasurer* i_pMeasurer)
{
    s_pInstalled = i_pMeasurer;
}

TextBlock LayOutText(std::string_view i_text, const TextStyle& i_style, float i_fWidth, float i_fHeight,
                     const ITextMeasurer& i_measurer)
{
    int size = std::max(1, i_style.m_fontSize);
    // The size is at least 1 by now, which std::clamp needs for its bounds to be in order.
    const int smallest = std::clamp(i_style.m_minFontSize, 1, size);
    std::vector<std::string> lines = BreakLines(i_text, i_style.m_bWrap, i_fWidth, size, i_measurer);
    const auto fits = [&](const std::vector<std::string>& i_lines, int i_size)
    {
        if (static_cast<float>(i_lines.size()) * i_measurer.LineHeight(i_size) > i_fHeight)
        {
            return false;
        }
        return std::all_of(i_lines.begin(), i_lines.end(),
                           [&](const std::string& i_line) { return i_measurer.Width(i_line, i_size) <= i_fWidth; });
    };
    while (i_style.m_bBestFit && size > smallest && !fits(lines, size))
    {
        // Wrapping depends on the size, so each step breaks the original text again. At the
        // smallest size the loop ends even if the text still does not fit.
        --size;
        lines = BreakLines(i_text, i_style.m_bWrap, i_fWidth, size, i_measurer);
    }

    TextBlock block;
    block.m_fontSize = size;
    block.m_fLineHeight = i_measurer.LineHeight(size);
    // The enumerators run row by row: LowerCenter is 7, so 7 / 3 = 2 is the bottom row and 7 % 3 =
    // 1 the centre column. Reordering them would break this.
    const int anchor = static_cast<int>(i_style.m_eAnchor);
    const float top = AlignedOffset(i_fHeight - static_cast<float>(lines.size()) * block.m_fLineHeight, anchor / 3);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        TextLine line;
        line.m_fWidth = i_measurer.Width(lines[i], size);
        line.m_fX = AlignedOffset(i_fWidth - line.m_fWidth, anchor % 3);
        line.m_fY = top + static_cast<float>(i) * block.m_fLineHeight;
        line.m_sText = std::move(lines[i]);
        block.m_lines.push_back(std::move(line));
    }
    return block;
}

} // namespace engine
