#pragma once

#include "analytics/service/MeasureSet.h"
#include "core/storage/ISaverAndLoader.h"
#include "engine/nrbf/Nrbf.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Brisko::Services::Analytics::AnalyticsStorage
{

// The analytics manager's record of the player's launches. Loaded once per launch (with the launch
// bookkeeping of Init), saved by the manager. Time spans count from 1970-01-01 UTC.
class AnalyticsData
{
public:
    static constexpr const char* kObjectID = "AnalyticsData";
    static constexpr const char* kLogTag = "AnalyticsData";
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.Analytics.AnalyticsStorage.AnalyticsData",
                                                     engine::nrbf::kGameLibrary};

    // The three time spans read the device clock separately.
    AnalyticsData();

    [[nodiscard]] bool PlayerReactivated() const { return playerReactivated; }
    [[nodiscard]] AnalyticEventMetadata& GetAnalyticEventMetadata() { return eventMetaData; }

    // The launch bookkeeping: previous start, day mark, update check, consecutive days, reactivation,
    // user type.
    void Init();

    // A fresh record without a valid saver (logged); else the stored one (a fresh one when missing or
    // unreadable), brought up to date by Init.
    static std::shared_ptr<AnalyticsData>
    LoadAnalyticsData(Toolbox::SaverAndLoaderWrapper::ISaverAndLoader* i_saverAndLoader);
    static bool SaveAnalyticsData(const AnalyticsData& i_record,
                                  Toolbox::SaverAndLoaderWrapper::ISaverAndLoader* i_saverAndLoader);

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("timeSessionStart", timeSessionStart);
        io_a.Member("lastSessionTime", lastSessionTime);
        io_a.Member("firstDayPlayed", firstDayPlayed);
        io_a.Member("lastDayPlayed", lastDayPlayed);
        io_a.Member("sessionsToday", sessionsToday);
        io_a.Member("timeSinceLastSession", timeSinceLastSession);
        io_a.Member("lastGameVersion", lastGameVersion);
        io_a.Member("lastGameVersionAsStr", lastGameVersionAsStr);
        io_a.Member("sessionsSinceUpdate", sessionsSinceUpdate);
        io_a.Member("consecutiveDaysPlaying", consecutiveDaysPlaying);
        io_a.Member("reactivationDay", reactivationDay);
        io_a.Member("playerReactivated", playerReactivated);
        io_a.Member("daysPlayedSinceReactivation", daysPlayedSinceReactivation);
        io_a.Member("sessionCountSinceRactivation", sessionCountSinceRactivation);
        io_a.Member("sessionCount", sessionCount);
        io_a.Member("firstVersion", firstVersion);
        io_a.Member("userType", userType);
        io_a.Member("totalGameTime", totalGameTime);
        io_a.Member("eventMetaData", eventMetaData);
        io_a.Member("spentCount", spentCount);
        io_a.Member("lifeTimeSpent", lifeTimeSpent);
    }

    double timeSessionStart = 0.0;
    double lastSessionTime = 0.0;
    engine::TimeSpan firstDayPlayed;
    engine::TimeSpan lastDayPlayed;
    std::int32_t sessionsToday = 0;
    double timeSinceLastSession = 0.0;
    float lastGameVersion = -1.0f;
    std::optional<std::string> lastGameVersionAsStr;
    std::int32_t sessionsSinceUpdate = 0;
    std::int32_t consecutiveDaysPlaying = 0;
    engine::TimeSpan reactivationDay;
    bool playerReactivated = false;
    std::int32_t daysPlayedSinceReactivation = -1;
    std::int32_t sessionCountSinceRactivation = -1;
    std::int32_t sessionCount = 0;
    std::optional<std::string> firstVersion;
    char16_t userType = u'x';
    std::int32_t totalGameTime = 0;
    AnalyticEventMetadata eventMetaData;
    std::int32_t spentCount = 0;
    float lifeTimeSpent = 0.0f;
};
} // namespace Brisko::Services::Analytics::AnalyticsStorage
