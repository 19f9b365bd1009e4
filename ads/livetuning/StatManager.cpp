/*
 * Holds integer stats by name, answers a few string stats from the platform, and resets expired
 * integer stats. UpdateCachedStats takes the start of the local day as the expiry moment and lets
 * each entry decide whether to reset. CheckCache runs that pass when none has run in the current
 * frame. Setting an unknown stat creates it through GetOrAdd, while reading one gives 0 without
 * adding it.
 */
#include "ads/livetuning/StatManager.h"

#include "core/time/TimeProviders.h"
#include "core/time/TimeUtil.h"
#include "engine/device/SystemInfo.h"
#include "engine/object/Services.h"
#include "engine/time/Time.h"

#include <vector>

namespace Brisko::Services::Rules
{
StatManager::~StatManager() = default;

void StatManager::SetInstance(StatManager* i_manager)
{
    if (i_manager == nullptr)
    {
        engine::Unpublish<StatManager>();
        return;
    }
    i_manager->m_publication = engine::Publish<StatManager>(i_manager);
}

int StatManager::GetIntStat(std::string_view i_statName)
{
    const auto found = m_intStats.find(i_statName);
    if (found != m_intStats.end())
    {
        return found->second.GetStatValue();
    }
    CheckCache();
    Log("Warning, couldn't find IntStat '" + std::string(i_statName) + "' will return 0");
    return 0;
}

std::string StatManager::GetStringStat(std::string_view i_statName)
{
    CheckCache();
    if (i_statName == "Platform")
    {
        return "ANDROID";
    }
    if (i_statName == "Region")
    {
        return engine::SystemInfo::RegionIso3();
    }
    if (i_statName == "SystemLanguage")
    {
        // The empty argument selects the name table by its type; the device's language is the
        // value looked up.
        return engine::GetEnumTable(engine::SystemLanguage{}).ToString(engine::SystemInfo::Language());
    }
    Log("Warning, couldn't find StringStat '" + std::string(i_statName) + "' will return ''");
    return {};
}

void StatManager::UpdateCachedStats()
{
    // Given as UTC to compare with the UTC change times. At UTC+2 the day starts at 22:00 UTC: a
    // stat changed at 21:59 has expired, one changed at 22:00 has not.
    const engine::DateTime expiryMoment =
        Brisko::Toolbox::TimeUtils::TimeUtil::GetTodayStartInLocalTimezoneRepresentedAsUTC(m_timeProvider);
    const engine::DateTime now = UTCNow();

    // A reset may create the save-to stat; walk the names as they were when the pass began.
    std::vector<std::string> names;
    names.reserve(m_intStats.size());
    for (const auto& [name, entry] : m_intStats)
    {
        names.push_back(name);
    }
    for (const std::string& name : names)
    {
        const auto found = m_intStats.find(name);
        if (found != m_intStats.end())
        {
            // A save-to stat written by an earlier reset in this pass carries the current time, so
            // its copied value is not cleared when its turn comes.
            found->second.CheckForStatExpiry(expiryMoment, now, *this);
        }
    }
    m_bCacheValid = true;
    m_iCacheBuildFrame = engine::Time::frameCount();
}

int StatManager::SetIntStat(std::string_view i_statName, int i_value)
{
    const engine::DateTime now = UTCNow();
    GetOrAdd(i_statName).SetStatValue(i_value, now);
    return i_value;
}

InternalStatEntry& StatManager::GetOrAdd(std::string_view i_statName)
{
    auto found = m_intStats.find(i_statName);
    if (found == m_intStats.end())
    {
        // A new entry starts at 0 and does not reset on expiry unless its flag is set afterwards.
        found = m_intStats.emplace(std::string(i_statName), InternalStatEntry(UTCNow(), std::string(i_statName))).first;
    }
    return found->second;
}

void StatManager::CheckCache()
{
    if (!m_bCacheValid || m_iCacheBuildFrame != engine::Time::frameCount())
    {
        UpdateCachedStats();
    }
}

void StatManager::Log(std::string_view) {}

engine::DateTime StatManager::UTCNow() const
{
    bool bValid = false;
    return Brisko::Toolbox::TimeUtils::TimeUtil::UTCTime(m_timeProvider, bValid);
}
} // namespace Brisko::Services::Rules
