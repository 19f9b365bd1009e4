/*
 * Takes single clauses from raw text fields through parsing to a true or false answer. The parsing
 * tests fill a clause by hand, call CheckParse or ParseData and read back enums, pieces and time
 * spans; the ClauseEvaluation tests pass unparsed clauses to IsClauseTrue, which parses them
 * itself. Stats and popup history are not passed in: a clause finds them through the published
 * RuleManager, so one has to be published first. Many rows pin down fallbacks, because unreadable
 * text becomes a default value and is not rejected.
 */
#include "ads/livetuning/ClauseData.h"

#include "support/ConsoleCapture.h"
#include "tests/ads/livetuning/RuleTestSupport.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Brisko::Services::Rules;
using engine::TimeSpan;

namespace
{
// Op, Exp and both value types stay at their defaults. The two sides then count as Const and are
// taken literally, unless a test changes m_sLeftType afterwards.
ClauseData MakeClause(std::string i_type, std::string i_left, std::string i_compare, std::string i_right)
{
    ClauseData clause;
    clause.m_sClauseType = std::move(i_type);
    clause.m_sLeftValue = std::move(i_left);
    clause.m_sCompareType = std::move(i_compare);
    clause.m_sRightValue = std::move(i_right);
    return clause;
}

struct CompareCase
{
    const char* m_left;
    const char* m_compare;
    const char* m_right;
    bool m_bExpected;
};

class ClauseEvaluation : public test::rules::RuleFixture
{
protected:
    // An empty rule list is still a valid database, so this leaves the manager initialised with
    // the logs that stat and popup lookups need.
    void SetUp() override { LoadRules(""); }

    // Works on a copy, so parsing during the evaluation does not change the caller's clause.
    bool Evaluate(ClauseData i_clause) { return i_clause.IsClauseTrue(0); }

    void ExpectComparisons(const char* i_type, const std::vector<CompareCase>& i_cases)
    {
        for (const CompareCase& c : i_cases)
        {
            SCOPED_TRACE(std::string(c.m_left) + " " + c.m_compare + " " + c.m_right);
            EXPECT_EQ(Evaluate(MakeClause(i_type, c.m_left, c.m_compare, c.m_right)), c.m_bExpected);
        }
    }
};
} // namespace

