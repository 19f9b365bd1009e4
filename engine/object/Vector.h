/*
 * Supplies the small float vectors that the transform, camera and ray cast code pass by value.
 * Operators return new vectors and leave their operands alone, and default construction gives zero
 * in each component.
 */
#pragma once

#include <cmath>

namespace engine
{

// Plain 2D/3D float vectors of the engine's object and render models.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float i_x, float i_y) : x(i_x), y(i_y) {}

    constexpr Vector2 operator+(Vector2 i_o) const { return {x + i_o.x, y + i_o.y}; }
    constexpr Vector2 operator-(Vector2 i_o) const { return {x - i_o.x, y - i_o.y}; }
    constexpr Vector2 operator*(float i_f) const { return {x * i_f, y * i_f}; }
    // Compares components exactly, with no tolerance, so results that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float i_x, float i_y, float i_z = 0.0f) : x(i_x), y(i_y), z(i_z) {}
    // Explicit, so a 2D vector never turns into a 3D one unnoticed; z stays 0. XY() goes the other
    // way and drops z.
    constexpr explicit Vector3(Vector2 i_v) : x(i_v.x), y(i_v.y) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }

    constexpr Vector3 operator+(Vector3 i_o) const { return {x + i_o.x, y + i_o.y, z + i_o.z}; }
    constexpr Vector3 operator-(Vector3 i_o) const { return {x - i_o.x, y - i_o.y, z - i_o.z}; }
    constexpr Vector3 operator*(float i_f) const { return {x * i_f, y * i_f, z * i_f}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

    // Linear blend, the factor clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 i_a, Vector3 i_b, float i_t)
    {
        // Clamping keeps the result between the two ends: from 10 to 20, a factor of 0.25 gives
        // 12.5 and a factor of 3 gives 20.
        const float t = i_t < 0.0f ? 0.0f : (i_t > 1.0f ? 1.0f : i_t);
        return {i_a.x + (i_b.x - i_a.x) * t, i_a.y + (i_b.y - i_a.y) * t, i_a.z + (i_b.z - i_a.z) * t};
    }
};

} // namespace engine
