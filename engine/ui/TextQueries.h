#pragma once

#include "engine/ui/RichText.h"
#include "engine/ui/Widgets.h"

#include <string_view>

namespace engine
{
// Layout questions about a label, answered with the installed text measurer. A label's box is the size of
// the RectTransform on its object (its sizeDelta), 100 x 100 without one.
class TextQueries
{
public:
    static Vector2 BoxSize(const Component& i_label);

    // Plain UI text: the font size in use (the best-fit result when best fit is on), the lines laid out at
    // that size, and the width of a text laid out on one line at a size.
    static int FontSizeInUse(const Text& i_label);
    static int LaidOutLineCount(const Text& i_label);
    static float PreferredWidth(std::string_view i_text, int i_fontSize);

    // Rich-text label: the same at its (rounded) font size; auto-sizing picks within its min and max.
    static float FontSizeInUse(const RichText& i_label);
    static int LaidOutLineCount(const RichText& i_label);
    static float PreferredWidth(const RichText& i_label, std::string_view i_text);
};
} // namespace engine