// Names match case-sensitively, and a numeric string is cast straight to the enum. Other text
// falls back by field: clause type and comparison to Invalid, Op to AND, value type to Const.
TEST(ClauseData, ParsesNamesExactlyAndNumbersAsThemselves)
{
    struct Case
    {
        const char* m_type;
        const char* m_op;
        const char* m_leftType;
        const char* m_compare;
        EClauseType m_eType;
        EClauseOpType m_eOp;
        int m_iLeftType;
        EComparisonType m_eCompare;
    };
    // " Rule " is trimmed and accepted, while "comparison" is Invalid because of its lower-case c.
    // "and" gives AND only through the fallback, as "" does. A number need not name an enumerator:
    // "42" stays 42, and the comparison "5" lands on LessThanEqual.
    const std::vector<Case> cases{
        {"Comparison", "AND", "Const", "Equal", EClauseType::Comparison, EClauseOpType::AND, 1, EComparisonType::Equal},
        {" Rule ", "OR", "Stat", "EQ", EClauseType::Rule, EClauseOpType::OR, 2, EComparisonType::Equal},
        {"DurationLatch", "NOT", "PopupShownCount", "NE", EClauseType::DurationLatch, EClauseOpType::NOT, 4,
         EComparisonType::NotEqual},
        {"Bool", "Invalid", "HoursSincePopupShown", "LT", EClauseType::Bool, EClauseOpType::Invalid, 5,
         EComparisonType::LessThan},
        {"StringComparison", "and", "Invalid", "GreaterThan", EClauseType::StringComparison, EClauseOpType::AND, 0,
         EComparisonType::GreaterThan},
        {"comparison", "", "stat", "eq", EClauseType::Invalid, EClauseOpType::AND, 1, EComparisonType::Invalid},
        {"42", "7", "3", "GTE", static_cast<EClauseType>(42), static_cast<EClauseOpType>(7), 3,
         EComparisonType::GreaterThanEqual},
        {"", "OR", "", "LTE", EClauseType::Invalid, EClauseOpType::OR, 1, EComparisonType::LessThanEqual},
        {"Comparison", "AND", "Const", "GreaterThanEqual", EClauseType::Comparison, EClauseOpType::AND, 1,
         EComparisonType::GreaterThanEqual},
        {"Comparison", "AND", "Const", "LessThanEqual", EClauseType::Comparison, EClauseOpType::AND, 1,
         EComparisonType::LessThanEqual},
        {"Comparison", "AND", "Const", "MultipleOf", EClauseType::Comparison, EClauseOpType::AND, 1,
         EComparisonType::MultipleOf},
        {"Comparison", "AND", "Const", "Count", EClauseType::Comparison, EClauseOpType::AND, 1, EComparisonType::Count},
        {"Comparison", "AND", "Const", "5", EClauseType::Comparison, EClauseOpType::AND, 1,
         EComparisonType::LessThanEqual},
        {"Comparison", "AND", "Const", "GT", EClauseType::Comparison, EClauseOpType::AND, 1,
         EComparisonType::GreaterThan},
        {"Comparison", "AND", "Const", "NotEqual", EClauseType::Comparison, EClauseOpType::AND, 1,
         EComparisonType::NotEqual},
        {"Comparison", "AND", "Const", "LessThan", EClauseType::Comparison, EClauseOpType::AND, 1,
         EComparisonType::LessThan},
    };
    for (const Case& c : cases)
    {
        ClauseData clause = MakeClause(c.m_type, "1", c.m_compare, "1");
        clause.m_sOp = c.m_op;
        clause.m_sLeftType = c.m_leftType;
        clause.m_sRightType = "nonsense";
        clause.CheckParse();
        SCOPED_TRACE(std::string(c.m_type) + "/" + c.m_op + "/" + c.m_leftType + "/" + c.m_compare);
        EXPECT_TRUE(clause.IsParsed());
        EXPECT_EQ(clause.GetClauseType(), c.m_eType);
        EXPECT_EQ(clause.GetOpType(), c.m_eOp);
        EXPECT_EQ(clause.GetLeftType(), c.m_iLeftType);
        EXPECT_EQ(clause.GetRightType(), static_cast<int>(EValueType::Const));
        EXPECT_EQ(clause.GetComparisonType(), c.m_eCompare);
    }
}

// One piece sets the left value; three set left, comparison and right. With two or four pieces
// nothing is written, so a malformed expression never leaves a half-filled clause.
TEST(ClauseData, ExpressionFillsEmptyLeftValueFromOneOrThreePieces)
{
    struct Case
    {
        const char* m_exp;
        const char* m_leftValue;
        const char* m_expectLeft;
        const char* m_expectCompare;
        const char* m_expectRight;
    };
    // In the last row the left value is already set, so the whole expression is ignored: GTE and 5
    // are not copied either.
    const std::vector<Case> cases{
        {"Coins GTE 5", "", "Coins", "GTE", "5"},
        {"Coins", "", "Coins", "", ""},
        {"Coins GTE", "", "", "", ""},
        {"Coins GTE 5 6", "", "", "", ""},
        {"Coins  5", "", "Coins", "", "5"}, // two spaces: an empty middle
                                            // piece
        {"Coins GTE 5", "Gems", "Gems", "", ""},
    };
    for (const Case& c : cases)
    {
        ClauseData clause;
        clause.m_sExp = c.m_exp;
        clause.m_sLeftValue = c.m_leftValue;
        clause.ParseData();
        SCOPED_TRACE(c.m_exp);
        EXPECT_EQ(clause.GetLeftValue(), c.m_expectLeft);
        EXPECT_EQ(clause.m_sCompareType, c.m_expectCompare);
        EXPECT_EQ(clause.GetRightValue(), c.m_expectRight);
    }
}

