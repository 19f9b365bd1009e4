/*
 * Turns a stored count of seconds into a time span and adds it to a timestamp or takes it away
 * again. Both directions go through the same getter, so no offset is held in memory.
 */
#include "core/time/TimeService/DebugTimeOffsetTimeModifier.h"

#include "engine/io/Prefs.h"

namespace Brisko::Services::Timekeeping
{
std::int64_t DebugTimeOffsetTimeModifier::GetDebugSecondsOffset() const
{
    return engine::Prefs::GetInt(m_storedPrefKeyForStoringDebugTimeOffsetSeconds, 0);
}

void DebugTimeOffsetTimeModifier::SetDebugSecondsOffset(std::int64_t i_seconds)
{
    // Goes through unsigned types so that a count outside the int range wraps: 3000000000 is read
    // back as -1294967296.
    engine::Prefs::SetInt(m_storedPrefKeyForStoringDebugTimeOffsetSeconds,
                          static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(i_seconds))));
    engine::Prefs::Save();
}

engine::TimeSpan DebugTimeOffsetTimeModifier::GetDebugTimeOffset() const
{
    return engine::TimeSpan(GetDebugSecondsOffset() * engine::TimeSpan::TicksPerSecond);
}

engine::DateTime DebugTimeOffsetTimeModifier::ModifyThisTimestamp(std::string_view, engine::DateTime i_timestamp) const
{
    return i_timestamp + GetDebugTimeOffset();
}

engine::DateTime DebugTimeOffsetTimeModifier::UnModifyThisTimestamp(std::string_view,
                                                                    engine::DateTime i_timestamp) const
{
    // Undoes ModifyThisTimestamp only while the stored offset is the same for both calls.
    return i_timestamp - GetDebugTimeOffset();
}
} // namespace Brisko::Services::Timekeeping
