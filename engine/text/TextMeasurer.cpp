/*
 * Holds the process-wide text measurer and supplies a monospace one when none is set. Set replaces
 * a shared pointer and Get returns a reference to its target, so a reference from Get should not
 * be kept across a later Set.
 */
#include "engine/text/TextMeasurer.h"

#include "engine/text/Utf8.h"

#include <utility>

namespace engine::text
{
namespace
{
// A function-local static is built on first use, so Set also works during static initialisation.
std::shared_ptr<const ITextMeasurer>& Installed()
{
    static std::shared_ptr<const ITextMeasurer> s_measurer;
    return s_measurer;
}
} // namespace

float MonospaceTextMeasurer::LineWidth(std::string_view i_line, int i_fontSize) const
{
    std::size_t codePoints = 0;
    std::size_t pos = 0;
    while (pos < i_line.size())
    {
        // DecodeUtf8 leaves pos alone on failure, so without the step below the loop would never
        // end. Four code points at size 20 measure 4 * 20 * 0.5 = 40.
        if (!DecodeUtf8(i_line, pos))
        {
            ++pos; // a malformed byte counts as one glyph
        }
        ++codePoints;
    }
    return static_cast<float>(codePoints) * static_cast<float>(i_fontSize) * kAdvance;
}

float MonospaceTextMeasurer::LineHeight(int i_fontSize) const
{
    return static_cast<float>(i_fontSize);
}

const ITextMeasurer& TextMeasurer::Get()
{
    static const MonospaceTextMeasurer s_monospace;
    const std::shared_ptr<const ITextMeasurer>& installed = Installed();
    return installed ? *installed : s_monospace;
}

void TextMeasurer::Set(std::shared_ptr<const ITextMeasurer> i_measurer)
{
    Installed() = std::move(i_measurer);
}
} // namespace engine::text
