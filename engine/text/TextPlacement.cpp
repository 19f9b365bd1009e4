/*
 * Places a label's lines in a rectangle by translating its style into layout settings, letting
 * text::TextLayout choose the size and break the lines, and then computing offsets from the
 * anchor. The font size must be final before the lines are made, and the same size is used for
 * measuring them.
 */
#include "engine/text/TextPlacement.h"

#include "engine/text/TextLayout.h"
#include "engine/text/TextMeasurer.h"

#include <algorithm>

namespace engine
{
namespace
{
// Left, centre or right (top, middle or bottom) of the free space.
float AlignedOffset(float i_fSpace, int i_column)
{
    // The space is negative when the text is larger than the rectangle, and the text then starts
    // before its left or top edge.
    return i_column == 0 ? 0.0f : (i_column == 1 ? i_fSpace * 0.5f : i_fSpace);
}
} // namespace

TextBlock LayOutText(std::string_view i_text, const TextStyle& i_style, float i_fWidth, float i_fHeight)
{
    text::TextLayoutSettings settings;
    settings.m_fWidth = i_fWidth;
    settings.m_fHeight = i_fHeight;
    settings.m_iFontSize = std::max(1, i_style.m_fontSize);
    settings.m_eHorizontalOverflow =
        i_style.m_bWrap ? text::EHorizontalWrapMode::Wrap : text::EHorizontalWrapMode::Overflow;
    settings.m_eVerticalOverflow = text::EVerticalWrapMode::Overflow;
    if (i_style.m_bBestFit)
    {
        // Both bounds are kept at 1 or more and in order: a minimum of 10 with a maximum of 6
        // searches 10 to 10. The result replaces the style's own font size.
        const int smallest = std::max(1, i_style.m_minFontSize);
        settings.m_iFontSize =
            text::TextLayout::BestFitSize(i_text, settings, smallest, std::max(smallest, i_style.m_maxFontSize));
    }
    std::vector<std::string> lines = text::TextLayout::Lines(i_text, settings);

    const text::ITextMeasurer& measurer = text::TextMeasurer::Get();
    TextBlock block;
    block.m_fontSize = settings.m_iFontSize;
    block.m_fLineHeight = measurer.LineHeight(block.m_fontSize);
    const int anchor = static_cast<int>(i_style.m_eAnchor);
    // The anchor's row is its value / 3 and its column is value % 3. Three lines of height 20 in a
    // height of 100 leave 40 free, so a middle anchor puts them at 20, 40 and 60.
    const float top = AlignedOffset(i_fHeight - static_cast<float>(lines.size()) * block.m_fLineHeight, anchor / 3);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        TextLine line;
        line.m_fWidth = measurer.LineWidth(lines[i], block.m_fontSize);
        line.m_fX = AlignedOffset(i_fWidth - line.m_fWidth, anchor % 3);
        line.m_fY = top + static_cast<float>(i) * block.m_fLineHeight;
        // The move empties lines[i], so the width has to be measured first.
        line.m_sText = std::move(lines[i]);
        block.m_lines.push_back(std::move(line));
    }
    return block;
}
} // namespace engine
