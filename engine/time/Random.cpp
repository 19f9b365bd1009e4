/*
 * Produces repeatable pseudo-random numbers from four words of state. Each draw goes through
 * NextUInt and advances that state, so adding or dropping one shifts the later results. The static
 * Random calls use the current engine's source, or a fallback with its own state when there is
 * none.
 */
#include "engine/time/Random.h"

#include "engine/object/Engine.h"

namespace engine
{

void RandomSource::InitState(std::uint32_t i_seed)
{
    // Spread the seed over the four words (Knuth's multiplier), keeping the state non-zero.
    m_x = i_seed;
    m_y = m_x * 1812433253u + 1u;
    m_z = m_y * 1812433253u + 1u;
    m_w = m_z * 1812433253u + 1u;
    // From an all-zero state NextUInt would return 0 for ever.
    if ((m_x | m_y | m_z | m_w) == 0)
    {
        m_w = 1;
    }
}

std::uint32_t RandomSource::NextUInt()
{
    const std::uint32_t t = m_x ^ (m_x << 11);
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = m_w ^ (m_w >> 19) ^ t ^ (t >> 8);
    return m_w;
}

int RandomSource::Range(int i_min, int i_maxExclusive)
{
    if (i_maxExclusive <= i_min)
    {
        return i_min;
    }
    // Widened to 64 bits because the span can exceed an int. For Range(-2, 3) the span is 5, and a
    // draw of 13 gives -2 + 3 = 1.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(i_maxExclusive) - i_min);
    return static_cast<int>(i_min + static_cast<std::int64_t>(NextUInt() % span));
}

float RandomSource::value()
{
    // 23 bits fit a float exactly, and dividing by their maximum makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomSource::Range(float i_min, float i_max)
{
    return i_min + (i_max - i_min) * value();
}

namespace
{

RandomSource& Source()
{
    if (Engine* engine = Engine::Current())
    {
        return engine->random();
    }
    static RandomSource s_fallback;
    return s_fallback;
}

} // namespace

void Random::InitState(std::uint32_t i_seed)
{
    Source().InitState(i_seed);
}
int Random::Range(int i_min, int i_maxExclusive)
{
    return Source().Range(i_min, i_maxExclusive);
}
float Random::Range(float i_min, float i_max)
{
    return Source().Range(i_min, i_max);
}
float Random::value()
{
    return Source().value();
}

} // namespace engine
