#pragma once

#include <optional>
#include <string_view>

namespace Brisko::Toolbox::Utils
{
    // Red, green, blue and alpha in 0..1.
    struct Colour
    {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;

        bool operator==(const Colour&) const = default;
    };

    class ColourUtils
    {
    public:
        // HTML hex colour: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
        [[nodiscard]] static std::optional<Colour> TryParseHtmlColour(std::string_view i_text);

        // Puts a "#" in front of a non-empty text without one; white (1, 1, 1, 1) when the text is
        // missing or does not parse.
        [[nodiscard]] static Colour CreateColourFromHex(const char* i_text);
        [[nodiscard]] static Colour CreateColourFromHex(std::string_view i_text);
    };
}
