#pragma once

#include "core/time/ITimeModifier.h"

#include <cstdint>
#include <string>

namespace Brisko::Services::Timekeeping
{
// A testing modifier: shifts timestamps by a number of seconds kept in the stored preferences (a 32-bit
// int, read afresh on every call). Nothing in the system creates one.
class DebugTimeOffsetTimeModifier : public ITimeModifier
{
public:
    explicit DebugTimeOffsetTimeModifier(std::string i_prefKey = "DebugTimeOffsetSeconds")
        : m_storedPrefKeyForStoringDebugTimeOffsetSeconds(std::move(i_prefKey))
    {
    }

    std::string GetTimeModifierID() const override { return "DebugTimeOffsetTimeModifier"; }
    std::int64_t GetDebugSecondsOffset() const;
    // Stores the low 32 bits and saves the preferences at once.
    void SetDebugSecondsOffset(std::int64_t i_seconds);
    engine::TimeSpan GetDebugTimeOffset() const;
    engine::DateTime ModifyThisTimestamp(std::string_view i_opInfo, engine::DateTime i_timestamp) const override;
    engine::DateTime UnModifyThisTimestamp(std::string_view i_opInfo, engine::DateTime i_timestamp) const override;

private:
    std::string m_storedPrefKeyForStoringDebugTimeOffsetSeconds;
};
} // namespace Brisko::Services::Timekeeping
