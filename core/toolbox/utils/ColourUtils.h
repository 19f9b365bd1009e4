#pragma once

#include "engine/render/Color.h"

#include <optional>
#include <string_view>

namespace Brisko::Toolbox::Utils
{
// The engine's RGBA colour, channels in 0..1.
using Colour = engine::Color;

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
} // namespace Brisko::Toolbox::Utils
