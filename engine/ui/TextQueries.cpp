/*
 * Answers label layout questions by turning a label's box, font size and wrap choices into
 * TextLayoutSettings and passing them to TextLayout. Line counts first settle the font size in
 * use, then lay the text out at that size, so they follow best fit. Nothing is stored between
 * calls; each answer reflects the label as it is now.
 */
#include "engine/ui/TextQueries.h"

#include "engine/object/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine
{
namespace
{
// lround takes halves away from zero, so 18.5 becomes 19 where a plain cast would give 18.
int Rounded(float i_f)
{
    return static_cast<int>(std::lround(i_f));
}

text::TextLayoutSettings SettingsFor(const Text& i_label, int i_fontSize)
{
    const Vector2 box = TextQueries::BoxSize(i_label);
    return {box.x, box.y, i_fontSize, i_label.horizontalOverflow(), i_label.verticalOverflow()};
}

// Vertical overflow is passed whatever the label's overflowMode, so Ellipsis and Truncate do not
// alter these settings.
text::TextLayoutSettings SettingsFor(const RichText& i_label, int i_fontSize)
{
    const Vector2 box = TextQueries::BoxSize(i_label);
    return {box.x, box.y, i_fontSize,
            i_label.enableWordWrapping() ? text::EHorizontalWrapMode::Wrap : text::EHorizontalWrapMode::Overflow,
            text::EVerticalWrapMode::Overflow};
}
} // namespace

Vector2 TextQueries::BoxSize(const Component& i_label)
{
    if (const RectTransform* rect = i_label.GetComponent<RectTransform>())
    {
        return rect->sizeDelta();
    }
    return {100.0f, 100.0f};
}

int TextQueries::FontSizeInUse(const Text& i_label)
{
    if (!i_label.resizeTextForBestFit())
    {
        return i_label.fontSize();
    }
    return text::TextLayout::BestFitSize(i_label.text(), SettingsFor(i_label, i_label.fontSize()),
                                         i_label.resizeTextMinSize(), i_label.resizeTextMaxSize());
}

int TextQueries::LaidOutLineCount(const Text& i_label)
{
    return static_cast<int>(
        text::TextLayout::Lines(i_label.text(), SettingsFor(i_label, FontSizeInUse(i_label))).size());
}

float TextQueries::PreferredWidth(std::string_view i_text, int i_fontSize)
{
    return text::TextLayout::PreferredWidth(i_text, i_fontSize);
}

float TextQueries::FontSizeInUse(const RichText& i_label)
{
    if (!i_label.enableAutoSizing())
    {
        return i_label.fontSize();
    }
    // TextLayout works in whole sizes, so the bounds are rounded too: a minimum of 17.6 is
    // searched from 18.
    return static_cast<float>(
        text::TextLayout::BestFitSize(i_label.text(), SettingsFor(i_label, Rounded(i_label.fontSize())),
                                      Rounded(i_label.fontSizeMin()), Rounded(i_label.fontSizeMax())));
}

int TextQueries::LaidOutLineCount(const RichText& i_label)
{
    // Without auto-sizing the size in use may still be fractional, hence the rounding here.
    return static_cast<int>(
        text::TextLayout::Lines(i_label.text(), SettingsFor(i_label, Rounded(FontSizeInUse(i_label)))).size());
}

float TextQueries::PreferredWidth(const RichText& i_label, std::string_view i_text)
{
    // The label supplies only its set font size; auto-sizing is not consulted, and i_text need not
    // be the label's own text.
    return text::TextLayout::PreferredWidth(i_text, Rounded(i_label.fontSize()));
}
} // namespace engine
