/*
 * Checks text conversion that does not depend on a locale: enum names, numbers, dotted versions
 * and form escaping. The enum functions work from name tables that the sample enums supply through
 * GetEnumTable overloads, one plain and one for flags. Parsers return an empty optional on bad
 * input, and most checks are rows of accepted and refused text. Number formatting is checked
 * together with parsing, by turning values into text and back.
 */
#include "engine/text/Invariant.h"

#include "engine/text/EnumTable.h"
#include "engine/text/Format.h"
#include "engine/text/UrlEscape.h"
#include "engine/text/Version.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace sample
{
enum class EAdType
{
    Invalid = -1,
    Banner = 0,
    Interstitial = 1,
    Reward = 2,
};

// The parameter has no name because its type alone picks the overload. An unqualified call finds
// the function through the enum's namespace, so it has to stay beside the enum. The table is built
// on the first call and shared from then on.
inline const engine::text::EnumTable<EAdType>& GetEnumTable(EAdType)
{
    static const engine::text::EnumTable<EAdType> s_table = {{"Invalid", EAdType::Invalid},
                                                             {"Banner", EAdType::Banner},
                                                             {"Interstitial", EAdType::Interstitial},
                                                             {"Reward", EAdType::Reward}};
    return s_table;
}

enum class EBits : unsigned
{
    None = 0,
    A = 1,
    B = 2,
    C = 4,
    // A name for A and B together (1 | 2 = 3), so a value can be written with a combined name in
    // place of its single bits.
    AB = 3,
};

inline const engine::text::EnumTable<EBits>& GetEnumTable(EBits)
{
    using Table = engine::text::EnumTable<EBits>;
    // The entries are deliberately usable out of value order: C stands before A here, yet 5 is
    // written as "A, C".
    static const Table s_table(
        {{"None", EBits::None}, {"C", EBits::C}, {"A", EBits::A}, {"B", EBits::B}, {"AB", EBits::AB}},
        Table::EKind::Flags);
    return s_table;
}
} // namespace sample

using sample::EAdType;
using sample::EBits;

