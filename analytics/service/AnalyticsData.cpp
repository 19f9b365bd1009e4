/*
 * Keeps the launch record in storage and brings its session, version and activity fields up to
 * date when it is loaded. LoadAnalyticsData starts from a fresh record, swaps in the stored one if
 * it can be read, then runs Init. Init takes one gap since lastDayPlayed and shares it between its
 * steps; the user type comes last because it reads the reactivation fields set just before. The
 * manager adds the current launch to the counters afterwards.
 */
#include "analytics/service/AnalyticsData.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "core/time/TimeUtil.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Application.h"
#include "engine/text/Version.h"

#include <optional>

namespace Brisko::Services::Analytics::AnalyticsStorage
{
using Toolbox::Logging::BriskoLogger;
using Toolbox::TimeUtils::TimeUtil;

namespace
{
void PanicNoSaver()
{
    BriskoLogger::Assert(false, AnalyticsData::kLogTag,
                         ServicesFoundation::ServiceManagerLifecycle::kSaverAndLoaderNotSetMessage);
    BriskoLogger::LogError(AnalyticsData::kLogTag,
                           ServicesFoundation::ServiceManagerLifecycle::kSaverAndLoaderNotSetMessage);
}
} // namespace

AnalyticsData::AnalyticsData()
    : firstDayPlayed(TimeUtil::GetDeviceBasedTimeSpanSinceUnixEpoch()),
      lastDayPlayed(TimeUtil::GetDeviceBasedTimeSpanSinceUnixEpoch()),
      reactivationDay(TimeUtil::GetDeviceBasedTimeSpanSinceUnixEpoch())
{
}

void AnalyticsData::Init()
{
    const engine::TimeSpan now = TimeUtil::GetDeviceBasedTimeSpanSinceUnixEpoch();
    // Zero means no launch has been recorded yet, so lastSessionTime keeps its default instead of
    // taking a start that never happened.
    if (timeSessionStart != 0.0)
    {
        lastSessionTime = timeSessionStart;
    }
    timeSessionStart = TimeUtil::GetDeviceBasedUnixTimestamp();

    // Steps below use d as it was before the day mark moves.
    const engine::TimeSpan sinceDayMark = now - lastDayPlayed;
    // A rolling window, not a calendar day: launches 10 and 20 hours after the mark leave it in
    // place, while one at 25 hours restarts the count and moves the mark to now.
    if (sinceDayMark.TotalHours() > 24.0)
    {
        sessionsToday = 0;
        lastDayPlayed = now;
    }
    timeSinceLastSession = sinceDayMark.TotalSeconds();

    const std::string appVersion = engine::Application::Version();
    if (!firstVersion)
    {
        firstVersion = appVersion;
    }
    // Filling in a missing version first makes the dereference below valid, and a new record then
    // compares equal to the running version rather than as an update.
    if (!lastGameVersionAsStr)
    {
        lastGameVersionAsStr = appVersion;
    }

    const std::optional<engine::text::Version> current = engine::text::Version::Parse(appVersion);
    const std::optional<engine::text::Version> last = engine::text::Version::Parse(*lastGameVersionAsStr);
    if (!current || !last)
    {
        BriskoLogger::Assert(false, kLogTag, "Unable to parse last game version");
    }
    else if (*current > *last)
    {
        sessionsSinceUpdate = 0;
        lastGameVersionAsStr = appVersion;
    }

    if (sinceDayMark.Days() <= 1)
    {
        ++consecutiveDaysPlaying;
    }
    else
    {
        consecutiveDaysPlaying = 0;
    }

    // The counters start at -1 so that the next increment gives 0: the manager's increment after
    // this load makes the returning launch session 0.
    if (sinceDayMark.Days() >= 8)
    {
        playerReactivated = true;
        daysPlayedSinceReactivation = -1;
        sessionCountSinceRactivation = -1;
        reactivationDay = now;
    }
    else if (sinceDayMark.TotalHours() > 24.0 && playerReactivated)
    {
        ++daysPlayedSinceReactivation;
    }

    // The new-player test comes first, so a player who meets both conditions is 'n', not 'r'.
    if ((now - firstDayPlayed).Days() <= 7)
    {
        userType = u'n';
    }
    else if (playerReactivated && (now - reactivationDay).Days() <= 7)
    {
        userType = u'r';
    }
    else
    {
        userType = u'x';
    }
}

std::shared_ptr<AnalyticsData>
AnalyticsData::LoadAnalyticsData(Toolbox::SaverAndLoaderWrapper::ISaverAndLoader* i_saverAndLoader)
{
    auto record = std::make_shared<AnalyticsData>();
    if (i_saverAndLoader == nullptr || !i_saverAndLoader->IsValid())
    {
        PanicNoSaver();
        return record;
    }
    bool bSuccess = false;
    // Loads into a temporary, so a failed read leaves the fresh record untouched.
    AnalyticsData loaded = i_saverAndLoader->LoadObject<AnalyticsData>(kObjectID, kObjectID, nullptr, bSuccess);
    if (bSuccess)
    {
        *record = std::move(loaded);
    }
    record->Init();
    return record;
}

bool AnalyticsData::SaveAnalyticsData(const AnalyticsData& i_record,
                                      Toolbox::SaverAndLoaderWrapper::ISaverAndLoader* i_saverAndLoader)
{
    if (i_saverAndLoader == nullptr || !i_saverAndLoader->IsValid())
    {
        PanicNoSaver();
        return false;
    }
    return i_saverAndLoader->SaveObject(kObjectID, kObjectID, i_record);
}
} // namespace Brisko::Services::Analytics::AnalyticsStorage
