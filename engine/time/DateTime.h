#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// A signed duration in 100-nanosecond ticks. Arithmetic saturates at MinValue/MaxValue
// instead of overflowing.
class TimeSpan
{
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t i_ticks) : m_ticks(i_ticks) {}
    TimeSpan(int i_days, int i_hours, int i_minutes, int i_seconds, int i_milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    // Fractional values round to the nearest tick; out-of-range values saturate.
    static TimeSpan FromDays(double i_value);
    static TimeSpan FromHours(double i_value);
    static TimeSpan FromMinutes(double i_value);
    static TimeSpan FromSeconds(double i_value);
    static TimeSpan FromMilliseconds(double i_value);

    constexpr std::int64_t Ticks() const { return m_ticks; }

    // Components, each carrying the sign of the span (as .NET's TimeSpan does).
    int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(m_ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(m_ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(m_ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(m_ticks / TicksPerMillisecond % 1000); }

    double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(m_ticks) / TicksPerMillisecond; }

    TimeSpan Duration() const;
    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan i_other) const;
    TimeSpan operator-(TimeSpan i_other) const;
    TimeSpan& operator+=(TimeSpan i_other) { return *this = *this + i_other; }
    TimeSpan& operator-=(TimeSpan i_other) { return *this = *this - i_other; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", the invariant constant form.
    std::string ToString() const;
    // "[-][d.]hh:mm[:ss[.fffffff]]" or a whole number of days; nothing when malformed or out of range.
    static std::optional<TimeSpan> Parse(std::string_view i_text);

private:
    std::int64_t m_ticks = 0;
};

enum class DateTimeKind : std::uint8_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

enum class DayOfWeek : std::uint8_t
{
    Sunday = 0,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
};

// A calendar instant in 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian),
// tagged with its kind. Comparison looks at the ticks only; the kind is a label, as in .NET.
// MinValue stands for "no time" wherever an operation cannot answer.
class DateTime
{
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t i_ticks, DateTimeKind i_kind = DateTimeKind::Unspecified)
        : m_ticks(i_ticks < 0 ? 0 : (i_ticks > MaxTicks ? MaxTicks : i_ticks)), m_kind(i_kind)
    {
    }
    // Out-of-range components give nothing.
    static std::optional<DateTime> FromComponents(int i_year, int i_month, int i_day, int i_hour = 0, int i_minute = 0,
                                                  int i_second = 0, int i_millisecond = 0,
                                                  DateTimeKind i_kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime FromUnixSeconds(double i_seconds);
    static DateTime FromUnixMilliseconds(std::int64_t i_milliseconds);

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    DateTime WithKind(DateTimeKind i_kind) const { return DateTime(m_ticks, i_kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }

    // Seconds since 1970-01-01 of these ticks, whatever the kind (callers convert first).
    double ToUnixSeconds() const;
    std::int64_t ToUnixSecondsWhole() const;

    // Additions clamp to [MinValue, MaxValue].
    DateTime Add(TimeSpan i_span) const;
    DateTime AddTicks(std::int64_t i_ticks) const { return Add(TimeSpan(i_ticks)); }
    // Keeps the fraction to the nearest millisecond, halves away from zero.
    DateTime AddSeconds(double i_seconds) const;
    DateTime AddMinutes(double i_minutes) const { return Add(TimeSpan::FromMinutes(i_minutes)); }
    DateTime AddHours(double i_hours) const { return Add(TimeSpan::FromHours(i_hours)); }
    DateTime AddDays(double i_days) const { return Add(TimeSpan::FromDays(i_days)); }
    DateTime operator+(TimeSpan i_span) const { return Add(i_span); }
    DateTime operator-(TimeSpan i_span) const { return Add(-i_span); }
    TimeSpan operator-(DateTime i_other) const { return TimeSpan(m_ticks - i_other.m_ticks); }

    constexpr bool operator==(const DateTime& i_other) const { return m_ticks == i_other.m_ticks; }
    constexpr auto operator<=>(const DateTime& i_other) const { return m_ticks <=> i_other.m_ticks; }

    // The 64-bit form the binary serialiser stores: ticks in the low 62 bits, kind in the top two.
    std::int64_t ToBinaryData() const;
    // Nothing when the tick part is out of range or the kind bits are 3.
    static std::optional<DateTime> FromBinaryData(std::int64_t i_data);

    // Custom formats with the specifiers yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff...f (1-7),
    // tt, and quoted or backslash-escaped literals; any other character is copied.
    std::string ToString(std::string_view i_format = "yyyy-MM-dd HH:mm:ss") const;
    // Exact "yyyy-MM-dd HH:mm:ss" (optionally ".f" to ".fffffff"); nothing when malformed.
    static std::optional<DateTime> ParseExact(std::string_view i_text, DateTimeKind i_kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int i_year);
    static int DaysInMonth(int i_year, int i_month);

private:
    void Civil(int& o_year, int& o_month, int& o_day) const;

    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

} // namespace engine
