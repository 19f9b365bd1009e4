/*
 * Checks the countdown texts made from a time span, and the templates behind them. One test runs a
 * table of spans and format numbers; the other edits the shared template lookup and watches the
 * formatted text change. Since the lookup outlives a single test, an edited template has to be put
 * back.
 */
#include "core/time/TimeFormatter.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Toolbox::TimeUtils::ETimeFormat;
using Brisko::Toolbox::TimeUtils::TimeFormatter;
using engine::TimeSpan;

struct FormatCase
{
    TimeSpan m_span;
    // Held as an int and cast at the call, so the table can also pass numbers such as -1 that
    // expect the invalid text.
    int m_format;
    const char* m_expected;
};

TEST(TimeFormatter, CountdownTextsForEveryFormat)
{
    const TimeSpan d1h2m3s4(1, 2, 3, 4);
    const TimeSpan d12(12, 5, 6, 7);
    const TimeSpan s45(0, 0, 0, 45);
    const TimeSpan m90(0, 0, 90, 0);
    // Formats 6 and 10 differ when the second unit is zero: 1 day 0 h gives "1d" in 6 but "1d 0h"
    // in 10. Format 4 shows hours once there are some, and format 8 counts total minutes, so 90
    // minutes read "01 : 30 : 00" and "90:00".
    const FormatCase cases[] = {
        {d1h2m3s4, 0, "01 : 02 : 03 : 04"},
        {d1h2m3s4, 1, "01 : 02 : 03 : 04"},
        {d1h2m3s4, 2, "1 : 02 : 03 : 04"},
        {d1h2m3s4, 3, "02 : 03 : 04"},
        {d1h2m3s4, 5, "1 : 02 : 03 : 04"},
        {d1h2m3s4, 6, "1d 2h"},
        {d1h2m3s4, 10, "1d 2h"},
        {d12, 2, "12 : 05 : 06 : 07"},
        {d12, 6, "12d"},
        {TimeSpan(1, 0, 5, 0), 6, "1d"},
        {TimeSpan(1, 0, 5, 0), 10, "1d 0h"},
        {TimeSpan(0, 2, 0, 0), 6, "2h"},
        {TimeSpan(0, 2, 0, 0), 10, "2h 0m"},
        {TimeSpan(3, 12, 0, 0), 6, "3d"},
        {TimeSpan(3, 12, 0, 0), 10, "3d"},
        {TimeSpan(0, 0, 5, 0), 6, "5m"},
        {TimeSpan(0, 0, 5, 0), 10, "5m 0s"},
        {s45, 1, "00 : 00 : 45"},
        {s45, 4, "00 : 45"},
        {s45, 5, "00 : 45"},
        {s45, 6, "45s"},
        {s45, 7, "45.0"},
        {s45, 8, "00:45"},
        {TimeSpan(0, 0, 1, 5, 250), 7, "1:05.250"},
        {m90, 3, "01 : 30 : 00"},
        {m90, 4, "01 : 30 : 00"},
        {m90, 8, "90:00"},
        {m90, 9, "1h"},
        {-TimeSpan(0, 0, 0, 5), 4, "00 : -05"},
        {s45, 11, "Invalid Time Format"},
        {s45, -1, "Invalid Time Format"},
    };
    for (const FormatCase& c : cases)
    {
        EXPECT_EQ(TimeFormatter::CreateTimeFormatString(c.m_span, static_cast<ETimeFormat>(c.m_format)), c.m_expected)
            << c.m_span.ToString() << " format " << c.m_format;
    }
}

TEST(TimeFormatter, TemplatesCanBeSwappedAndUnknownKeysAreEmpty)
{
    auto& lookup = TimeFormatter::FmtStringLookup();
    EXPECT_EQ(lookup.GetFmtTempalte(TimeFormatter::TIME_FMT_DH), "{0}d {1}h");
    EXPECT_EQ(lookup.GetFmtTempalte("TIME_FMT_NOPE"), "");

    lookup.SetFmtTemplate(TimeFormatter::TIME_FMT_S, "{0} sec");
    EXPECT_EQ(TimeFormatter::CreateTimeFormatString(TimeSpan(0, 0, 0, 9), ETimeFormat::TWO_ASPECT), "9 sec");
    lookup.SetFmtTemplate(TimeFormatter::TIME_FMT_S, "");
    EXPECT_EQ(TimeFormatter::CreateTimeFormatString(TimeSpan(0, 0, 0, 9), ETimeFormat::TWO_ASPECT), "");
    // Restores the text that the table test relies on for "45s".
    lookup.SetFmtTemplate(TimeFormatter::TIME_FMT_S, "{0}s");
}
} // namespace
