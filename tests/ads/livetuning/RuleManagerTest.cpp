/*
 * Exercises the rule manager from publishing and initialisation to answering checks by name.
 * InitFromXml writes a temporary Rules file and runs Init; CheckRule then evaluates the named
 * rule, whose clauses may call back into the manager for nested rules. Time-based rules also
 * depend on the rule log: a first true answer is recorded there, and later checks measure from it.
 * Those tests use NextFrame, because moving the clock alone does not refresh the time that rules
 * see.
 */
#include "ads/livetuning/RuleManager.h"

#include "ads/livetuning/QuellmoorRuleManager.h"
#include "core/storage/DeviceStorageManager.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "tests/ads/livetuning/RuleTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Brisko::Services::Rules;
using engine::TimeSpan;

namespace
{
const std::string kTrueRule =
    R"(<RulesDatabase><Rules><Rule Name="Yes"><Clauses><Clause Type="Bool" LeftValue="1"/></Clauses></Rule></Rules></RulesDatabase>)";

class RuleManagerChecks : public test::rules::RuleFixture
{
};
} // namespace

TEST(RuleManager, GetAnswersAPlainManagerWhenNoneIsPublished)
{
    engine::backend::HeadlessRunner runner;
    RuleManager& created = RuleManager::Get();
    EXPECT_EQ(&RuleManager::Get(), &created);
    EXPECT_FALSE(created.IsInitialised());
    EXPECT_FALSE(created.CheckRule("Yes", 0));
    // Only the address is kept, for a comparison after the manager is gone; it must not be
    // dereferenced.
    const RuleManager* ownAddress = nullptr;
    {
        RuleManager own;
        ownAddress = &own;
        RuleManager::SetInstance(&own);
        EXPECT_EQ(&RuleManager::Get(), &own);
    }
    // A destroyed manager unpublishes itself.
    EXPECT_NE(&RuleManager::Get(), ownAddress);
}

// The rules themselves are valid, so the missing log collection is the sole reason that Init
// fails. The error carries the derived class's name, which tells a maintainer which manager lacks
// the override.
TEST(RuleManager, WithoutTrackingLogsStaysUninitialisedAndLogsUnderItsClassName)
{
    test::ConsoleCapture console(true);
    engine::backend::HeadlessRunner runner;
    Quellmoor::Services::Rules::QuellmoorRuleManager manager;
    RuleManager::SetInstance(&manager);

    test::rules::InitFromXml(manager, kTrueRule);

    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_FALSE(manager.CheckRule("Yes", 0));
    EXPECT_EQ(console.Lines(engine::ELogType::Error),
              std::vector<std::string>{
                  "[QuellmoorRuleManager]: You forgot to implement LoadTrackingLogCollection in your rule manager!"});
    RuleManager::SetInstance(nullptr);
}

TEST_F(RuleManagerChecks, MissingOrMalformedRulesLeaveTheManagerUninitialised)
{
    test::ConsoleCapture console(true);
    // No file, a wrong root, a truncated document and a root without a rule list. A failed Init
    // does not use up the one initialisation, so the same manager can try again each time.
    for (const std::string& xml : {std::string(), std::string("<Rules/>"), std::string("<RulesDatabase><Rules>"),
                                   std::string("<RulesDatabase/>")})
    {
        test::rules::InitFromXml(m_manager, xml);
        EXPECT_FALSE(m_manager.IsInitialised()) << xml;
    }
    // An empty list is enough to initialise; unknown rules then simply answer false.
    test::rules::InitFromXml(m_manager, "<RulesDatabase><Rules/></RulesDatabase>");
    EXPECT_TRUE(m_manager.IsInitialised());
    EXPECT_FALSE(Check("Yes"));
}

TEST_F(RuleManagerChecks, ReadsTheShippedRules)
{
    m_manager.Init(std::make_shared<Brisko::Toolbox::AssetUtils::ResourcesDirAsAssetSource>(), false);
    EXPECT_TRUE(m_manager.IsInitialised());
}

