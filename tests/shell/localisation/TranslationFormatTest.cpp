/*
 * Runs FormatTranslation over a table of good and malformed patterns with one shared set of
 * arguments, checking both the text and the number of warnings.
 */
#include "shell/localisation/TextTranslation/TranslationFormat.h"

#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Services::Localisation::TextTranslation::FormatTranslation;

TEST(TranslationFormatTest, FormatsOrFallsBackToTheRawTextWithOneWarning)
{
    const Brisko::Services::Localisation::TranslationFmtArgs args = {std::int64_t{7}, 2.5, std::string("Ann")};
    struct Case
    {
        const char* m_translation;
        const char* m_shown;
        bool m_bWarned;
    };
    // In the second row 2.5 becomes "2.50" and 7 is padded on the left to width 3, so three spaces
    // stand between them. With three arguments the highest index is 2, which makes "{3}" a
    // failure.
    const Case cases[] = {
        {"{2} has {0} dishes", "Ann has 7 dishes", false},
        {"{1:F2} {0,3} {{literal}}", "2.50   7 {literal}", false},
        {"no items", "no items", false},
        {"{3} missing argument", "{3} missing argument", true},
        {"{0:F2 unclosed", "{0:F2 unclosed", true},
        {"stray } brace", "stray } brace", true},
        {"{} empty item", "{} empty item", true},
        {"{x} not an index", "{x} not an index", true},
        {"{0,x} bad alignment", "{0,x} bad alignment", true},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row starts the warning count at zero.
        test::ConsoleCapture console(true);
        EXPECT_EQ(FormatTranslation(c.m_translation, args), c.m_shown) << c.m_translation;
        EXPECT_EQ(console.Count(engine::ELogType::Warning), c.m_bWarned ? 1u : 0u) << c.m_translation;
    }
}
} // namespace
