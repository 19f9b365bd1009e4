#pragma once

#include "engine/time/DateTime.h"

namespace Brisko::Toolbox::TimeUtils::Private
{
// The device-local wall time i_local (its kind is ignored) as a UTC instant, never failing: a wall time
// that daylight-saving time skips resolves to the first instant after the gap, one that occurs twice to
// the earlier instant.
engine::DateTime LocalToUTC(engine::DateTime i_local);
} // namespace Brisko::Toolbox::TimeUtils::Private
