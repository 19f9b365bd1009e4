/*
 * Groups the default analytics values into two sets and one store object, so that a single file
 * can hold them between runs. Each type lists its stored fields once, in NrbfMembers, and an
 * archive passed in as A visits them in that order, so the member strings and their sequence
 * describe the stored record. The key constants are separate from those strings: they name the
 * values in an event's dictionary, while the strings name them in the file. A caller makes sure
 * that the store has its sets before using the pointers from the getters, because an absent set
 * gives null.
 */
#pragma once

#include "analytics/service/MeasureSet.h"
#include "engine/nrbf/Nrbf.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Brisko::Services::Analytics::AnalyticsMeasureSets
{
// The keys every event carries while the manager includes the default measure sets. Version,
// platform, user flag and device id are filled on the first load only (and then kept in the store
// file); the session id is made anew at each load.
class UniversalMeasureSet final : public MeasureSet
{
public:
    static constexpr const char* kMeasureSetName = "Universal";
    // These keys share one dictionary with the event's own parameters, where a name can be taken
    // only once, so a new key must differ from all of these. The device id is a stored field below
    // but has no key constant in this list.
    static constexpr const char* MeasureId_COHORT_DATE = "c";
    static constexpr const char* MeasureId_GAME_VERSION = "v";
    static constexpr const char* MeasureId_PLATFORM = "p";
    static constexpr const char* MeasureId_USER_FLAG = "x";
    static constexpr const char* MeasureId_SESSION_ID = "s";
    static constexpr const char* MeasureId_AB_GROUP = "b";
    static constexpr const char* MeasureID_SEGMENT_ID = "g";
    static constexpr const char* MeasureId_REACTIVATION_DATE = "r";
    static constexpr const char* MeasureId_LAST_SESSION_DATE = "l";

    // The stored identity of the type is this dotted string, not the C++ name. Renaming or moving
    // the class therefore need not touch it, whereas editing the string changes what the
    // serialised data calls the type.
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.Analytics.AnalyticsMeasureSets.UniversalMeasureSet", engine::nrbf::kGameLibrary};

    // Takes no arguments, so the store's optional can build the set in place; the values come from
    // the field initialisers below.
    UniversalMeasureSet() : MeasureSet(kMeasureSetName) {}

    void LoadData() override;
    // Being const, it can only copy values out into the caller's dictionary. Anything that has to
    // be computed or refreshed belongs in LoadData.
    void PushDataToDict(AnalyticsDictionary& io_dict) const override;

    // The fields are passed by non-const reference, so an archive that reads can assign them
    // through the same list that one that writes would use.
    template <class A>
    void NrbfMembers(A& io_a)
    {
        // The string is the stored field name. If the C++ member is renamed, keep the string as it
        // is, or data under the old name no longer matches.
        io_a.Member("m_cohortDate", m_cohortDate);
        io_a.Member("m_gameVersion", m_gameVersion);
        io_a.Member("m_platform", m_platform);
        io_a.Member("m_userFlag", m_userFlag);
        io_a.Member("m_deviceID", m_deviceID);
        io_a.Member("m_sessionID", m_sessionID);
        io_a.Member("m_abGroup", m_abGroup);
        io_a.Member("m_segmentID", m_segmentID);
        io_a.Member("m_reactivationDate", m_reactivationDate);
        io_a.Member("m_lastSessionDate", m_lastSessionDate);
        // The base class's members come after the set's own ones. Keep this call last, since the
        // order of the calls is the order in which the archive meets the fields.
        NrbfBaseMembers(io_a);
    }

    // A plain double has no null state, so -1.0 is the starting value here, while the text fields
    // below start as an empty optional. Code that reads the dates has to tell -1.0 from a filled
    // value.
    double m_cohortDate = -1.0;
    std::optional<std::string> m_gameVersion;
    std::optional<std::string> m_platform;
    std::optional<std::string> m_userFlag;
    std::optional<std::string> m_deviceID;
    // A value read from the file lasts only until the next load replaces it, so it can't be used
    // to recognise an earlier session.
    std::optional<std::string> m_sessionID;
    std::optional<std::string> m_abGroup;
    std::optional<std::string> m_segmentID;
    double m_reactivationDate = -1.0;
    double m_lastSessionDate = -1.0;
};

// A fixed catalogue of device, session, game and user measures. Nothing fills them: they keep their
// constructed values (text null, numbers -1, user type '0', both switches on).
class GameAgnosticMeasureSet final : public MeasureSet
{
public:
    static constexpr const char* kMeasureSetName = "GameAgnostic_MeasureSet";
    // The letter before the underscore groups the keys: d for device, s for session, g for game
    // and u for user. With that prefix no key here can equal one of the one-letter keys of the
    // universal set, so both sets can go into the same dictionary.
    static constexpr const char* MeasureId_DEVICE_COUNTRY = "d_cty";
    static constexpr const char* MeasureId_DEVICE_LANGUAGE = "d_lng";
    static constexpr const char* MeasureId_DEVICE_OS_VERSION = "d_osv";
    static constexpr const char* MeasureId_DEVICE_AUDIO_VOLUME = "d_aud";
    static constexpr const char* MeasureId_DEVICE_TYPE = "d_typ";
    static constexpr const char* MeasureId_COUNT_OF_FEATURES_VISITED_THIS_SESSION = "s_ftr";
    static constexpr const char* MeasureId_INTERNET_CONNECTION = "s_int";
    static constexpr const char* MeasureId_SESSION_LENGTH = "s_len";
    static constexpr const char* MeasureId_TIME_SINCE_LAST_SESSION = "s_lst";
    static constexpr const char* MeasureId_SESSIONS_TODAY = "s_tdy";
    static constexpr const char* MeasureId_RAM_USAGE = "s_ram";
    static constexpr const char* MeasureId_SESSIONS_SINCE_UPDATE = "g_sup";
    static constexpr const char* MeasureId_TOTAL_NUMBER_OF_ADVERTS_VIEWED = "g_avt";
    static constexpr const char* MeasureId_CONSECUTIVE_DAYS_PLAYED = "g_cdy";
    static constexpr const char* MeasureId_OPT_IN_AD_COUNT = "g_oad";
    static constexpr const char* MeasureId_TOTAL_DAYS_SINCE_LAST_REACTIVATION = "g_rdy";
    static constexpr const char* MeasureId_GAME_LANGUAGE = "g_lng";
    static constexpr const char* MeasureId_SESSION_COUNT_SINCE_LAST_REACTIVATION = "g_snr";
    static constexpr const char* MeasureId_SESSION_COUNT = "g_sns";
    static constexpr const char* MeasureId_SPEND_COUNT = "g_spd";
    static constexpr const char* MeasureId_TOTAL_TIME_SPENT_INGAME = "g_tim";
    static constexpr const char* MeasureId_LIFETIME_CRASH_COUNT = "g_xct";
    static constexpr const char* MeasureId_ATTRIBUTION = "u_atr";
    static constexpr const char* MeasureId_LOCAL_CURRENCY = "u_cny";
    static constexpr const char* MeasureId_GEO_IP_COUNTRY = "u_cty";
    static constexpr const char* MeasureId_TIME_ZONE = "u_tzn";
    static constexpr const char* MeasureId_NOTIFICATIONS = "u_ntf";
    static constexpr const char* MeasureId_LIFETIME_SPEND = "u_ltv";
    static constexpr const char* MeasureId_PLATFORM_OF_ORIGIN = "u_plt";
    static constexpr const char* MeasureId_VERSION_OF_ORIGIN = "u_ovr";
    static constexpr const char* MeasureId_USER_TYPE = "u_typ";
    static constexpr const char* MeasureId_GAME_MUSIC_ON = "u_mus";
    static constexpr const char* MeasureId_GAME_SOUND_EFFECTS_ON = "u_eff";
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.Analytics.AnalyticsMeasureSets.GameAgnosticMeasureSet", engine::nrbf::kGameLibrary};

    GameAgnosticMeasureSet() : MeasureSet(kMeasureSetName) {}

    // This set declares no LoadData of its own, unlike the universal set; pushing is the only base
    // behaviour it replaces.
    void PushDataToDict(AnalyticsDictionary& io_dict) const override;

    template <class A>
    void NrbfMembers(A& io_a)
    {
        // The calls follow the declaration order of the fields below. A new field needs both a
        // declaration and a call here, because one that is only declared would never reach the
        // archive.
        io_a.Member("m_deviceCountry", m_deviceCountry);
        io_a.Member("m_deviceLanguage", m_deviceLanguage);
        io_a.Member("m_deviceOSVersion", m_deviceOSVersion);
        // The archive sees the type of the field through the reference, so float, 32-bit integer,
        // character and bool members are told apart by their declarations. Changing a declared
        // type therefore changes the stored record as well.
        io_a.Member("m_deviceAudioVolume", m_deviceAudioVolume);
        io_a.Member("m_deviceType", m_deviceType);
        io_a.Member("m_countOfFeaturesVisitedThisSession", m_countOfFeaturesVisitedThisSession);
        io_a.Member("m_internetConnection", m_internetConnection);
        io_a.Member("m_sessionLength", m_sessionLength);
        io_a.Member("m_timeSinceLastSession", m_timeSinceLastSession);
        io_a.Member("m_sessionsToday", m_sessionsToday);
        io_a.Member("m_ramUsage", m_ramUsage);
        io_a.Member("m_sessionsSinceUpdate", m_sessionsSinceUpdate);
        io_a.Member("m_totalNumberOfAdvertsViewed", m_totalNumberOfAdvertsViewed);
        io_a.Member("m_consecutiveDaysPlayed", m_consecutiveDaysPlayed);
        io_a.Member("m_optInAdCount", m_optInAdCount);
        io_a.Member("m_totalDaysPlayedSinceLastReactivation", m_totalDaysPlayedSinceLastReactivation);
        io_a.Member("m_gameLanguage", m_gameLanguage);
        io_a.Member("m_sessionCountSinceLastReactivation", m_sessionCountSinceLastReactivation);
        io_a.Member("m_sessionCount", m_sessionCount);
        io_a.Member("m_spendCount", m_spendCount);
        io_a.Member("m_totalTimeSpentInGame", m_totalTimeSpentInGame);
        io_a.Member("m_lifetimeCrashCount", m_lifetimeCrashCount);
        io_a.Member("m_attribution", m_attribution);
        io_a.Member("m_localCurrency", m_localCurrency);
        io_a.Member("m_geoIPCountry", m_geoIPCountry);
        io_a.Member("m_timeZone", m_timeZone);
        io_a.Member("m_notifications", m_notifications);
        io_a.Member("m_lifetimeSpend", m_lifetimeSpend);
        io_a.Member("m_platformOfOrigin", m_platformOfOrigin);
        io_a.Member("m_versionOfOrigin", m_versionOfOrigin);
        io_a.Member("m_userType", m_userType);
        io_a.Member("m_gameMusicOn", m_gameMusicOn);
        io_a.Member("m_gameSoundEffectsOn", m_gameSoundEffectsOn);
        NrbfBaseMembers(io_a);
    }

    std::optional<std::string> m_deviceCountry;
    std::optional<std::string> m_deviceLanguage;
    std::optional<std::string> m_deviceOSVersion;
    float m_deviceAudioVolume = -1.0f;
    std::optional<std::string> m_deviceType;
    // The fixed-width type keeps the stored size the same on every platform, which a plain int
    // would not promise.
    std::int32_t m_countOfFeaturesVisitedThisSession = -1;
    std::optional<std::string> m_internetConnection;
    std::int32_t m_sessionLength = -1;
    std::int32_t m_timeSinceLastSession = -1;
    std::int32_t m_sessionsToday = -1;
    float m_ramUsage = -1.0f;
    std::int32_t m_sessionsSinceUpdate = -1;
    std::int32_t m_totalNumberOfAdvertsViewed = -1;
    std::int32_t m_consecutiveDaysPlayed = -1;
    std::int32_t m_optInAdCount = -1;
    std::int32_t m_totalDaysPlayedSinceLastReactivation = -1;
    std::optional<std::string> m_gameLanguage;
    std::int32_t m_sessionCountSinceLastReactivation = -1;
    std::int32_t m_sessionCount = -1;
    std::int32_t m_spendCount = -1;
    std::int32_t m_totalTimeSpentInGame = -1;
    std::int32_t m_lifetimeCrashCount = -1;
    std::optional<std::string> m_attribution;
    std::optional<std::string> m_localCurrency;
    std::optional<std::string> m_geoIPCountry;
    std::int32_t m_timeZone = -1;
    std::int32_t m_notifications = -1;
    float m_lifetimeSpend = -1.0f;
    std::optional<std::string> m_platformOfOrigin;
    std::optional<std::string> m_versionOfOrigin;
    // This is the digit character, code unit 48, and not the terminator with value 0. The 16-bit
    // character type holds a single UTF-16 unit.
    char16_t m_userType = u'0';
    // A bool has no spare value to mean "not set", so these two can't use the -1 convention, and
    // true can't be told from a value that was really filled in.
    bool m_gameMusicOn = true;
    bool m_gameSoundEffectsOn = true;
};

// The one object of the measure-set file: both sets, either possibly missing.
class MeasureSetStore
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.Analytics.AnalyticsMeasureSets.MeasureSetStore",
                                                     engine::nrbf::kGameLibrary};

    // Creates whichever set is missing; present sets keep their values.
    void MakeSureInternalsInit();
    void MarkAllMeasureSetsAsLoadedFromFile();

    // The pointer refers to the object inside the optional, and the store keeps ownership. It is
    // null while the set is missing, and it must not be kept after the optional is reset or the
    // store is destroyed.
    [[nodiscard]] UniversalMeasureSet* GetUniversalMS() { return m_universalMS ? &*m_universalMS : nullptr; }
    [[nodiscard]] GameAgnosticMeasureSet* GetGameAgnosticMS()
    {
        return m_gameAgnosticMS ? &*m_gameAgnosticMS : nullptr;
    }

    template <class A>
    void NrbfMembers(A& io_a)
    {
        // The optionals themselves are passed, not their contents, so the archive can represent a
        // missing set as well as a present one.
        io_a.Member("m_universalMS", m_universalMS);
        io_a.Member("m_gameAgnosticMS", m_gameAgnosticMS);
    }

    std::optional<UniversalMeasureSet> m_universalMS;
    std::optional<GameAgnosticMeasureSet> m_gameAgnosticMS;
};
} // namespace Brisko::Services::Analytics::AnalyticsMeasureSets
