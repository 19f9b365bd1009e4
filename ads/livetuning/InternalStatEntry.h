#pragma once

#include "engine/time/DateTime.h"

#include <string>

namespace Brisko::Services::Rules
{
class StatManager;

// One named integer stat. A stat that resets on expiry drops to 0 at the first expiry pass
// after the day it was last changed, copying its old value to the save-to stat when one is named.
class InternalStatEntry
{
public:
    InternalStatEntry(engine::DateTime i_utcNow, std::string i_sStatName)
        : m_sStatName(std::move(i_sStatName)), m_tDateLastChanged(i_utcNow)
    {
    }

    int GetStatValue() const { return m_iStatValue; }
    void SetStatValue(int i_value, engine::DateTime i_utcNow);
    // Wraps around on overflow, as a 32-bit counter does.
    void AdjustStatValue(int i_amount, engine::DateTime i_utcNow);
    // Resets the stat when it resets on expiry and was last changed before i_expiryMoment.
    // The old value goes to the stat manager of the published rule manager's collection, or to
    // i_owner when that has none.
    void CheckForStatExpiry(engine::DateTime i_expiryMoment, engine::DateTime i_utcNow, StatManager& i_owner);

    std::string m_sStatName;
    int m_iStatValue = 0;
    engine::DateTime m_tDateLastChanged;
    bool m_bResetOnExpiry = false;
    std::string m_sStatNameToSaveToOnReset;
};
} // namespace Brisko::Services::Rules
