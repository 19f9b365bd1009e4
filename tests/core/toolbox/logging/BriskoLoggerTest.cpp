/*
 * Checks the exact lines and log types the logger writes to the console, mostly through one table
 * of cases. A tag is either given as text or derived from the class of a logger user, with a
 * fallback name for a null user. Each case runs a call under its own console capture and compares
 * everything written. A separate test counts text conversions to show when assert messages are
 * formatted.
 */
#include "core/toolbox/logging/BriskoLogger.h"

#include "support/ConsoleCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Brisko::Toolbox::Logging::BriskoLogger;
using Brisko::Toolbox::Logging::IBriskoLoggerUser;
using engine::ELogType;
using Entry = test::ConsoleCapture::Entry;

namespace Brisko::Services::Ads
{
// Placed in a nested namespace on purpose: the expected tag is "[AdManager]", without any of the
// namespace names.
class AdManager : public IBriskoLoggerUser
{
};
} // namespace Brisko::Services::Ads

namespace
{
// Instances are tagged "[Holder`1]": the class name and the number of template arguments, not the
// argument types.
template <typename T>
class Holder : public IBriskoLoggerUser
{
};

struct Outer
{
    // The tag keeps only the innermost name, "Inner", and leaves out the enclosing struct.
    class Inner : public IBriskoLoggerUser
    {
    };
};

struct Case
{
    const char* m_name;
    std::function<void()> m_call;
    std::vector<Entry> m_expected;
};

// A typed null selects the overloads that take a user. The bare nullptr is covered by a case of
// its own.
const IBriskoLoggerUser* const kNoUser = nullptr;
const Brisko::Services::Ads::AdManager s_adManager;

// Written ahead of the message when an error is logged with a null user, and alone when the type
// is Assert. Plain logs and warnings with a null user skip it and only use the fallback tag.
const Entry kNullUserError{ELogType::Error, "[Logger]: You are attempting to use the logger with a null loggerUser!"};
const Entry kNullAssertError{ELogType::Error,
                             "[Logger]: You are attempting to use logger.assert with a null loggerUser!"};
} // namespace

