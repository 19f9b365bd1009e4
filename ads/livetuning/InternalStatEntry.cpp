/*
 * Changes one stat's value and its change time together, because the expiry test compares that
 * time with the expiry moment.
 */
#include "ads/livetuning/InternalStatEntry.h"

#include "ads/livetuning/RuleManager.h"
#include "ads/livetuning/StatManager.h"

#include <cstdint>

namespace Brisko::Services::Rules
{
void InternalStatEntry::SetStatValue(int i_value, engine::DateTime i_utcNow)
{
    m_iStatValue = i_value;
    m_tDateLastChanged = i_utcNow;
}

void InternalStatEntry::AdjustStatValue(int i_amount, engine::DateTime i_utcNow)
{
    // Adds as unsigned, where wrapping is defined, while signed overflow would not be: 2147483647
    // plus 1 gives -2147483648.
    m_iStatValue = static_cast<int>(static_cast<std::uint32_t>(m_iStatValue) + static_cast<std::uint32_t>(i_amount));
    m_tDateLastChanged = i_utcNow;
}

void InternalStatEntry::CheckForStatExpiry(engine::DateTime i_expiryMoment, engine::DateTime i_utcNow,
                                           StatManager& i_owner)
{
    if (!m_bResetOnExpiry || !(m_tDateLastChanged < i_expiryMoment))
    {
        return;
    }
    StatManager::Log("Resetting expired stat '" + m_sStatName + "'");
    if (!m_sStatNameToSaveToOnReset.empty())
    {
        // The copy must come before the value is cleared below, or the save-to stat would receive
        // 0.
        StatManager* target = RuleManager::Get().GetStatManager();
        (target != nullptr ? *target : i_owner).SetIntStat(m_sStatNameToSaveToOnReset, m_iStatValue);
    }
    m_iStatValue = 0;
    m_tDateLastChanged = i_utcNow;
}
} // namespace Brisko::Services::Rules
