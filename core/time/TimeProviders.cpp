/*
 * Reads the engine's device clock afresh on each call and keeps no state.
 */
#include "core/time/TimeProviders.h"

#include "engine/time/DeviceClock.h"

namespace Brisko::Toolbox::TimeUtils
{
engine::DateTime DeviceTimeProvider::GetUTCNow() const
{
    return engine::DeviceClock::UtcNow();
}
} // namespace Brisko::Toolbox::TimeUtils