TEST(BriskoLogger, LinesTagsAndKinds)
{
    // An empty expected list means that the call must write nothing at all, as for the Assert type
    // and for type values outside the enum.
    const std::vector<Case> cases = {
        {"warning with tag",
         [] { BriskoLogger::LogWarning("AdManager", "x"); },
         {{ELogType::Warning, "[AdManager]: x"}}},
        {"plain log", [] { BriskoLogger::Log("T", "m"); }, {{ELogType::Log, "[T]: m"}}},
        {"error", [] { BriskoLogger::LogError("T", "m"); }, {{ELogType::Error, "[T]: m"}}},
        {"empty tag and message",
         [] { BriskoLogger::Log(ELogType::Log, std::string_view{}, std::string_view{}); },
         {{ELogType::Log, "[]: "}}},
        {"message with braces is not a format",
         [] { BriskoLogger::Log("T", "{0} {"); },
         {{ELogType::Log, "[T]: {0} {"}}},
        {"exception",
         [] { BriskoLogger::Log(ELogType::Exception, "T", "boom"); },
         {{ELogType::Exception, "[T]: boom"}}},
        {"type assert writes nothing", [] { BriskoLogger::Log(ELogType::Assert, "T", "m"); }, {}},
        {"out-of-range type writes nothing", [] { BriskoLogger::Log(static_cast<ELogType>(7), "T", "m"); }, {}},
        {"negative type writes nothing", [] { BriskoLogger::Log(static_cast<ELogType>(-1), "T", "m"); }, {}},
        {"user tag is the short class name",
         [] { BriskoLogger::LogWarning(&s_adManager, "x"); },
         {{ELogType::Warning, "[AdManager]: x"}}},
        {"nested class",
         []
         {
             const Outer::Inner inner;
             BriskoLogger::Log(&inner, "x");
         },
         {{ELogType::Log, "[Inner]: x"}}},
        {"class template",
         []
         {
             const Holder<std::string> holder;
             BriskoLogger::Log(&holder, "x");
         },
         {{ELogType::Log, "[Holder`1]: x"}}},
        {"null user error",
         [] { BriskoLogger::LogError(kNoUser, "m"); },
         {kNullUserError, {ELogType::Error, "[UnknownBriskoLoggerUser]: m"}}},
        {"null user assert type", [] { BriskoLogger::Log(ELogType::Assert, kNoUser, "m"); }, {kNullUserError}},
        {"null user warning",
         [] { BriskoLogger::LogWarning(kNoUser, "m"); },
         {{ELogType::Warning, "[UnknownBriskoLoggerUser]: m"}}},
        {"null user literal",
         [] { BriskoLogger::Log(nullptr, "m"); },
         {{ELogType::Log, "[UnknownBriskoLoggerUser]: m"}}},
        {"fmt forms",
         []
         {
             BriskoLogger::LogFmt("T", "a{0}", 1);
             // D2 pads to two digits, so 2 is written as "02".
             BriskoLogger::LogInfoFmt("T", "b{0:D2}", 2);
             // Booleans are written with a capital letter, so true becomes "True".
             BriskoLogger::LogWarningFmt(&s_adManager, "c{0}{1}", "x", true);
             // 1.25 lies exactly halfway between 1.2 and 1.3, and the expected "1.3" shows that
             // halves round away from zero here. printf with "%.1f" would normally give 1.2.
             BriskoLogger::LogErrorFmt("T", "d{0:F1}", 1.25);
         },
         {{ELogType::Log, "[T]: a1"},
          {ELogType::Log, "[T]: b02"},
          {ELogType::Warning, "[AdManager]: cxTrue"},
          {ELogType::Error, "[T]: d1.3"}}},
        {"asserts are silent",
         []
         {
             // Failed asserts leave no trace in the console, with or without a tag, a user or a
             // format.
             BriskoLogger::Assert(false);
             BriskoLogger::Assert(false, "T", "m");
             BriskoLogger::Assert(false, &s_adManager, "m");
             BriskoLogger::AssertFmt(false, "T", "{0}", 1);
         },
         {}},
        {"assert with null user reports it whatever the condition",
         []
         {
             // The null user is reported even though the condition holds, so the user is checked
             // regardless of the condition. Two calls therefore give two identical entries.
             BriskoLogger::Assert(true, kNoUser, "m");
             BriskoLogger::Assert(false, kNoUser, "m");
         },
         {kNullAssertError, kNullAssertError}},
    };
    for (const Case& c : cases)
    {
        // Created anew for each case, so entries from one call cannot leak into the next
        // comparison.
        test::ConsoleCapture capture(true);
        c.m_call();
        EXPECT_EQ(capture.Entries(), c.m_expected) << c.m_name;
    }
}

namespace
{
// Counts how often it is turned into text.
struct Probe
{
    // Points to a counter outside the probe, so the count stays correct even if the probe is
    // copied while being passed along.
    int* m_count;
    std::string ToString() const
    {
        ++*m_count;
        return "probe";
    }
};
} // namespace

TEST(BriskoLogger, AssertFmtFormatsOnlyWhenFalse)
{
    test::ConsoleCapture capture(true);
    int formatted = 0;
    // With a true condition the argument is never turned into text, so a passing assert does not
    // pay for its message.
    BriskoLogger::AssertFmt(true, "T", "{0} {", Probe{&formatted});
    EXPECT_EQ(formatted, 0);
    // The format ends in a lone brace and is invalid, but the argument before it has already been
    // converted once when that is noticed. The error must not escape to the caller.
    BriskoLogger::AssertFmt(false, "T", "{0} {", Probe{&formatted});
    EXPECT_EQ(formatted, 1);

    // An unfinished placeholder is tolerated for both conditions: nothing is thrown and nothing
    // reaches the console.
    BriskoLogger::AssertFmt(true, "T", "{0:", 1);
    BriskoLogger::AssertFmt(false, "T", "{0:", 1);
    EXPECT_EQ(capture.Count(), 0u);
}
