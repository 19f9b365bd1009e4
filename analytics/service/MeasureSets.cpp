/*
 * Gathers standard values about the app, device and player record and copies them into event
 * dictionaries. For the universal set, LoadData has to run before PushDataToDict, which copies the
 * fields as they stand and refreshes nothing. The game-agnostic set has just the copying step
 * here. The store creates whichever of the two sets is missing and can flag the existing ones as
 * loaded from file.
 */
#include "analytics/service/MeasureSets.h"

#include "analytics/service/AnalyticsManager.h"
#include "core/toolbox/utils/HashUtils.h"
#include "core/toolbox/utils/TextUtils.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/time/DeviceClock.h"

namespace Brisko::Services::Analytics::AnalyticsMeasureSets
{
namespace
{
// Keeps a missing text apart from a present one: the first becomes the variant's empty state, the
// second is passed on unchanged.
AnalyticsValue TextOrNull(const std::optional<std::string>& i_text)
{
    if (!i_text)
    {
        return std::monostate{};
    }
    return *i_text;
}
} // namespace

void UniversalMeasureSet::LoadData()
{
    // The version doubles as the mark that all four values in this block were gathered. While it
    // holds visible text, later calls skip the block and the hashing; a blank version makes the
    // next call gather them again.
    if (!m_gameVersion || Toolbox::Utils::IsNullOrWhiteSpace(*m_gameVersion))
    {
        m_gameVersion = engine::Application::Version();
        const engine::ERuntimePlatform platform = engine::Application::Platform();
        m_platform = GetEnumTable(platform).ToString(platform);
        m_userFlag = engine::Application::IsDevelopmentBuild() ? "qa" : "gd";
        // The device identifier is kept as its MD5 text, and PushDataToDict lets it out just as
        // the front part of the session id.
        m_deviceID = Toolbox::Utils::HashUtils::HashString_MD5(engine::SystemInfo::DeviceUniqueIdentifier());
    }
    // This sits outside the block above, so every call makes a new session id from the device hash
    // followed directly by the current tick count. Calling LoadData again in mid-session therefore
    // changes the id. Without a device hash the id is the digits alone.
    m_sessionID = m_deviceID.value_or(std::string()) + std::to_string(engine::DeviceClock::UtcNow().Ticks());
    m_abGroup = std::string();
    m_segmentID = std::string();
    // Get may create and initialise a manager, so loading this set can start the analytics
    // service.
    if (AnalyticsManager* manager = AnalyticsManager::Get())
    {
        // Without a record the cohort date keeps its earlier value.
        if (const AnalyticsStorage::AnalyticsData* record = manager->GetGeneralAnalyticsData())
        {
            m_cohortDate = record->firstDayPlayed.TotalSeconds();
        }
    }
}

void UniversalMeasureSet::PushDataToDict(AnalyticsDictionary& io_dict) const
{
    io_dict.Add(MeasureId_COHORT_DATE, m_cohortDate);
    io_dict.Add(MeasureId_GAME_VERSION, TextOrNull(m_gameVersion));
    io_dict.Add(MeasureId_PLATFORM, TextOrNull(m_platform));
    io_dict.Add(MeasureId_USER_FLAG, TextOrNull(m_userFlag));
    io_dict.Add(MeasureId_SESSION_ID, TextOrNull(m_sessionID));
    io_dict.Add(MeasureId_AB_GROUP, TextOrNull(m_abGroup));
    io_dict.Add(MeasureID_SEGMENT_ID, TextOrNull(m_segmentID));
    // LoadData sets neither this date nor the next one, so both go out with whatever they already
    // held.
    io_dict.Add(MeasureId_REACTIVATION_DATE, m_reactivationDate);
    io_dict.Add(MeasureId_LAST_SESSION_DATE, m_lastSessionDate);
}

// Every key is added on each call, whether or not its value is known; a missing text goes in as
// the empty variant through TextOrNull.
void GameAgnosticMeasureSet::PushDataToDict(AnalyticsDictionary& io_dict) const
{
    io_dict.Add(MeasureId_DEVICE_COUNTRY, TextOrNull(m_deviceCountry));
    io_dict.Add(MeasureId_DEVICE_LANGUAGE, TextOrNull(m_deviceLanguage));
    io_dict.Add(MeasureId_DEVICE_OS_VERSION, TextOrNull(m_deviceOSVersion));
    io_dict.Add(MeasureId_DEVICE_AUDIO_VOLUME, m_deviceAudioVolume);
    io_dict.Add(MeasureId_DEVICE_TYPE, TextOrNull(m_deviceType));
    io_dict.Add(MeasureId_COUNT_OF_FEATURES_VISITED_THIS_SESSION, m_countOfFeaturesVisitedThisSession);
    io_dict.Add(MeasureId_INTERNET_CONNECTION, TextOrNull(m_internetConnection));
    io_dict.Add(MeasureId_SESSION_LENGTH, m_sessionLength);
    io_dict.Add(MeasureId_TIME_SINCE_LAST_SESSION, m_timeSinceLastSession);
    io_dict.Add(MeasureId_SESSIONS_TODAY, m_sessionsToday);
    io_dict.Add(MeasureId_RAM_USAGE, m_ramUsage);
    io_dict.Add(MeasureId_SESSIONS_SINCE_UPDATE, m_sessionsSinceUpdate);
    io_dict.Add(MeasureId_TOTAL_NUMBER_OF_ADVERTS_VIEWED, m_totalNumberOfAdvertsViewed);
    io_dict.Add(MeasureId_CONSECUTIVE_DAYS_PLAYED, m_consecutiveDaysPlayed);
    io_dict.Add(MeasureId_OPT_IN_AD_COUNT, m_optInAdCount);
    io_dict.Add(MeasureId_TOTAL_DAYS_SINCE_LAST_REACTIVATION, m_totalDaysPlayedSinceLastReactivation);
    io_dict.Add(MeasureId_GAME_LANGUAGE, TextOrNull(m_gameLanguage));
    io_dict.Add(MeasureId_SESSION_COUNT_SINCE_LAST_REACTIVATION, m_sessionCountSinceLastReactivation);
    io_dict.Add(MeasureId_SESSION_COUNT, m_sessionCount);
    io_dict.Add(MeasureId_SPEND_COUNT, m_spendCount);
    io_dict.Add(MeasureId_TOTAL_TIME_SPENT_INGAME, m_totalTimeSpentInGame);
    io_dict.Add(MeasureId_LIFETIME_CRASH_COUNT, m_lifetimeCrashCount);
    io_dict.Add(MeasureId_ATTRIBUTION, TextOrNull(m_attribution));
    io_dict.Add(MeasureId_LOCAL_CURRENCY, TextOrNull(m_localCurrency));
    io_dict.Add(MeasureId_GEO_IP_COUNTRY, TextOrNull(m_geoIPCountry));
    io_dict.Add(MeasureId_TIME_ZONE, m_timeZone);
    io_dict.Add(MeasureId_NOTIFICATIONS, m_notifications);
    io_dict.Add(MeasureId_LIFETIME_SPEND, m_lifetimeSpend);
    io_dict.Add(MeasureId_PLATFORM_OF_ORIGIN, TextOrNull(m_platformOfOrigin));
    io_dict.Add(MeasureId_VERSION_OF_ORIGIN, TextOrNull(m_versionOfOrigin));
    io_dict.Add(MeasureId_USER_TYPE, m_userType);
    io_dict.Add(MeasureId_GAME_MUSIC_ON, m_gameMusicOn);
    io_dict.Add(MeasureId_GAME_SOUND_EFFECTS_ON, m_gameSoundEffectsOn);
}

// Creates just the missing sets, so one that already holds data is kept and a repeated call
// changes nothing.
void MeasureSetStore::MakeSureInternalsInit()
{
    if (!m_universalMS)
    {
        m_universalMS.emplace();
    }
    if (!m_gameAgnosticMS)
    {
        m_gameAgnosticMS.emplace();
    }
}

// A missing set is skipped, not created. The order with MakeSureInternalsInit matters: if that
// runs first, sets it has just made with default values are flagged as loaded too.
void MeasureSetStore::MarkAllMeasureSetsAsLoadedFromFile()
{
    if (m_universalMS)
    {
        m_universalMS->MarkAsLoadedDataFromFile();
    }
    if (m_gameAgnosticMS)
    {
        m_gameAgnosticMS->MarkAsLoadedDataFromFile();
    }
}
} // namespace Brisko::Services::Analytics::AnalyticsMeasureSets
