#pragma once

#include "engine/time/DateTime.h"

#include <map>
#include <string>
#include <string_view>

namespace Brisko::Toolbox::TimeUtils
{
enum class ETimeFormat : int
{
    DD_HH_MM_SS = 0,
    DD_HH_MM_SS_HIDE_DAY_WHEN_ZERO = 1,
    D1_HH_MM_SS_HIDE_DAY_WHEN_ZERO = 2,
    HH_MM_SS = 3,
    HH_MM_SS_HIDE_HOUR_WHEN_ZERO = 4,
    D1_HH_MM_SS_HIDE_DAY_HOUR_WHEN_ZERO = 5,
    TWO_ASPECT = 6,
    TOTAL_MM_SS_FFFF = 7,
    MM_SS = 8,
    HH_LOC = 9,
    TWO_ASPECT_TRAILING_ZEROS = 10,
};

// The unit templates of the countdown texts, by key; a translation layer may swap them.
class TimeFormatterFmtStringLookup
{
public:
    TimeFormatterFmtStringLookup();

    // The stored template, or the empty text for an unknown key.
    std::string GetFmtTempalte(std::string_view i_key) const;
    void SetFmtTemplate(std::string_view i_key, std::string_view i_template);

private:
    std::map<std::string, std::string, std::less<>> m_fmtDict;
};

// Countdown display texts. The shared template table exists once per process from first use; it is
// read and changed on the main thread only.
class TimeFormatter
{
public:
    static constexpr const char* TIME_FMT_D = "TIME_FMT_D";
    static constexpr const char* TIME_FMT_DH = "TIME_FMT_DH";
    static constexpr const char* TIME_FMT_HM = "TIME_FMT_HM";
    static constexpr const char* TIME_FMT_H = "TIME_FMT_H";
    static constexpr const char* TIME_FMT_MS = "TIME_FMT_MS";
    static constexpr const char* TIME_FMT_M = "TIME_FMT_M";
    static constexpr const char* TIME_FMT_S = "TIME_FMT_S";

    static TimeFormatterFmtStringLookup& FmtStringLookup();

    // "Invalid Time Format" for a format outside 0..10.
    static std::string CreateTimeFormatString(engine::TimeSpan i_span, ETimeFormat i_eFormat);
};
} // namespace Brisko::Toolbox::TimeUtils
