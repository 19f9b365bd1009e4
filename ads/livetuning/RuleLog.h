#pragma once

#include "engine/time/DateTime.h"

#include <map>
#include <string>
#include <string_view>

namespace Brisko::Toolbox::TimeUtils
{
class IReliableTimeProvider;
}

namespace Brisko::Services::Rules
{
// When a time-limited rule first held.
class RuleLogEntry
{
public:
    RuleLogEntry(std::string i_sRuleName, engine::DateTime i_tDateFirstTrue)
        : m_sRuleName(std::move(i_sRuleName)), m_tDateFirstTrue(i_tDateFirstTrue)
    {
    }

    engine::TimeSpan TimeSinceRuleWasFirstTrue(engine::DateTime i_utcNow) const { return i_utcNow - m_tDateFirstTrue; }

    std::string m_sRuleName;
    engine::DateTime m_tDateFirstTrue;
};

// Remembers the first time each time-limited rule held. "Now" is read once per engine frame and
// shared by every rule log, so all rule checks of one frame see the same time. Without a clock,
// or with an invalid one, now is the device's UTC time. Main thread only.
class RuleLog
{
public:
    RuleLog() = default;

    // The clock is borrowed and must outlive the log; null means the device's clock.
    void SetTimeProvider(const Brisko::Toolbox::TimeUtils::IReliableTimeProvider* i_timeProvider)
    {
        m_timeProvider = i_timeProvider;
    }

    void UpdateCachedUTCNow();
    // Records the rule with the cached now unless it is already recorded; true when recorded now.
    bool LogRuleIsTrue(std::string_view i_ruleName);
    bool WasRuleEverTrue(std::string_view i_ruleName) const;
    // Cached now minus the first-true time; the maximum span for a rule never recorded.
    engine::TimeSpan TimeSinceRuleWasFirstTrue(std::string_view i_ruleName) const;
    void RemoveRuleHistory(std::string_view i_ruleName);
    const RuleLogEntry* GetIfExists(std::string_view i_ruleName) const;

    static engine::DateTime GetCachedUTCNow() { return ms_utcNow; }
    // Forgets the cached now, so the next refresh reads the clock whatever the frame (a fresh
    // engine restarts its frame count).
    static void ResetCachedUTCNow() { ms_utcNowFrameCount = -1; }

private:
    std::map<std::string, RuleLogEntry, std::less<>> m_ruleLog;
    const Brisko::Toolbox::TimeUtils::IReliableTimeProvider* m_timeProvider = nullptr;

    static engine::DateTime ms_utcNow;
    static int ms_utcNowFrameCount;
};
} // namespace Brisko::Services::Rules
