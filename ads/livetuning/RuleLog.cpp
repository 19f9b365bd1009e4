/*
 * Keeps the moment each rule was first recorded as true and measures time from it. Call
 * UpdateCachedUTCNow first in a frame, because recording and measuring use the cached time and do
 * not read the clock. The cache is static, so the first log to refresh in a frame sets the time
 * for all.
 */
#include "ads/livetuning/RuleLog.h"

#include "core/time/TimeProviders.h"
#include "core/time/TimeUtil.h"
#include "engine/time/Time.h"

namespace Brisko::Services::Rules
{
engine::DateTime RuleLog::ms_utcNow;
// Differs from real frame counts, so the first refresh reads the clock.
int RuleLog::ms_utcNowFrameCount = -1;

void RuleLog::UpdateCachedUTCNow()
{
    const int frame = engine::Time::frameCount();
    if (frame != ms_utcNowFrameCount)
    {
        bool bValid = false;
        ms_utcNow = Brisko::Toolbox::TimeUtils::TimeUtil::UTCTime(m_timeProvider, bValid);
        ms_utcNowFrameCount = frame;
    }
}

bool RuleLog::LogRuleIsTrue(std::string_view i_ruleName)
{
    if (m_ruleLog.find(i_ruleName) != m_ruleLog.end())
    {
        // The first moment stays; overwriting it would restart the measured span.
        return false;
    }
    m_ruleLog.emplace(std::string(i_ruleName), RuleLogEntry(std::string(i_ruleName), ms_utcNow));
    return true;
}

bool RuleLog::WasRuleEverTrue(std::string_view i_ruleName) const
{
    return m_ruleLog.find(i_ruleName) != m_ruleLog.end();
}

engine::TimeSpan RuleLog::TimeSinceRuleWasFirstTrue(std::string_view i_ruleName) const
{
    const RuleLogEntry* entry = GetIfExists(i_ruleName);
    return entry != nullptr ? entry->TimeSinceRuleWasFirstTrue(ms_utcNow) : engine::TimeSpan::MaxValue();
}

void RuleLog::RemoveRuleHistory(std::string_view i_ruleName)
{
    const auto found = m_ruleLog.find(i_ruleName);
    if (found != m_ruleLog.end())
    {
        m_ruleLog.erase(found);
    }
}

const RuleLogEntry* RuleLog::GetIfExists(std::string_view i_ruleName) const
{
    const auto found = m_ruleLog.find(i_ruleName);
    return found != m_ruleLog.end() ? &found->second : nullptr;
}
} // namespace Brisko::Services::Rules
