/*
 * Turns hexadecimal colour text into float channels. The lenient entry points add a missing "#"
 * and replace a failed parse with the default colour, while the strict parser they share reports
 * failure as nullopt. One bad digit rejects the whole text, so no partly read colour gets out.
 */
#include "core/toolbox/utils/ColourUtils.h"

#include <array>
#include <string>

namespace Brisko::Toolbox::Utils
{
namespace
{
// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; callers must test the sign
// before using it.
int HexDigit(char i_c)
{
    if (i_c >= '0' && i_c <= '9')
    {
        return i_c - '0';
    }
    if (i_c >= 'a' && i_c <= 'f')
    {
        return i_c - 'a' + 10;
    }
    if (i_c >= 'A' && i_c <= 'F')
    {
        return i_c - 'A' + 10;
    }
    return -1;
}
} // namespace

std::optional<Colour> ColourUtils::TryParseHtmlColour(std::string_view i_text)
{
    // The size test comes first because front() needs a non-empty view.
    if (i_text.size() < 2 || i_text.front() != '#')
    {
        return std::nullopt;
    }
    const std::string_view digits = i_text.substr(1);
    const std::size_t length = digits.size();
    if (length != 3 && length != 4 && length != 6 && length != 8)
    {
        return std::nullopt;
    }

    // Short forms repeat each digit: "F" is "FF".
    const bool shortForm = length <= 4;
    const std::size_t channels = shortForm ? length : length / 2;
    // Starting at 1 leaves alpha opaque when the text has only three channels.
    std::array<float, 4> values{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t channel = 0; channel < channels; ++channel)
    {
        int value = 0;
        if (shortForm)
        {
            const int digit = HexDigit(digits[channel]);
            if (digit < 0)
            {
                return std::nullopt;
            }
            // Repeating a digit is digit * 16 + digit, so "8" gives 136, the same as "88".
            value = digit * 17;
        }
        else
        {
            const int high = HexDigit(digits[channel * 2]);
            const int low = HexDigit(digits[channel * 2 + 1]);
            if (high < 0 || low < 0)
            {
                return std::nullopt;
            }
            value = high * 16 + low;
        }
        values[channel] = static_cast<float>(value) / 255.0f;
    }
    return Colour{values[0], values[1], values[2], values[3]};
}

Colour ColourUtils::CreateColourFromHex(const char* i_text)
{
    // A string_view must not be built from a null pointer, so null is answered here.
    return i_text == nullptr ? Colour{} : CreateColourFromHex(std::string_view(i_text));
}

Colour ColourUtils::CreateColourFromHex(std::string_view i_text)
{
    std::string text(i_text);
    if (!text.empty() && text.front() != '#')
    {
        text.insert(text.begin(), '#');
    }
    return TryParseHtmlColour(text).value_or(Colour{});
}
} // namespace Brisko::Toolbox::Utils