TEST_F(RuleManagerChecks, ReadsOnlyWhileTheStorageGateAllowsAndReportsTheRead)
{
    using namespace Brisko::Toolbox::DeviceStorage;
    struct Recorder final : IDeviceStorageManagerListener
    {
        std::string GetID() const override { return "Recorder"; }
        void OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                                 const std::optional<std::string>&, const std::optional<std::string>&) override
        {
            m_reports.push_back(i_user->GetID() + " " + std::string(ToString(i_eOperation)));
        }
        std::vector<std::string> m_reports;
    } recorder;
    DeviceStorageManager& gate = engine::GameObject::Create("Gate").AddComponent<DeviceStorageManager>();
    gate.Init(nullptr);
    gate.RegisterListener(&recorder);
    const EStorageOperationType reads[] = {EStorageOperationType::Read};

    // The ban is filed under this key, and the same key lifts it below. While it stands, Init
    // gives up before reading, so nothing is reported to the listener.
    gate.BanOps("CLOUDSAVE_LOAD_FROM_CLOUD", reads);
    test::rules::InitFromXml(m_manager, kTrueRule);
    EXPECT_FALSE(m_manager.IsInitialised());
    EXPECT_TRUE(recorder.m_reports.empty());

    gate.UnBanOps("CLOUDSAVE_LOAD_FROM_CLOUD", reads);
    test::rules::InitFromXml(m_manager, kTrueRule);
    EXPECT_TRUE(Check("Yes"));
    EXPECT_EQ(recorder.m_reports, std::vector<std::string>{"RuleManager Read"});
    // The recorder is a local of this test, while the gate lives in the fixture's engine and
    // outlasts it.
    gate.UnregisterListener(&recorder);
}

TEST_F(RuleManagerChecks, InitialisesOnceUnlessReloaded)
{
    test::rules::InitFromXml(m_manager, kTrueRule);
    ASSERT_TRUE(Check("Yes"));

    const std::string noRules = "<RulesDatabase><Rules/></RulesDatabase>";
    // Without the reload flag this Init is ignored and "Yes" survives; with the flag the empty
    // list replaces the old rules.
    test::rules::InitFromXml(m_manager, noRules);
    EXPECT_TRUE(Check("Yes"));
    test::rules::InitFromXml(m_manager, noRules, true);
    EXPECT_FALSE(Check("Yes"));
}

// New rules replace the old ones only after they have been read completely. Neither a missing file
// nor a document without a rule list may clear what is already loaded.
TEST_F(RuleManagerChecks, AFailedReloadKeepsAnsweringFromTheRulesItHad)
{
    test::rules::InitFromXml(m_manager, kTrueRule);
    test::rules::InitFromXml(m_manager, "", true);
    EXPECT_TRUE(Check("Yes"));
    test::rules::InitFromXml(m_manager, "<RulesDatabase/>", true);
    EXPECT_TRUE(Check("Yes")) << "a document without its rule list keeps the rules";
}

TEST_F(RuleManagerChecks, FirstOfTwoRulesWithOneNameWins)
{
    LoadRules(R"(<Rule Name="Twin"><Clauses><Clause Type="Bool" LeftValue="0"/></Clauses></Rule>
                 <Rule Name="Twin"><Clauses><Clause Type="Bool" LeftValue="1"/></Clauses></Rule>)");
    EXPECT_FALSE(Check("Twin"));
    EXPECT_FALSE(Check("Unknown"));
}

// Level is 5, so 5 >= 5 holds and 5 >= 6 does not. The XML gives neither Op nor right type, and
// the clause ends up with AND and Const.
TEST_F(RuleManagerChecks, XmlDefaultsAndExpressionsReachTheEvaluator)
{
    m_logs.m_statManager.SetIntStat("Level", 5);
    LoadRules(
        R"(<Rule Name="LevelFive"><Clauses><Clause Type="Comparison" LeftType="Stat" Exp="Level GTE 5"/></Clauses></Rule>
                 <Rule Name="LevelSix"><Clauses><Clause Type="Comparison" LeftType="Stat" Exp="Level GTE 6"/></Clauses></Rule>)");
    EXPECT_TRUE(Check("LevelFive"));
    EXPECT_FALSE(Check("LevelSix"));

    const RuleData* rule = m_manager.GetRule("LevelFive");
    ASSERT_NE(rule, nullptr);
    const ClauseData& clause = rule->m_clauseList.at(0);
    EXPECT_EQ(clause.GetOpType(), EClauseOpType::AND);
    EXPECT_EQ(clause.GetRightType(), static_cast<int>(EValueType::Const));
    EXPECT_EQ(clause.GetParentRule(), rule);
}