TEST(ClauseData, ParsesDurationsAndResetSpans)
{
    struct Case
    {
        const char* m_type;
        const char* m_left;
        const char* m_right;
        TimeSpan m_duration;
        TimeSpan m_reset;
    };
    const TimeSpan unparsed = TimeSpan::MinValue();
    // A bare number is days and two parts are hours and minutes, so "3" is three days and "00:30"
    // half an hour. An unreadable duration becomes MinValue. Only DurationRepeat reads a reset
    // span, and there a missing, unreadable or negative one becomes MaxValue, which keeps the
    // window from reopening.
    const std::vector<Case> cases{
        {"Duration", "1.02:03:04", "", TimeSpan(1, 2, 3, 4), unparsed},
        {"DurationLatch", "3", "", TimeSpan(3, 0, 0, 0), unparsed},
        {"Duration", "00:30", "", TimeSpan(0, 0, 30, 0), unparsed},
        {"Duration", "soon", "", TimeSpan::MinValue(), unparsed},
        {"DurationRepeat", "01:00:00", "02:00:00", TimeSpan(0, 1, 0, 0), TimeSpan(0, 2, 0, 0)},
        {"DurationRepeat", "01:00:00", "", TimeSpan(0, 1, 0, 0), TimeSpan::MaxValue()},
        {"DurationRepeat", "01:00:00", "later", TimeSpan(0, 1, 0, 0), TimeSpan::MaxValue()},
        {"DurationRepeat", "01:00:00", "-01:00:00", TimeSpan(0, 1, 0, 0), TimeSpan::MaxValue()},
        {"Comparison", "01:00:00", "02:00:00", unparsed, unparsed},
    };
    for (const Case& c : cases)
    {
        ClauseData clause = MakeClause(c.m_type, c.m_left, "", c.m_right);
        clause.ParseData();
        SCOPED_TRACE(std::string(c.m_type) + " " + c.m_left + " " + c.m_right);
        EXPECT_EQ(clause.GetDurationSpan(), c.m_duration);
        EXPECT_EQ(clause.GetDurationResetSpan(), c.m_reset);
    }
}

TEST_F(ClauseEvaluation, ComparesIntegersByEveryOperator)
{
    // A local, because the rows keep only a pointer to its text. INT_MIN % -1 overflows in C++, so
    // MultipleOf has to answer for this divisor without taking the remainder.
    const std::string intMin = std::to_string(INT_MIN);
    // A zero divisor answers false, even for 0 MultipleOf 0. Signs do not matter: -12 is -3 times
    // 4. Count and Invalid are false even for equal sides, and "eq" parses as Invalid.
    const std::vector<CompareCase> cases{
        {"3", "Equal", "3", true},
        {"3", "EQ", "4", false},
        {"3", "NotEqual", "4", true},
        {"3", "NE", "3", false},
        {"3", "LessThan", "4", true},
        {"4", "LT", "4", false},
        {"5", "GreaterThan", "4", true},
        {"4", "GT", "4", false},
        {"4", "LessThanEqual", "4", true},
        {"5", "LTE", "4", false},
        {"4", "GreaterThanEqual", "4", true},
        {"3", "GTE", "4", false},
        {"12", "MultipleOf", "4", true},
        {"13", "MultipleOf", "4", false},
        {"-12", "MultipleOf", "4", true},
        {"12", "MultipleOf", "0", false},
        {"0", "MultipleOf", "0", false},
        {intMin.c_str(), "MultipleOf", "-1", true},
        {"7", "MultipleOf", "-1", true},
        {"3", "Count", "3", false},
        {"3", "Invalid", "3", false},
        {"3", "eq", "3", false},
        {"abc", "Equal", "0", true},        // unreadable constants are 0
        {" +7 ", "Equal", "7", true},       // blanks and a sign are allowed
        {"2147483648", "Equal", "0", true}, // out of range reads as 0
    };
    ExpectComparisons("Comparison", cases);
}

TEST_F(ClauseEvaluation, ComparesTextsOnlyForEquality)
{
    const std::vector<CompareCase> cases{
        {"ANDROID", "EQ", "ANDROID", true}, {"ANDROID", "Equal", "android", false},
        {"ANDROID", "NE", "android", true}, {"a", "LT", "b", false},
        {"a", "MultipleOf", "a", false},
    };
    ExpectComparisons("StringComparison", cases);

    // With type Stat, "Platform" is a key and not a literal. The test sets no such stat; the stat
    // manager supplies ANDROID itself.
    ClauseData platform = MakeClause("StringComparison", "Platform", "EQ", "ANDROID");
    platform.m_sLeftType = "Stat";
    EXPECT_TRUE(Evaluate(platform));
}