TEST(EnumTable, ParseTable)
{
    struct Case
    {
        const char* m_text;
        bool m_bIgnoreCase;
        std::optional<EAdType> m_expected;
    };
    // Names must match in full after the outer blanks are trimmed. Numbers are accepted even when
    // no name has that value, as 7 shows, but not when they don't fit the enum's integer type. A
    // comma list combines its values by OR, even for this plain enum: Banner 0 | Interstitial 1
    // gives Interstitial.
    const Case cases[] = {
        {"Reward", false, EAdType::Reward},
        {"  Reward\t", false, EAdType::Reward},
        {"reward", false, std::nullopt},
        {"reward", true, EAdType::Reward},
        {" REWARD ", true, EAdType::Reward},
        {"Rewarded", true, std::nullopt},
        {"2", false, EAdType::Reward},
        {" -1 ", false, EAdType::Invalid},
        {"+1", false, EAdType::Interstitial},
        {"7", false, static_cast<EAdType>(7)},
        {"99999999999", false, std::nullopt},
        {"2x", false, std::nullopt},
        {"Banner, Interstitial", false, EAdType::Interstitial},
        {"Banner,", false, std::nullopt},
        {"", true, std::nullopt},
        {"   ", true, std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(engine::text::EnumParse<EAdType>(c.m_text, c.m_bIgnoreCase), c.m_expected) << "'" << c.m_text << "'";
    }
    EAdType parsed = EAdType::Banner;
    EXPECT_FALSE(engine::text::EnumTryParse("nope", parsed));
    EXPECT_EQ(parsed, EAdType::Banner) << "a failed parse leaves the value";
    EXPECT_TRUE(engine::text::EnumTryParse("Reward", parsed));
    EXPECT_EQ(parsed, EAdType::Reward);
    // Parsing accepts "7", so a caller who needs a named value has to ask IsDefined as well.
    EXPECT_FALSE(GetEnumTable(EAdType{}).IsDefined(static_cast<EAdType>(7)));
}

TEST(EnumTable, ToStringNamesFlagsAndNumbers)
{
    EXPECT_EQ(engine::text::EnumToString(EAdType::Reward), "Reward");
    EXPECT_EQ(engine::text::EnumToString(static_cast<EAdType>(9)), "9");
    EXPECT_EQ(engine::text::Format("{0}|{1}", EAdType::Invalid, static_cast<EAdType>(9)), "Invalid|9")
        << "the formatter writes enums by name";

    EXPECT_EQ(engine::text::EnumToString(EBits::AB), "AB");
    EXPECT_EQ(engine::text::EnumToString(static_cast<EBits>(5)), "A, C");
    // 7 first gives up C (4), then the remaining 3 is matched by AB, and the names are written in
    // ascending order. A value with a bit that has no name, such as 8, is written as a number.
    EXPECT_EQ(engine::text::EnumToString(static_cast<EBits>(7)), "AB, C") << "largest values are taken first";
    EXPECT_EQ(engine::text::EnumToString(static_cast<EBits>(8)), "8");
    EXPECT_EQ(engine::text::EnumToString(EBits::None), "None");
    EXPECT_EQ(engine::text::EnumParse<EBits>("A, c", true), static_cast<EBits>(5));
}

TEST(Invariant, NumberParsing)
{
    using namespace engine::text;
    EXPECT_EQ(ParseInt(" 42 "), 42);
    EXPECT_EQ(ParseInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(ParseInt("2147483647"), std::numeric_limits<int>::max());
    EXPECT_EQ(ParseInt("2147483648"), std::nullopt);
    EXPECT_EQ(ParseInt("+7"), 7);
    // The integer parser takes blanks around the number and one sign, but no fraction, group
    // separator, hex prefix or inner blank.
    for (const char* bad : {"", " ", "-", "1.5", "1,000", "0x10", "1 2", "--1"})
    {
        EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseIntOr("x", -1), -1);
    // Reads the digits at the start and ignores what follows, so "-3.7" stops at the point and
    // gives -3. The second argument is returned when no number is found.
    EXPECT_EQ(ParseLeadingInt(" 12abc", 0), 12);
    EXPECT_EQ(ParseLeadingInt("-3.7", 0), -3);
    EXPECT_EQ(ParseLeadingInt("abc", 5), 5);

    EXPECT_EQ(ParseDouble(" 1.5 "), 1.5);
    // Unlike the integer parser, this one accepts commas as group separators.
    EXPECT_EQ(ParseDouble("-1,234.5"), -1234.5);
    EXPECT_EQ(ParseDouble("1e3"), 1000.0);
    EXPECT_EQ(ParseDouble(".5"), 0.5);
    EXPECT_EQ(ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so an equality check would fail here.
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    // A value too large for the type is refused and does not become infinity. For float the same
    // holds at 1e39, while a value too small is accepted as zero.
    EXPECT_EQ(ParseDouble("1e999"), std::nullopt);
    for (const char* bad : {"", "abc", "1.5.5", "1,5e", "0x1p3", "1.5f", "inf"})
    {
        EXPECT_EQ(ParseDouble(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(ParseFloat("1e-50"), 0.0f) << "too small a value becomes zero";
    EXPECT_EQ(ParseFloat("1e39"), std::nullopt);

    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(0.1f), "0.1");
    EXPECT_EQ(ToString(1e20), "1E+20");
    // The list includes a value that has no exact decimal form and the smallest positive float,
    // where a digit too few would read back as another number.
    for (float f : {0.1f, 1.0f / 3.0f, 3.4e38f, 1e-45f})
    {
        EXPECT_EQ(ParseFloat(ToString(f)), f) << "float text round-trips";
    }
    for (double d : {0.1, 1.0 / 3.0, 1.7976931348623157e308, 5e-324})
    {
        EXPECT_EQ(ParseDouble(ToString(d)), d) << "double text round-trips";
    }
}

TEST(Version, ParseAndCompare)
{
    using engine::text::Version;
    EXPECT_EQ(Version::Parse("1.0.0"), Version(1, 0, 0));
    EXPECT_EQ(Version::Parse(" 1.2 "), Version(1, 2));
    EXPECT_EQ(Version::Parse("1.2.3.4")->ToString(), "1.2.3.4");
    // A version has two to four numeric parts. Blanks are allowed around the whole text but not
    // inside it.
    for (const char* bad : {"", "1", "1.", "1..2", "1.2.3.4.5", "a.b", "1.-2", "1. 2", "1.2b"})
    {
        EXPECT_EQ(Version::Parse(bad), std::nullopt) << bad;
    }
    // A missing part ranks below a zero, so "1.2" comes before "1.2.0". Parts compare as numbers:
    // 9 is less than 10, though "9" sorts after "10" as text.
    EXPECT_LT(*Version::Parse("1.2"), *Version::Parse("1.2.0"));
    EXPECT_LT(*Version::Parse("1.9.9"), *Version::Parse("1.10"));
    EXPECT_GT(*Version::Parse("2.0"), *Version::Parse("1.99.99.99"));
    EXPECT_EQ(Version(1, 2).ToString(), "1.2");
}

TEST(UrlEscape, FormEscape)
{
    using engine::text::EscapeUrlForm;
    EXPECT_EQ(EscapeUrlForm("Skillet Stack Issue"), "Skillet+Stack+Issue");
    EXPECT_EQ(EscapeUrlForm("a+b&c=d/e?f!"), "a%2Bb%26c%3Dd%2Fe%3Ff%21")
        << "a literal plus stays distinct from a space";
    EXPECT_EQ(EscapeUrlForm("-_.*09Az"), "-_.*09Az");
    // Escaping works byte by byte: the two UTF-8 bytes of one character become two escapes, with
    // uppercase hex digits.
    EXPECT_EQ(EscapeUrlForm("\xc3\xa9\n"), "%C3%A9%0A");
}