// Counting up from the limit: depth 50 is false, so 49 is NOT false = true, 48 is false, and so
// on. Even depths are false and odd ones true, which gives false at 0 and true at 1. Self passes
// the false up unchanged.
TEST_F(RuleManagerChecks, NestedChecksStopAtTheRecursionLimit)
{
    // Each level negates the one below; the check at depth 50 is false.
    LoadRules(R"(<Rule Name="Flip"><Clauses><Clause Type="Rule" Op="NOT" LeftValue="Flip"/></Clauses></Rule>
                 <Rule Name="Self"><Clauses><Clause Type="Rule" LeftValue="Self"/></Clauses></Rule>)");
    EXPECT_FALSE(m_manager.CheckRule("Flip", 50));
    EXPECT_TRUE(m_manager.CheckRule("Flip", 49));
    EXPECT_FALSE(m_manager.CheckRule("Flip", 48));
    EXPECT_FALSE(m_manager.CheckRule("Flip", 0));
    EXPECT_TRUE(m_manager.CheckRule("Flip", 1));
    EXPECT_FALSE(Check("Self"));
}

// A fold starts from true and OR cannot lower it, so plain folding would make both rules true. The
// expected false therefore comes from the budget, which overrides the whole check. One warning is
// logged per outermost check, under that rule's name, however many nested checks were running.
TEST_F(RuleManagerChecks, RulesThatBranchIntoThemselvesAreCutOffByTheBudget)
{
    test::ConsoleCapture console(true);
    // Without a budget these would take about 2^50 and 3^50 clause evaluations.
    LoadRules(R"(<Rule Name="Twice"><Clauses>
                   <Clause Type="Rule" Op="OR" LeftValue="Twice"/><Clause Type="Rule" Op="OR" LeftValue="Twice"/>
                 </Clauses></Rule>
                 <Rule Name="Ping"><Clauses>
                   <Clause Type="Rule" Op="OR" LeftValue="Pong"/><Clause Type="Rule" Op="OR" LeftValue="Pong"/>
                   <Clause Type="Rule" Op="OR" LeftValue="Ping"/>
                 </Clauses></Rule>
                 <Rule Name="Pong"><Clauses><Clause Type="Rule" LeftValue="Ping"/></Clauses></Rule>
                 <Rule Name="Yes"><Clauses><Clause Type="Bool" LeftValue="1"/></Clauses></Rule>)");

    EXPECT_FALSE(Check("Twice"));
    EXPECT_FALSE(Check("Ping"));
    EXPECT_EQ(console.Lines(engine::ELogType::Warning),
              (std::vector<std::string>{
                  "[TrackingRuleManager]: Rule 'Twice' needed more than 10000 clause evaluations; answering false.",
                  "[TrackingRuleManager]: Rule 'Ping' needed more than 10000 clause evaluations; answering false."}));

    // The budget belongs to one outermost check: the next one starts afresh.
    EXPECT_TRUE(Check("Yes"));
}

// The window includes its end: exactly one hour after the first true answer still holds, one
// second more does not. Later true answers leave the recorded date alone, or each check would
// extend the window.
TEST_F(RuleManagerChecks, DurationOpensAWindowWhenTheRuleFirstHolds)
{
    LoadRules(R"(<Rule Name="Window"><Clauses><Clause Type="Duration" LeftValue="01:00:00"/></Clauses></Rule>
                 <Rule Name="Broken"><Clauses><Clause Type="Duration" LeftValue="soon"/></Clauses></Rule>)");

    EXPECT_TRUE(Check("Window"));
    const engine::DateTime firstTrue = m_clock.m_now;
    ASSERT_NE(m_logs.m_ruleLog.GetIfExists("Window"), nullptr);
    EXPECT_EQ(m_logs.m_ruleLog.GetIfExists("Window")->m_tDateFirstTrue, firstTrue);

    NextFrame(TimeSpan(0, 1, 0, 0));
    EXPECT_TRUE(Check("Window"));
    NextFrame(TimeSpan(0, 0, 0, 1));
    EXPECT_FALSE(Check("Window"));
    EXPECT_EQ(m_logs.m_ruleLog.GetIfExists("Window")->m_tDateFirstTrue, firstTrue);

    // An unreadable window holds until the rule first holds, never after.
    EXPECT_TRUE(Check("Broken"));
    // No time passes here. "soon" parsed to TimeSpan::MinValue(), so even an elapsed time of zero
    // is already beyond the window.
    NextFrame();
    EXPECT_FALSE(Check("Broken"));
}

