#pragma once

#include "engine/time/DateTime.h"

namespace engine
{
// The date of this source, set by hand when a release is cut: no correct clock can show an earlier
// date while this build runs, so network time replies dated before it are refused.
struct BuildDate
{
    static constexpr int kYear = 2026;
    static constexpr int kMonth = 12;
    static constexpr int kDay = 27;

    // Midnight UTC at the start of the build date.
    static DateTime Utc() { return *DateTime::FromComponents(kYear, kMonth, kDay, 0, 0, 0, 0, DateTimeKind::Utc); }
};
} // namespace engine
