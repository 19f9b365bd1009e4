/*
 * Turns a time span into display text in one of several layouts. CreateTimeFormatString picks the
 * layout: the spaced-colon forms go through Join, which pads numbers with D2, and the unit forms
 * go through Unit, which fills a template from one shared lookup. Replacing a template there
 * changes the text from the next call on. Days, Hours, Minutes and Seconds are the separate parts
 * of the span, while the Total values express the whole span in one unit, so the choice between
 * them decides what a layout leaves out.
 */
#include "core/time/TimeFormatter.h"

#include "engine/text/Format.h"

#include <cstdio>

namespace Brisko::Toolbox::TimeUtils
{
namespace
{
// At least two digits, the minus sign in front of the padding.
std::string D2(long long i_value)
{
    // Room for the longest 64-bit value: a sign, 19 digits and the terminator.
    char buffer[32];
    if (i_value < 0)
    {
        // "%02lld" would count the sign as a digit and print -5 as "-5"; this gives "-05".
        // Negating as unsigned also holds for the smallest value, whose positive counterpart does
        // not fit in a long long.
        std::snprintf(buffer, sizeof buffer, "-%02llu", 0ULL - static_cast<unsigned long long>(i_value));
    }
    else
    {
        std::snprintf(buffer, sizeof buffer, "%02lld", i_value);
    }
    return buffer;
}

// With the first value unpadded, 1, 2, 3, 4 gives "1 : 02 : 03 : 04".
std::string Join(std::initializer_list<int> i_values, bool i_bFirstUnpadded = false)
{
    std::string text;
    bool bFirst = true;
    for (const int value : i_values)
    {
        if (!bFirst)
        {
            text += " : ";
        }
        text += bFirst && i_bFirstUnpadded ? std::to_string(value) : D2(value);
        bFirst = false;
    }
    return text;
}

// The template is looked up on each call; an unknown key supplies an empty one.
std::string Unit(const char* i_key, int i_first)
{
    return engine::text::Format(TimeFormatter::FmtStringLookup().GetFmtTempalte(i_key), i_first);
}

std::string Unit(const char* i_key, int i_first, int i_second)
{
    return engine::text::Format(TimeFormatter::FmtStringLookup().GetFmtTempalte(i_key), i_first, i_second);
}

// Formats 2 and 5 show one-digit day counts unpadded.
std::string DayForm(const engine::TimeSpan& i_span)
{
    return Join({i_span.Days(), i_span.Hours(), i_span.Minutes(), i_span.Seconds()}, i_span.Days() <= 9);
}

// Shows the hour within the day, so whole days do not appear; layouts that show days test Days
// before coming here.
std::string HoursMinutesSeconds(const engine::TimeSpan& i_span, bool i_bHideZeroHours)
{
    if (i_bHideZeroHours && i_span.Hours() < 1)
    {
        return Join({i_span.Minutes(), i_span.Seconds()});
    }
    return Join({i_span.Hours(), i_span.Minutes(), i_span.Seconds()});
}

std::string TwoAspect(const engine::TimeSpan& i_span, bool i_bTrailingZeros)
{
    // Strictly more than three days shows days only, so 3 days 5 hours gives "3d". Exactly three
    // days falls through to the next branch and gives "3d", or "3d 0h" with trailing zeros.
    if (i_span.TotalDays() > 3.0)
    {
        return Unit(TimeFormatter::TIME_FMT_D, i_span.Days());
    }
    const auto totalHours = static_cast<long long>(i_span.TotalHours());
    if (totalHours >= 24)
    {
        // The second unit is dropped when it is zero, unless trailing zeros are wanted: 24 h 30
        // min gives "1d" or "1d 0h". The two branches below follow the same rule.
        return i_bTrailingZeros || i_span.Hours() >= 1 ? Unit(TimeFormatter::TIME_FMT_DH, i_span.Days(), i_span.Hours())
                                                       : Unit(TimeFormatter::TIME_FMT_D, i_span.Days());
    }
    if (totalHours >= 1)
    {
        return i_bTrailingZeros || i_span.Minutes() >= 1
                   ? Unit(TimeFormatter::TIME_FMT_HM, i_span.Hours(), i_span.Minutes())
                   : Unit(TimeFormatter::TIME_FMT_H, i_span.Hours());
    }
    if (i_span.TotalMinutes() >= 1.0)
    {
        return i_bTrailingZeros || i_span.Seconds() >= 1
                   ? Unit(TimeFormatter::TIME_FMT_MS, i_span.Minutes(), i_span.Seconds())
                   : Unit(TimeFormatter::TIME_FMT_M, i_span.Minutes());
    }
    return Unit(TimeFormatter::TIME_FMT_S, i_span.Seconds());
}
} // namespace

// {0} and {1} stand for the first and second value passed to Unit, so a replacement template may
// reorder them.
TimeFormatterFmtStringLookup::TimeFormatterFmtStringLookup()
    : m_fmtDict{{"TIME_FMT_D", "{0}d"}, {"TIME_FMT_DH", "{0}d {1}h"}, {"TIME_FMT_HM", "{0}h {1}m"},
                {"TIME_FMT_H", "{0}h"}, {"TIME_FMT_MS", "{0}m {1}s"}, {"TIME_FMT_M", "{0}m"},
                {"TIME_FMT_S", "{0}s"}}
{
}

std::string TimeFormatterFmtStringLookup::GetFmtTempalte(std::string_view i_key) const
{
    const auto found = m_fmtDict.find(i_key);
    // A missing key yields empty text, not an exception.
    return found != m_fmtDict.end() ? found->second : std::string();
}

void TimeFormatterFmtStringLookup::SetFmtTemplate(std::string_view i_key, std::string_view i_template)
{
    m_fmtDict.insert_or_assign(std::string(i_key), std::string(i_template));
}

TimeFormatterFmtStringLookup& TimeFormatter::FmtStringLookup()
{
    // Built on first use, so it is ready even for callers that run during static initialisation.
    // The reference lets all callers share one set of templates.
    static TimeFormatterFmtStringLookup s_lookup;
    return s_lookup;
}

std::string TimeFormatter::CreateTimeFormatString(engine::TimeSpan i_span, ETimeFormat i_eFormat)
{
    const engine::TimeSpan& s = i_span;
    switch (i_eFormat)
    {
    case ETimeFormat::DD_HH_MM_SS:
        return Join({s.Days(), s.Hours(), s.Minutes(), s.Seconds()});
    case ETimeFormat::DD_HH_MM_SS_HIDE_DAY_WHEN_ZERO:
        return s.Days() >= 1 ? Join({s.Days(), s.Hours(), s.Minutes(), s.Seconds()}) : HoursMinutesSeconds(s, false);
    case ETimeFormat::D1_HH_MM_SS_HIDE_DAY_WHEN_ZERO:
        // Differs from the case above only in the day: 1 day 2 h 3 min 4 s starts with "1" here
        // and with "01" there.
        return s.Days() >= 1 ? DayForm(s) : HoursMinutesSeconds(s, false);
    case ETimeFormat::HH_MM_SS:
        return HoursMinutesSeconds(s, false);
    case ETimeFormat::HH_MM_SS_HIDE_HOUR_WHEN_ZERO:
        return HoursMinutesSeconds(s, true);
    case ETimeFormat::D1_HH_MM_SS_HIDE_DAY_HOUR_WHEN_ZERO:
        return s.Days() >= 1 ? DayForm(s) : HoursMinutesSeconds(s, true);
    case ETimeFormat::TWO_ASPECT:
        return TwoAspect(s, false);
    case ETimeFormat::TWO_ASPECT_TRAILING_ZEROS:
        return TwoAspect(s, true);
    case ETimeFormat::TOTAL_MM_SS_FFFF:
    {
        // Minutes are not wrapped at 60: 1 h 15 min 5 s 250 ms gives "75:05.250". Below one minute
        // the minutes and the padding of the seconds go, as in "5.250".
        const auto totalMinutes = static_cast<long long>(s.TotalMinutes());
        if (totalMinutes >= 1)
        {
            return std::to_string(totalMinutes) + ":" + D2(s.Seconds()) + "." + std::to_string(s.Milliseconds());
        }
        return std::to_string(s.Seconds()) + "." + std::to_string(s.Milliseconds());
    }
    case ETimeFormat::MM_SS:
    {
        // Hours are folded into the minutes: 1 h 5 min 9 s gives "65:09".
        return D2(static_cast<long long>(s.TotalMinutes())) + ":" + D2(s.Seconds());
    }
    case ETimeFormat::HH_LOC:
        return Unit(TIME_FMT_H, s.Hours());
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum.
    return "Invalid Time Format";
}
} // namespace Brisko::Toolbox::TimeUtils