TEST_F(RuleManagerChecks, OneFrameSharesOneNow)
{
    LoadRules(R"(<Rule Name="Window"><Clauses><Clause Type="Duration" LeftValue="00:00:10"/></Clauses></Rule>)");
    EXPECT_TRUE(Check("Window"));
    m_clock.Advance(TimeSpan(0, 1, 0, 0)); // same frame: the cached now does not move
    EXPECT_TRUE(Check("Window"));
    // Adds no time; the new frame only lets the cached now catch up with the hour already added,
    // far beyond ten seconds.
    NextFrame();
    EXPECT_FALSE(Check("Window"));
}

TEST_F(RuleManagerChecks, DurationRepeatReopensAfterWindowAndReset)
{
    LoadRules(
        R"(<Rule Name="Daily"><Clauses><Clause Type="DurationRepeat" LeftValue="01:00:00" RightValue="1.00:00:00"/></Clauses></Rule>
                 <Rule Name="Once"><Clauses><Clause Type="DurationRepeat" LeftValue="01:00:00"/></Clauses></Rule>)");

    EXPECT_TRUE(Check("Daily"));
    EXPECT_TRUE(Check("Once"));
    // Two hours in, Daily is past its one-hour window but short of the 25 hours at which it
    // reopens.
    NextFrame(TimeSpan(0, 2, 0, 0));
    EXPECT_FALSE(Check("Daily"));
    EXPECT_FALSE(Check("Once"));

    // One hour of window plus a day of reset after the first time it held.
    NextFrame(TimeSpan(0, 23, 0, 0));
    EXPECT_TRUE(Check("Daily"));
    EXPECT_TRUE(m_logs.m_ruleLog.WasRuleEverTrue("Daily"));
    // Reopening restarts the history: the first-true date is now this moment, so the next window
    // is measured from here.
    EXPECT_EQ(m_logs.m_ruleLog.GetIfExists("Daily")->m_tDateFirstTrue, m_clock.m_now);

    // Without a reset span the window never reopens, however long it waits.
    NextFrame(TimeSpan(2'000'000, 0, 0, 0));
    EXPECT_FALSE(Check("Once"));
}

// Unlike Duration, a latch is false until its rule has held once, so another clause has to make
// the rule true first. Here Sale = 1 does that and starts the 30 minutes; with Sale back at 0 the
// latch alone carries the rule.
TEST_F(RuleManagerChecks, DurationLatchKeepsARuleTrueForItsWindow)
{
    LoadRules(R"(<Rule Name="Latched"><Clauses>
                   <Clause Type="DurationLatch" LeftValue="00:30:00"/>
                   <Clause Type="Comparison" Op="OR" LeftType="Stat" Exp="Sale EQ 1"/>
                 </Clauses></Rule>)");

    EXPECT_FALSE(Check("Latched"));
    m_logs.m_statManager.SetIntStat("Sale", 1);
    NextFrame();
    EXPECT_TRUE(Check("Latched"));
    m_logs.m_statManager.SetIntStat("Sale", 0);
    NextFrame(TimeSpan(0, 0, 30, 0));
    EXPECT_TRUE(Check("Latched"));
    // The check at exactly 30 minutes was true but did not restart the window, so one more second
    // ends it.
    NextFrame(TimeSpan(0, 0, 0, 1));
    EXPECT_FALSE(Check("Latched"));
}
