/*
 * Converts durations and calendar instants to and from 64-bit counts of 100-nanosecond ticks, and
 * reads and writes both as text. Calendar dates pass through a day number counted from 1970, which
 * a fixed offset shifts to the year 0001 origin of the ticks. Adding to an instant saturates first
 * in 64 bits and is then clamped to the calendar range by the DateTime constructor, so the date
 * code can rely on non-negative ticks. The parsers share small readers that advance a common
 * position through the text and report failure by returning false, which the parsers turn into an
 * empty optional.
 */
#include "engine/time/DateTime.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine
{
namespace
{

// Bridges the two day counts: the civil helpers count from 1970, the ticks from 0001. Multiplied
// by TicksPerDay it equals UnixEpochTicks.
constexpr std::int64_t DaysFrom0001To1970 = 719'162;

std::int64_t SaturatingAdd(std::int64_t i_a, std::int64_t i_b)
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(i_a, i_b, &result))
    {
        // A sum can overflow only when both operands have the same sign, so the sign of one tells
        // which end was passed.
        return i_b > 0 ? INT64_MAX : INT64_MIN;
    }
    return result;
}

std::int64_t TicksFromDouble(double i_value, std::int64_t i_ticksPerUnit)
{
    // std::round takes halves away from zero, so -2.5 ticks becomes -3.
    const double ticks = std::round(i_value * static_cast<double>(i_ticksPerUnit));
    // NaN would fail both range checks below, and casting it to an integer is undefined, so it
    // becomes zero. Infinities are caught by the range checks.
    if (std::isnan(ticks))
    {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (ticks >= 9.223372036854775808e18)
    {
        return INT64_MAX;
    }
    if (ticks <= -9.223372036854775808e18)
    {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(ticks);
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t i_year, unsigned i_month, unsigned i_day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no later month.
    i_year -= i_month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are biased to round down: year -1 gives
    // (-1 - 399) / 400 = -1.
    const std::int64_t era = (i_year >= 0 ? i_year : i_year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(i_year - era * 400);
    // March becomes month 0, and (153 * m + 2) / 5 gives the days before month m: 31 for April, 61
    // for May. Adding -3 to an unsigned month wraps round to the right small value.
    const unsigned dayOfYear = (153 * (i_month + (i_month > 2 ? -3 : 9)) + 2) / 5 + i_day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
    // For 1970-01-01 the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil, working in the same March-based years and 400-year eras.
void CivilFromDays(std::int64_t i_days, int& o_year, int& o_month, int& o_day)
{
    i_days += 719468;
    const std::int64_t era = (i_days >= 0 ? i_days : i_days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(i_days - era * 146097);
    // Takes out the leap days passed so far so that dividing by 365 gives the year. On the last
    // day of an era, 146096 - 100 + 4 - 1 = 145999, which yields year 399; without the final term
    // it would be 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the days-before-month formula: day 30 gives 152 / 153 = 0, still March, and day 31
    // gives 157 / 153 = 1, April.
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    o_day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    o_month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February were counted with the previous year, so they move forward again.
    o_year = static_cast<int>(year + (o_month <= 2 ? 1 : 0));
}

// Reads exactly i_count digits. On failure neither the position nor the output changes, so a
// caller can retry with a smaller count.
bool ReadDigits(std::string_view i_text, std::size_t& io_pos, std::size_t i_count, int& o_value)
{
    if (io_pos + i_count > i_text.size())
    {
        return false;
    }
    int value = 0;
    for (std::size_t i = 0; i < i_count; ++i)
    {
        const char c = i_text[io_pos + i];
        if (c < '0' || c > '9')
        {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    io_pos += i_count;
    o_value = value;
    return true;
}

// Moves on only when the character matches, so it serves for optional parts such as a sign as well
// as for required separators.
bool Expect(std::string_view i_text, std::size_t& io_pos, char i_char)
{
    if (io_pos < i_text.size() && i_text[io_pos] == i_char)
    {
        ++io_pos;
        return true;
    }
    return false;
}

// Up to seven fraction digits, scaled to ticks.
bool ReadFraction(std::string_view i_text, std::size_t& io_pos, std::int64_t& o_ticks)
{
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (io_pos < i_text.size() && i_text[io_pos] >= '0' && i_text[io_pos] <= '9')
    {
        // An eighth digit is finer than a tick, so the text is rejected rather than rounded.
        if (++digits > 7)
        {
            return false;
        }
        value = value * 10 + (i_text[io_pos] - '0');
        ++io_pos;
    }
    if (digits == 0)
    {
        return false;
    }
    // Missing digits count as trailing zeros: ".5" becomes 5000000 ticks, half a second.
    for (std::size_t i = digits; i < 7; ++i)
    {
        value *= 10;
    }
    o_ticks = value;
    return true;
}

// The width is a minimum: 7 at width 2 gives "07", while a longer number is written in full.
void AppendPadded(std::string& io_out, std::int64_t i_value, int i_width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", i_width, static_cast<long long>(i_value));
    io_out += buffer;
}

} // namespace

// The parts need not lie within clock ranges and may be negative: 90 minutes gives an hour and a
// half. The 64-bit tick constants widen each int before it is multiplied.
TimeSpan::TimeSpan(int i_days, int i_hours, int i_minutes, int i_seconds, int i_milliseconds)
    : m_ticks(i_days * TicksPerDay + i_hours * TicksPerHour + i_minutes * TicksPerMinute + i_seconds * TicksPerSecond +
              i_milliseconds * TicksPerMillisecond)
{
}

TimeSpan TimeSpan::FromDays(double i_value)
{
    return TimeSpan(TicksFromDouble(i_value, TicksPerDay));
}
TimeSpan TimeSpan::FromHours(double i_value)
{
    return TimeSpan(TicksFromDouble(i_value, TicksPerHour));
}
TimeSpan TimeSpan::FromMinutes(double i_value)
{
    return TimeSpan(TicksFromDouble(i_value, TicksPerMinute));
}
TimeSpan TimeSpan::FromSeconds(double i_value)
{
    return TimeSpan(TicksFromDouble(i_value, TicksPerSecond));
}
TimeSpan TimeSpan::FromMilliseconds(double i_value)
{
    return TimeSpan(TicksFromDouble(i_value, TicksPerMillisecond));
}

// MinValue yields MaxValue, through the negation below.
TimeSpan TimeSpan::Duration() const
{
    return m_ticks < 0 ? -*this : *this;
}

TimeSpan TimeSpan::operator-() const
{
    // The negative range is one larger than the positive, so -INT64_MIN does not fit and
    // saturates.
    return TimeSpan(m_ticks == INT64_MIN ? INT64_MAX : -m_ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan i_other) const
{
    return TimeSpan(SaturatingAdd(m_ticks, i_other.m_ticks));
}

TimeSpan TimeSpan::operator-(TimeSpan i_other) const
{
    // INT64_MIN cannot be negated for the addition below, so it is handled apart. A negative left
    // side still has an exact answer: -1 - INT64_MIN is INT64_MAX.
    if (i_other.m_ticks == INT64_MIN)
    {
        return TimeSpan(m_ticks >= 0 ? INT64_MAX : m_ticks - INT64_MIN);
    }
    return TimeSpan(SaturatingAdd(m_ticks, -i_other.m_ticks));
}

std::string TimeSpan::ToString() const
{
    std::string out;
    // Work on the magnitude as unsigned so that MinValue prints correctly.
    std::uint64_t magnitude =
        m_ticks < 0 ? 0 - static_cast<std::uint64_t>(m_ticks) : static_cast<std::uint64_t>(m_ticks);
    if (m_ticks < 0)
    {
        out += '-';
    }
    const std::uint64_t days = magnitude / TicksPerDay;
    magnitude %= TicksPerDay;
    // Whole days appear only when there are any: 36 hours prints as "1.12:00:00".
    if (days != 0)
    {
        out += std::to_string(days);
        out += '.';
    }
    AppendPadded(out, static_cast<std::int64_t>(magnitude / TicksPerHour), 2);
    out += ':';
    AppendPadded(out, static_cast<std::int64_t>(magnitude / TicksPerMinute % 60), 2);
    out += ':';
    AppendPadded(out, static_cast<std::int64_t>(magnitude / TicksPerSecond % 60), 2);
    const std::uint64_t fraction = magnitude % TicksPerSecond;
    if (fraction != 0)
    {
        out += '.';
        // The fraction is the tick remainder at full width, so half a second prints as ".5000000".
        AppendPadded(out, static_cast<std::int64_t>(fraction), 7);
    }
    return out;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view i_text)
{
    while (!i_text.empty() && (i_text.front() == ' ' || i_text.front() == '\t'))
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && (i_text.back() == ' ' || i_text.back() == '\t'))
    {
        i_text.remove_suffix(1);
    }
    std::size_t pos = 0;
    // The sign applies to the finished total, not just the first number: "-1.06:00" is minus
    // thirty hours.
    const bool negative = Expect(i_text, pos, '-');

    // Leading number: days when followed by '.' or the end, hours when followed by ':'.
    std::int64_t first = 0;
    std::size_t digits = 0;
    while (pos < i_text.size() && i_text[pos] >= '0' && i_text[pos] <= '9')
    {
        // The cap also counts leading zeros, and keeps the number small enough that the
        // accumulation cannot overflow.
        if (++digits > 8)
        {
            return std::nullopt;
        }
        first = first * 10 + (i_text[pos] - '0');
        ++pos;
    }
    if (digits == 0)
    {
        return std::nullopt;
    }

    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    std::int64_t fraction = 0;
    // A number alone means days: "7" is seven days, whereas "7:30" is seven and a half hours.
    if (pos == i_text.size())
    {
        days = first;
    }
    else
    {
        if (Expect(i_text, pos, '.'))
        {
            days = first;
            std::size_t start = pos;
            int value = 0;
            // Takes one or two hour digits, so "1.5:30" is one day, five hours and thirty minutes.
            while (pos < i_text.size() && i_text[pos] >= '0' && i_text[pos] <= '9' && pos - start < 2)
            {
                value = value * 10 + (i_text[pos] - '0');
                ++pos;
            }
            if (pos == start)
            {
                return std::nullopt;
            }
            hours = value;
        }
        else
        {
            // Without a day part the hours must still fit in a day, so "24:00" is refused.
            if (first > 23)
            {
                return std::nullopt;
            }
            hours = static_cast<int>(first);
        }
        if (!Expect(i_text, pos, ':'))
        {
            return std::nullopt;
        }
        const std::size_t minuteStart = pos;
        if (!ReadDigits(i_text, pos, 2, minutes))
        {
            // Two digits are tried first, then one, so "7:5" is accepted as seven hours and five
            // minutes.
            pos = minuteStart;
            if (!ReadDigits(i_text, pos, 1, minutes))
            {
                return std::nullopt;
            }
        }
        if (Expect(i_text, pos, ':'))
        {
            const std::size_t secondStart = pos;
            if (!ReadDigits(i_text, pos, 2, seconds))
            {
                pos = secondStart;
                if (!ReadDigits(i_text, pos, 1, seconds))
                {
                    return std::nullopt;
                }
            }
            if (Expect(i_text, pos, '.') && !ReadFraction(i_text, pos, fraction))
            {
                return std::nullopt;
            }
        }
        // Two digits can hold up to 99, so the clock ranges are checked here, along with any text
        // left over.
        if (pos != i_text.size() || hours > 23 || minutes > 59 || seconds > 59)
        {
            return std::nullopt;
        }
    }
    if (days > 10'675'199)
    {
        return std::nullopt;
    }
    const std::int64_t ticks =
        days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    return TimeSpan(negative ? -ticks : ticks);
}

std::optional<DateTime> DateTime::FromComponents(int i_year, int i_month, int i_day, int i_hour, int i_minute,
                                                 int i_second, int i_millisecond, DateTimeKind i_kind)
{
    // The month is checked before DaysInMonth is asked for the day limit. Second 60 is refused, so
    // leap seconds cannot be expressed.
    if (i_year < 1 || i_year > 9999 || i_month < 1 || i_month > 12 || i_day < 1 ||
        i_day > DaysInMonth(i_year, i_month) || i_hour < 0 || i_hour > 23 || i_minute < 0 || i_minute > 59 ||
        i_second < 0 || i_second > 59 || i_millisecond < 0 || i_millisecond > 999)
    {
        return std::nullopt;
    }
    const std::int64_t days =
        DaysFromCivil(i_year, static_cast<unsigned>(i_month), static_cast<unsigned>(i_day)) + DaysFrom0001To1970;
    return DateTime(days * TimeSpan::TicksPerDay + i_hour * TimeSpan::TicksPerHour +
                        i_minute * TimeSpan::TicksPerMinute + i_second * TimeSpan::TicksPerSecond +
                        i_millisecond * TimeSpan::TicksPerMillisecond,
                    i_kind);
}

// Rounding to whole milliseconds happens before the conversion to ticks: 0.0625 seconds adds 63
// milliseconds.
DateTime DateTime::AddSeconds(double i_seconds) const
{
    return Add(TimeSpan::FromMilliseconds(std::round(i_seconds * 1000.0)));
}

// Goes through AddSeconds, so the result has millisecond precision, clamps to the calendar range,
// and is the epoch itself for NaN.
DateTime DateTime::FromUnixSeconds(double i_seconds)
{
    return UnixEpoch().AddSeconds(i_seconds);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t i_milliseconds)
{
    // Keeps the multiplication below from overflowing. Values beyond the limit fall outside the
    // calendar on either side of the epoch, so they can go straight to its ends.
    const std::int64_t limit = MaxTicks / TimeSpan::TicksPerMillisecond;
    if (i_milliseconds > limit || i_milliseconds < -limit)
    {
        return i_milliseconds > 0 ? DateTime(MaxTicks, DateTimeKind::Utc) : DateTime(0, DateTimeKind::Utc);
    }
    return UnixEpoch().AddTicks(i_milliseconds * TimeSpan::TicksPerMillisecond);
}

void DateTime::Civil(int& o_year, int& o_month, int& o_day) const
{
    // The constructor keeps ticks at zero or above, so this division always rounds down to the
    // start of the day.
    CivilFromDays(m_ticks / TimeSpan::TicksPerDay - DaysFrom0001To1970, o_year, o_month, o_day);
}

int DateTime::Year() const
{
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    return year;
}

int DateTime::Month() const
{
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    return month;
}

int DateTime::Day() const
{
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    return day;
}

int DateTime::DayOfYear() const
{
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    const std::int64_t startOfYear = DaysFromCivil(year, 1, 1) + DaysFrom0001To1970;
    return static_cast<int>(m_ticks / TimeSpan::TicksPerDay - startOfYear + 1);
}

// Day 0 gives 1, Monday in the enum; day 719162, which is 1970-01-01, gives 4, Thursday.
engine::DayOfWeek DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

double DateTime::ToUnixSeconds() const
{
    // Beyond 2^53 ticks, about 28.5 years from the epoch, a double can no longer hold every tick
    // count and the result is rounded.
    return static_cast<double>(m_ticks - UnixEpochTicks) / static_cast<double>(TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::ToUnixSecondsWhole() const
{
    const std::int64_t ticks = m_ticks - UnixEpochTicks;
    // Floor, so that instants before the epoch count down consistently.
    std::int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    // One tick before the epoch divides to 0 with remainder -1, so it is moved down to second -1.
    if (ticks % TimeSpan::TicksPerSecond < 0)
    {
        --seconds;
    }
    return seconds;
}

DateTime DateTime::Add(TimeSpan i_span) const
{
    // The sum saturates before the constructor clamps it, so even a huge span lands on the nearer
    // end of the calendar. The kind is kept.
    return DateTime(SaturatingAdd(m_ticks, i_span.Ticks()), m_kind);
}

std::int64_t DateTime::ToBinaryData() const
{
    // MaxTicks is below 2^62, so the ticks never reach the two bits that hold the kind.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(m_ticks) | (static_cast<std::uint64_t>(m_kind) << 62));
}

std::optional<DateTime> DateTime::FromBinaryData(std::int64_t i_data)
{
    const auto bits = static_cast<std::uint64_t>(i_data);
    const auto kind = static_cast<std::uint8_t>(bits >> 62);
    const auto ticks = static_cast<std::int64_t>(bits & 0x3FFF'FFFF'FFFF'FFFFull);
    // Two bits can hold 3, which is no DateTimeKind. Checking the ticks here rejects bad data that
    // the constructor would silently clamp.
    if (kind > 2 || ticks > MaxTicks)
    {
        return std::nullopt;
    }
    return DateTime(ticks, static_cast<DateTimeKind>(kind));
}

std::string DateTime::ToString(std::string_view i_format) const
{
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    std::string out;
    std::size_t i = 0;
    while (i < i_format.size())
    {
        const char c = i_format[i];
        std::size_t run = 1;
        // Measures the run of equal characters, since its length selects the form: "M" gives 3
        // where "MM" gives 03.
        while (i + run < i_format.size() && i_format[i + run] == c)
        {
            ++run;
        }
        switch (c)
        {
        case 'y':
            if (run <= 2)
            {
                AppendPadded(out, year % 100, static_cast<int>(run));
            }
            else
            {
                AppendPadded(out, year, static_cast<int>(run));
            }
            break;
        case 'M':
            AppendPadded(out, month, run >= 2 ? 2 : 1);
            break;
        case 'd':
            AppendPadded(out, day, run >= 2 ? 2 : 1);
            break;
        case 'H':
            AppendPadded(out, Hour(), run >= 2 ? 2 : 1);
            break;
        case 'h':
            // On the twelve-hour clock both midnight and noon show as 12.
            AppendPadded(out, Hour() % 12 == 0 ? 12 : Hour() % 12, run >= 2 ? 2 : 1);
            break;
        case 'm':
            AppendPadded(out, Minute(), run >= 2 ? 2 : 1);
            break;
        case 's':
            AppendPadded(out, Second(), run >= 2 ? 2 : 1);
            break;
        case 'f':
        {
            const std::size_t digits = run > 7 ? 7 : run;
            std::int64_t fraction = m_ticks % TimeSpan::TicksPerSecond;
            // Drops digits without rounding: 1234567 ticks under "fff" becomes 123. Runs longer
            // than seven still print seven digits.
            for (std::size_t k = digits; k < 7; ++k)
            {
                fraction /= 10;
            }
            AppendPadded(out, fraction, static_cast<int>(digits));
            break;
        }
        case 't':
            out += Hour() < 12 ? (run >= 2 ? "AM" : "A") : (run >= 2 ? "PM" : "P");
            break;
        case '\'':
        case '"':
        {
            // Copies up to the matching quote, or to the end of the format if there is none. A
            // backslash inside quotes is copied as it stands.
            std::size_t end = i + 1;
            while (end < i_format.size() && i_format[end] != c)
            {
                out += i_format[end++];
            }
            i = end + 1;
            continue;
        }
        case '\\':
            if (i + 1 < i_format.size())
            {
                out += i_format[i + 1];
            }
            // Steps over the backslash and the character it escapes, whatever run was measured; a
            // backslash at the very end prints nothing.
            i += 2;
            continue;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view i_text, DateTimeKind i_kind)
{
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(i_text, pos, 4, year) || !Expect(i_text, pos, '-') || !ReadDigits(i_text, pos, 2, month) ||
        !Expect(i_text, pos, '-') || !ReadDigits(i_text, pos, 2, day) || !Expect(i_text, pos, ' ') ||
        !ReadDigits(i_text, pos, 2, hour) || !Expect(i_text, pos, ':') || !ReadDigits(i_text, pos, 2, minute) ||
        !Expect(i_text, pos, ':') || !ReadDigits(i_text, pos, 2, second))
    {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    // The fraction is optional, but a point must be followed by at least one digit.
    if (Expect(i_text, pos, '.') && !ReadFraction(i_text, pos, fraction))
    {
        return std::nullopt;
    }
    if (pos != i_text.size())
    {
        return std::nullopt;
    }
    const auto date = FromComponents(year, month, day, hour, minute, second, 0, i_kind);
    if (!date)
    {
        return std::nullopt;
    }
    // FromComponents takes only milliseconds, so the fraction is added afterwards to keep all
    // seven digits.
    return date->AddTicks(fraction);
}

bool DateTime::IsLeapYear(int i_year)
{
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    return (i_year % 4 == 0 && i_year % 100 != 0) || i_year % 400 == 0;
}

int DateTime::DaysInMonth(int i_year, int i_month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (i_month < 1 || i_month > 12)
    {
        // A month that does not exist has no days, so no day of the month can pass a check against
        // it.
        return 0;
    }
    return i_month == 2 && IsLeapYear(i_year) ? 29 : kDays[i_month - 1];
}

} // namespace engine
