#include "engine/text/TextLayout.h"

#include "engine/text/TextMeasurer.h"

#include <algorithm>

namespace engine::text
{
namespace
{
std::vector<std::string_view> Split(std::string_view i_text, char i_separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = i_text.find(i_separator, start);
        if (end == std::string_view::npos)
        {
            parts.push_back(i_text.substr(start));
            return parts;
        }
        parts.push_back(i_text.substr(start, end - start));
        start = end + 1;
    }
}

void WrapParagraph(std::string_view i_paragraph, const TextLayoutSettings& i_settings,
                   std::vector<std::string>& o_lines)
{
    const ITextMeasurer& measurer = TextMeasurer::Get();
    std::string line;
    bool open = false;
    for (std::string_view word : Split(i_paragraph, ' '))
    {
        if (!open)
        {
            line.assign(word);
            open = true;
            continue;
        }
        std::string candidate = line + " " + std::string(word);
        if (measurer.LineWidth(candidate, i_settings.m_iFontSize) <= i_settings.m_fWidth)
        {
            line = std::move(candidate);
        }
        else
        {
            o_lines.push_back(std::move(line));
            line.assign(word);
        }
    }
    o_lines.push_back(std::move(line));
}

bool Fits(std::string_view i_text, const TextLayoutSettings& i_settings)
{
    TextLayoutSettings unclipped = i_settings;
    unclipped.m_eVerticalOverflow = EVerticalWrapMode::Overflow;
    const std::vector<std::string> lines = TextLayout::Lines(i_text, unclipped);
    const ITextMeasurer& measurer = TextMeasurer::Get();
    if (static_cast<float>(lines.size()) * measurer.LineHeight(i_settings.m_iFontSize) > i_settings.m_fHeight)
    {
        return false;
    }
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& i_line)
                       { return measurer.LineWidth(i_line, i_settings.m_iFontSize) <= i_settings.m_fWidth; });
}
} // namespace

std::vector<std::string> TextLayout::Lines(std::string_view i_text, const TextLayoutSettings& i_settings)
{
    std::vector<std::string> lines;
    for (std::string_view paragraph : Split(i_text, '\n'))
    {
        if (!paragraph.empty() && paragraph.back() == '\r')
        {
            paragraph.remove_suffix(1);
        }
        if (i_settings.m_eHorizontalOverflow == EHorizontalWrapMode::Wrap)
        {
            WrapParagraph(paragraph, i_settings, lines);
        }
        else
        {
            lines.emplace_back(paragraph);
        }
    }
    if (i_settings.m_eVerticalOverflow == EVerticalWrapMode::Truncate)
    {
        const float lineHeight = TextMeasurer::Get().LineHeight(i_settings.m_iFontSize);
        const auto fitting =
            lineHeight > 0.0f ? static_cast<std::size_t>(std::max(1.0f, i_settings.m_fHeight / lineHeight)) : 1;
        if (lines.size() > fitting)
        {
            lines.resize(fitting);
        }
    }
    return lines;
}

float TextLayout::PreferredWidth(std::string_view i_text, int i_fontSize)
{
    float widest = 0.0f;
    for (std::string_view paragraph : Split(i_text, '\n'))
    {
        widest = std::max(widest, TextMeasurer::Get().LineWidth(paragraph, i_fontSize));
    }
    return widest;
}

int TextLayout::BestFitSize(std::string_view i_text, const TextLayoutSettings& i_settings, int i_minSize, int i_maxSize)
{
    TextLayoutSettings trial = i_settings;
    for (int size = i_maxSize; size > i_minSize; --size)
    {
        trial.m_iFontSize = size;
        if (Fits(i_text, trial))
        {
            return size;
        }
    }
    return i_minSize;
}
} // namespace engine::text
