/*
 * Checks the conversion between enum values and text. ParseEnum reads names or numbers and falls
 * back to zero with a logged error, while ToFriendlyString goes the other way and answers only for
 * declared values. EFruit and its two lookup functions supply the names for both directions.
 */
#include "core/toolbox/utils/EnumUtils.h"

#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace utilstest
{
// The non-zero values are single bits, so they can be combined.
enum class EFruit
{
    None = 0,
    Apple = 1,
    Pear = 2,
    Plum = 4,
};

inline const engine::text::EnumTable<EFruit>& GetEnumTable(EFruit)
{
    static const engine::text::EnumTable<EFruit> table{
        {{"None", EFruit::None}, {"Apple", EFruit::Apple}, {"Pear", EFruit::Pear}, {"Plum", EFruit::Plum}},
        engine::text::EnumTable<EFruit>::EKind::Flags};
    return table;
}

// Supplies the type name shown in the parse error.
inline std::string_view GetEnumFullTypeName(EFruit)
{
    return "Test.EFruit";
}
} // namespace utilstest

using Brisko::Toolbox::Utils::EnumExtensions;
using Brisko::Toolbox::Utils::EnumUtils;
using utilstest::EFruit;

TEST(EnumUtils, ParseEnumCases)
{
    struct Case
    {
        const char* text;
        EFruit expected;
    };
    // Case and outer spaces are ignored, a comma joins flags (1 | 2 = 3), and digits are taken as
    // the value itself.
    const Case cases[] = {
        {"Apple", EFruit::Apple}, {"pEAR", EFruit::Pear},
        {" plum ", EFruit::Plum}, {"Apple, Pear", static_cast<EFruit>(3)},
        {"4", EFruit::Plum},
    };
    test::ConsoleCapture console(true);
    for (const Case& c : cases)
    {
        EXPECT_EQ(EnumUtils::ParseEnum<EFruit>(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(console.Count(), 0u);
}

TEST(EnumUtils, UnknownOrEmptyTextLogsOneErrorAndAnswersZero)
{
    test::ConsoleCapture console(true);
    EXPECT_EQ(EnumUtils::ParseEnum<EFruit>("Banana"), EFruit::None);
    EXPECT_EQ(
        console.Lines(engine::ELogType::Error),
        (std::vector<std::string>{"[EnumUtils]: Failed to convert Banana to enum Test.EFruit returning default"}));
    EXPECT_EQ(EnumUtils::ParseEnum<EFruit>(""), EFruit::None);
    // Empty text logs as well, which brings the total to 2.
    EXPECT_EQ(console.Count(engine::ELogType::Error), 2u);
}

TEST(EnumExtensions, ToFriendlyStringNamesDeclaredValuesOnly)
{
    EXPECT_EQ(EnumExtensions::ToFriendlyString(EFruit::Pear), std::optional<std::string>("Pear"));
    // Value 3 parses from "Apple, Pear" but has no name of its own.
    EXPECT_EQ(EnumExtensions::ToFriendlyString(static_cast<EFruit>(3)), std::nullopt);
}
