/*
 * Checks how a rule combines its clauses into one answer and how clauses stay tied to the rule
 * that owns them. The folding tests write rules as XML, load them through the fixture's manager
 * and ask for each by name; the last test builds a RuleData directly and follows its clauses'
 * parent pointers through copies and moves.
 */
#include "ads/livetuning/RuleData.h"

#include "tests/ads/livetuning/RuleTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Brisko::Services::Rules;

namespace
{
class RuleFolding : public test::rules::RuleFixture
{
};

// A clause that answers i_bValue under the given Op.
std::string Clause(const char* i_op, bool i_bValue)
{
    return std::string("<Clause Type=\"Bool\" Op=\"") + i_op + "\" LeftValue=\"" + (i_bValue ? "1" : "0") + "\"/>";
}
} // namespace

TEST_F(RuleFolding, FoldsClausesLeftToRightFromTrue)
{
    struct Case
    {
        const char* m_name;
        std::vector<std::pair<const char*, bool>> m_clauses;
        bool m_bExpected;
    };
    // A rule without clauses is false, although the fold starts from true; that start is why a
    // lone OR false holds. AndThenOr runs true AND false = false, then false OR true = true. XOR
    // with false gives false, which OR would not.
    const std::vector<Case> cases{
        {"Empty", {}, false},
        {"OneTrue", {{"AND", true}}, true},
        {"OneFalse", {{"AND", false}}, false},
        {"OrFalse", {{"OR", false}}, true},
        {"NotFalse", {{"NOT", false}}, true},
        {"NotTrue", {{"NOT", true}}, false},
        {"AndThenOr", {{"AND", false}, {"OR", true}}, true},
        {"OrThenAnd", {{"OR", true}, {"AND", false}}, false},
        {"AndNot", {{"AND", true}, {"NOT", true}}, false},
        {"InvalidOpIsAnd", {{"AND", true}, {"Invalid", false}}, false},
        {"NumberOpIsAnd", {{"AND", true}, {"9", true}}, true},
        {"UnknownOpIsAnd", {{"AND", true}, {"XOR", false}}, false},
    };
    // All cases go into one document because a manager initialises only once: a second LoadRules
    // would keep the first set of rules.
    std::string xml;
    for (const Case& c : cases)
    {
        xml += std::string("<Rule Name=\"") + c.m_name + "\"><Clauses>";
        for (const auto& [op, value] : c.m_clauses)
        {
            xml += Clause(op, value);
        }
        xml += "</Clauses></Rule>";
    }
    LoadRules(xml);
    for (const Case& c : cases)
    {
        EXPECT_EQ(Check(c.m_name), c.m_bExpected) << c.m_name;
    }
}

// True AND false settles Outer at its first clause, but skipping the second would also skip the
// nested rule's log entry, from which its window is timed.
TEST_F(RuleFolding, EvaluatesEveryClauseEvenWhenTheOutcomeIsFixed)
{
    // The second clause checks a time-limited rule, which leaves a trace in the rule log.
    LoadRules(R"(<Rule Name="Outer"><Clauses>
                   <Clause Type="Bool" LeftValue="0"/>
                   <Clause Type="Rule" LeftValue="Windowed"/>
                 </Clauses></Rule>
                 <Rule Name="Windowed"><Clauses><Clause Type="Duration" LeftValue="1.00:00:00"/></Clauses></Rule>)");

    EXPECT_FALSE(Check("Outer"));
    EXPECT_TRUE(m_logs.m_ruleLog.WasRuleEverTrue("Windowed"));
}

TEST(RuleData, CopiesAndMovesKeepClausesPointingAtTheirOwnRule)
{
    RuleData rule;
    rule.m_ruleName = "Original";
    rule.m_clauseList.resize(2);
    rule.PostLoadFixup();

    RuleData copy = rule;
    std::vector<RuleData> moved;
    moved.push_back(std::move(rule));
    // Growing the capacity moves the stored rule to a new address, so its clauses must be pointed
    // at it again.
    moved.reserve(8);

    for (const ClauseData& clause : copy.m_clauseList)
    {
        EXPECT_EQ(clause.GetParentRule(), &copy);
    }
    for (const ClauseData& clause : moved.front().m_clauseList)
    {
        EXPECT_EQ(clause.GetParentRule(), &moved.front());
    }
}
