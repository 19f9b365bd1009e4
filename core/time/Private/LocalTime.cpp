#include "core/time/Private/LocalTime.h"

#include "engine/time/DeviceClock.h"

#include <algorithm>
#include <array>

namespace Brisko::Toolbox::TimeUtils::Private
{
namespace
{
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Ticks of the local wall clock at the UTC instant of i_utcTicks.
std::int64_t WallTicks(std::int64_t i_utcTicks)
{
    return engine::IDeviceClock::ToLocal(DateTime(i_utcTicks, DateTimeKind::Utc)).Ticks();
}
} // namespace

DateTime LocalToUTC(DateTime i_local)
{
    const std::int64_t wall = i_local.Ticks();
    // Every offset in use lies within a day of UTC, so the offsets seen a day either side and at the wall
    // time itself cover both sides of any transition near it.
    const std::array<std::int64_t, 3> probes = {wall - TimeSpan::TicksPerDay, wall, wall + TimeSpan::TicksPerDay};
    std::int64_t earliest = -1;
    std::int64_t lowCandidate = wall;
    std::int64_t highCandidate = wall;
    for (const std::int64_t probe : probes)
    {
        const std::int64_t offset = WallTicks(probe) - probe;
        const std::int64_t candidate = wall - offset;
        lowCandidate = std::min(lowCandidate, candidate);
        highCandidate = std::max(highCandidate, candidate);
        if (candidate >= 0 && WallTicks(candidate) == wall && (earliest < 0 || candidate < earliest))
        {
            earliest = candidate;
        }
    }
    if (earliest >= 0)
    {
        return DateTime(earliest, DateTimeKind::Utc);
    }
    // In a gap: the wall clock jumps from below i_local to above it between the two candidates. Find the
    // first instant whose wall time is not below i_local, to the tick.
    std::int64_t low = std::max<std::int64_t>(lowCandidate, 0);
    std::int64_t high = std::max<std::int64_t>(highCandidate, 0);
    while (low < high)
    {
        const std::int64_t middle = low + (high - low) / 2;
        if (WallTicks(middle) >= wall)
        {
            high = middle;
        }
        else
        {
            low = middle + 1;
        }
    }
    return DateTime(high, DateTimeKind::Utc);
}
} // namespace Brisko::Toolbox::TimeUtils::Private
