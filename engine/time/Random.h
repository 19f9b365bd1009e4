#pragma once

#include <cstdint>

namespace engine
{

// A seeded pseudo-random source (xorshift128); the same seed always gives the same sequence.
class RandomSource
{
public:
    explicit RandomSource(std::uint32_t i_seed = 0) { InitState(i_seed); }

    void InitState(std::uint32_t i_seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    int Range(int i_min, int i_maxExclusive);
    // A float in [min, max] (either order).
    float Range(float i_min, float i_max);
    // A float in [0, 1].
    float value();
    std::uint32_t NextUInt();

private:
    std::uint32_t m_x = 0;
    std::uint32_t m_y = 0;
    std::uint32_t m_z = 0;
    std::uint32_t m_w = 0;
};

// Static access to the current engine's random source for component code.
class Random
{
public:
    static void InitState(std::uint32_t i_seed);
    static int Range(int i_min, int i_maxExclusive);
    static float Range(float i_min, float i_max);
    static float value();
};

} // namespace engine
