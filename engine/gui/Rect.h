#pragma once

#include "engine/object/Vector.h"

namespace engine
{
// A rectangle of the immediate-mode GUI: screen pixels, origin at the top-left corner, y growing downwards.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Left and top edges inside, right and bottom edges outside.
    constexpr bool Contains(Vector2 i_point) const
    {
        return i_point.x >= x && i_point.x < x + width && i_point.y >= y && i_point.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};
} // namespace engine