// Bool needs only a left value, and any non-zero number is true. The other types get equal sides,
// which a Comparison would accept, so the false answers come from the type alone.
TEST_F(ClauseEvaluation, BoolAndUnsupportedTypes)
{
    EXPECT_TRUE(Evaluate(MakeClause("Bool", "3", "", "")));
    EXPECT_FALSE(Evaluate(MakeClause("Bool", "0", "", "")));
    EXPECT_FALSE(Evaluate(MakeClause("SubscribedTo", "1", "EQ", "1")));
    EXPECT_FALSE(Evaluate(MakeClause("QuestComplete", "1", "EQ", "1")));
    EXPECT_FALSE(Evaluate(MakeClause("Invalid", "1", "EQ", "1")));
    EXPECT_FALSE(Evaluate(MakeClause("42", "1", "EQ", "1")));
}

TEST_F(ClauseEvaluation, ReadsStatsAndPopupLog)
{
    m_logs.m_statManager.SetIntStat("Coins", 7);
    // Reads as 5 below: whole hours count, and the 59 minutes are cut off, not rounded.
    m_logs.m_popupLog.Record("Welcome", 3, m_clock.m_now - TimeSpan(0, 5, 59, 0));
    ClauseData clause;
    clause.CheckParse();

    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::Stat), "Coins"), 7);
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::Stat), "Gems"), 0);
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::PopupShownCount), "Welcome"), 3);
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::PopupShownCount), "Store"), 0);
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::HoursSincePopupShown), "Welcome"), 5);
    // A popup without an entry has an elapsed time of TimeSpan::MaxValue(), here in whole hours. A
    // condition such as "at least 24 hours since shown" therefore holds for a popup that was never
    // shown.
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::HoursSincePopupShown), "Store"), 256204778);
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::Invalid), "12"), 0);
    EXPECT_EQ(clause.GetStringValue(static_cast<int>(EValueType::Const), "x"), "x");
    EXPECT_EQ(clause.GetStringValue(static_cast<int>(EValueType::PopupShownCount), "Welcome"), "");

    ClauseData coins = MakeClause("Comparison", "Coins", "GTE", "5");
    coins.m_sLeftType = "Stat";
    EXPECT_TRUE(Evaluate(coins));
}

// 3 lies in the gap between Stat (2) and PopupShownCount (4), and numeric text in a rule can
// produce it. Each call logs one error and returns an empty value.
TEST_F(ClauseEvaluation, UndefinedValueTypeLogsAndReadsAsNothing)
{
    test::ConsoleCapture console(true);
    ClauseData clause;
    EXPECT_EQ(clause.GetValue(3, "12"), 0);
    EXPECT_EQ(clause.GetStringValue(-1, "x"), "");
    EXPECT_EQ(
        console.Lines(engine::ELogType::Error),
        (std::vector<std::string>{"[ClauseData]: Attempting to GetValue using an unsupported value type. 3",
                                  "[ClauseData]: Attempting to GetStringValue using an unsupported value type. -1"}));
}

// The published manager was never initialised, so it has no logs. Hours since shown is then 0,
// unlike the huge value for a popup that is missing from an existing log.
TEST(ClauseData, ValuesWithoutTrackingLogsAreEmpty)
{
    engine::backend::HeadlessRunner runner;
    RuleManager manager;
    RuleManager::SetInstance(&manager);
    ClauseData clause;
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::Stat), "Coins"), 0);
    EXPECT_EQ(clause.GetValue(static_cast<int>(EValueType::HoursSincePopupShown), "Welcome"), 0);
    EXPECT_EQ(clause.GetStringValue(static_cast<int>(EValueType::Stat), "Platform"), "");
    EXPECT_FALSE(MakeClause("Duration", "1", "", "").IsClauseTrue(0));
    RuleManager::SetInstance(nullptr);
}
