/*
 * Reads UTC from network time or the device clock, choosing anew on each call, so consecutive
 * readings can come from different clocks.
 */
#include "core/time/NTPBasedTimeProvider.h"

#include "core/time/NTPTime.h"
#include "engine/time/DeviceClock.h"

namespace Brisko::Toolbox::TimeUtils
{
bool NTPBasedTimeProvider::IsValid() const
{
    return NTPTime::IsValid();
}

engine::DateTime NTPBasedTimeProvider::GetUTCNow() const
{
    return NTPTime::IsValid() ? NTPTime::Instance()->NetworkDateTimeUTC() : engine::DeviceClock::UtcNow();
}
} // namespace Brisko::Toolbox::TimeUtils
