#pragma once

#include "ads/livetuning/InternalStatEntry.h"
#include "engine/object/Services.h"

#include <map>
#include <string>
#include <string_view>

namespace Brisko::Toolbox::TimeUtils
{
class IReliableTimeProvider;
}

namespace Brisko::Services::Rules
{
// Named integer stats that may reset daily at local midnight, plus text stats about the device.
// The expiry pass runs at most once per engine frame, and only from a read of a missing integer
// stat or of a text stat. Without a clock, or with an invalid one, now is the device's UTC time.
// Main thread only.
class StatManager
{
public:
    StatManager() = default;
    // Unpublishes itself when it is the published instance.
    virtual ~StatManager();
    StatManager(const StatManager&) = delete;
    StatManager& operator=(const StatManager&) = delete;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // Publishes i_manager (not owned) in the current engine; null unpublishes.
    static void SetInstance(StatManager* i_manager);
    static StatManager* GetInstance() { return engine::Published<StatManager>(); }

    // The clock is borrowed and must outlive the manager; null means the device's clock.
    void SetTimeProvider(const Brisko::Toolbox::TimeUtils::IReliableTimeProvider* i_timeProvider)
    {
        m_timeProvider = i_timeProvider;
    }

    // An existing stat answers its stored value at once; a missing one answers 0.
    virtual int GetIntStat(std::string_view i_statName);
    // "Platform", "Region" (ISO 3166 alpha-3) or "SystemLanguage"; empty for any other name.
    virtual std::string GetStringStat(std::string_view i_statName);
    virtual void UpdateCachedStats();

    int SetIntStat(std::string_view i_statName, int i_value);
    InternalStatEntry& GetOrAdd(std::string_view i_statName);
    void CheckCache();

    // Diagnostics of the stats; writes nothing.
    static void Log(std::string_view i_message);

private:
    engine::DateTime UTCNow() const;

    engine::ServiceToken m_publication;

    bool m_bCacheValid = false;
    int m_iCacheBuildFrame = -1;
    std::map<std::string, InternalStatEntry, std::less<>> m_intStats;
    const Brisko::Toolbox::TimeUtils::IReliableTimeProvider* m_timeProvider = nullptr;
};
} // namespace Brisko::Services::Rules
