/*
 * Checks an ordered list of keyed observers, above all what a walk does when a callback changes
 * the list under it. Listeners sit in shared pointers and may carry an action that runs when they
 * are told. Walk records "key=name" before running that action, so the log shows who was reached
 * and in what order. The parameterized suite runs one change inside a first walk, then walks again
 * to see the lasting result. The last tests destroy the list from a callback and throw out of one.
 */
#include "core/toolbox/designpatterns/KeyedObserverList.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Brisko::Toolbox::DesignPatterns::ObserverDesignPattern::EObserverPlace;
using Brisko::Toolbox::DesignPatterns::ObserverDesignPattern::KeyedObserverList;

namespace
{
// Each listener is a heap object, so that ASan sees any use of one removed and freed during a walk.
struct Listener
{
    std::string m_sName;
    std::function<void()> m_onTold;
};
using List = KeyedObserverList<std::string, std::shared_ptr<Listener>>;

std::vector<std::string> Walk(const List& i_list, std::vector<std::string>& io_log)
{
    i_list.ForEach(
        [&io_log](const std::string& i_key, const std::shared_ptr<Listener>& i_listener)
        {
            // Logged before the action runs, so a listener that removes or replaces itself still
            // appears under its old name.
            io_log.push_back(i_key + "=" + i_listener->m_sName);
            if (i_listener->m_onTold)
            {
                i_listener->m_onTold();
            }
        });
    // Returns a copy of the whole log, including what it held before the call, so a caller that
    // wants one walk alone must clear it first.
    return io_log;
}

std::shared_ptr<Listener> Make(const std::string& i_name)
{
    // The empty function means this listener does nothing when told, until a test assigns
    // m_onTold.
    return std::make_shared<Listener>(Listener{i_name, {}});
}
} // namespace

TEST(KeyedObserverList, FirstKeysNewestFirstThenLastKeysInOrderAndReplacingKeepsThePlace)
{
    List list;
    list.Set("a", Make("a"));
    list.Set("x", Make("x"), EObserverPlace::First);
    list.Set("b", Make("b"));
    list.Set("y", Make("y"), EObserverPlace::First);
    // The key "a" already has a place, so First is ignored here. The order grows as a; x a; x a b;
    // y x a b, and this call swaps only the value.
    list.Set("a", Make("a2"), EObserverPlace::First);
    EXPECT_EQ(list.Size(), 4u);
    ASSERT_NE(list.Find("a"), nullptr);
    EXPECT_EQ((*list.Find("a"))->m_sName, "a2");

    std::vector<std::string> log;
    EXPECT_EQ(Walk(list, log), (std::vector<std::string>{"y=y", "x=x", "a=a2", "b=b"}));

    EXPECT_TRUE(list.Remove("x"));
    EXPECT_FALSE(list.Remove("x"));
    EXPECT_FALSE(list.Contains("x"));
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

// Listeners "a", "b", "c" in that order; "a" changes the list when told. The walk that runs
// the change and the walk after it are both checked.
struct ChangeDuringWalk
{
    const char* m_name;
    std::function<void(List&)> m_change;
    std::vector<std::string> m_thisWalk;
    std::vector<std::string> m_nextWalk;
};

class KeyedObserverListChange : public ::testing::TestWithParam<ChangeDuringWalk>
{
};

TEST_P(KeyedObserverListChange, RemovedAreNeverToldAddedWaitForTheNextWalk)
{
    List list;
    for (const char* key : {"a", "b", "c"})
    {
        list.Set(key, Make(key));
    }
    (*list.Find("a"))->m_onTold = [&list, change = GetParam().m_change, bDone = false]() mutable
    {
        // exchange returns the old flag, so the change runs on the first telling only. Without
        // this, a listener still in the list would repeat its change in the second walk and spoil
        // m_nextWalk.
        if (!std::exchange(bDone, true))
        {
            change(list);
        }
    };

    std::vector<std::string> log;
    // The change happens inside this walk, after "a" is logged and before "b" is reached.
    EXPECT_EQ(Walk(list, log), GetParam().m_thisWalk);
    log.clear();
    EXPECT_EQ(Walk(list, log), GetParam().m_nextWalk);
}

INSTANTIATE_TEST_SUITE_P(
    KeyedObserverList, KeyedObserverListChange,
    ::testing::Values(
        ChangeDuringWalk{
            "RemovesALaterOne", [](List& io_list) { io_list.Remove("b"); }, {"a=a", "c=c"}, {"a=a", "c=c"}},
        ChangeDuringWalk{
            "RemovesItself", [](List& io_list) { io_list.Remove("a"); }, {"a=a", "b=b", "c=c"}, {"b=b", "c=c"}},
        ChangeDuringWalk{"RemovesAndAddsAgain",
                         [](List& io_list)
                         {
                             // Removing and setting again is not a replacement: the new "b" loses
                             // its old place, goes to the end and waits for the next walk. Compare
                             // "ReplacesALaterOne", where a plain Set keeps the place and the new
                             // value is told in the same walk.
                             io_list.Remove("b");
                             io_list.Set("b", Make("b2"));
                         },
                         {"a=a", "c=c"},
                         {"a=a", "c=c", "b=b2"}},
        ChangeDuringWalk{"AddsLastAndFirst",
                         [](List& io_list)
                         {
                             // One key goes behind the running position and one ahead of it.
                             // Neither is told in this walk, so waiting does not depend on where
                             // the key lands.
                             io_list.Set("d", Make("d"));
                             io_list.Set("e", Make("e"), EObserverPlace::First);
                         },
                         {"a=a", "b=b", "c=c"},
                         {"e=e", "a=a", "b=b", "c=c", "d=d"}},
        ChangeDuringWalk{"ReplacesALaterOne",
                         [](List& io_list) { io_list.Set("c", Make("c2")); },
                         {"a=a", "b=b", "c=c2"},
                         {"a=a", "b=b", "c=c2"}},
        ChangeDuringWalk{"ReplacesItself",
                         [](List& io_list) { io_list.Set("a", Make("a2")); },
                         {"a=a", "b=b", "c=c"},
                         {"a=a2", "b=b", "c=c"}},
        ChangeDuringWalk{"Clears", [](List& io_list) { io_list.Clear(); }, {"a=a"}, {}},
        ChangeDuringWalk{"WalksAgainAndRemovesInside",
                         [](List& io_list)
                         {
                             // The inner walk removes "c" while the outer one is still at "a". The
                             // outer walk must then skip "c" although it did not do the removal,
                             // and must still hold back "d".
                             io_list.Set("d", Make("d"));
                             io_list.ForEach(
                                 [&io_list](const std::string& i_key, const std::shared_ptr<Listener>&)
                                 {
                                     if (i_key == "b")
                                     {
                                         io_list.Remove("c");
                                     }
                                 });
                         },
                         {"a=a", "b=b"},
                         {"a=a", "b=b", "d=d"}}),
    [](const ::testing::TestParamInfo<ChangeDuringWalk>& i_info) { return std::string(i_info.param.m_name); });

TEST(KeyedObserverList, AListenerMayDestroyTheListItIsToldBy)
{
    auto list = std::make_unique<List>();
    std::vector<std::string> log;
    list->Set("a", Make("a"));
    list->Set("b", Make("b"));
    (*list->Find("a"))->m_onTold = [&list] { list.reset(); };
    // The list is freed while "a" is being told. The walk has to stop there without reading the
    // list again, which is why "b" is missing from the log. The log lives outside the list and can
    // be checked afterwards.
    Walk(*list, log);
    EXPECT_EQ(log, (std::vector<std::string>{"a=a"}));
    EXPECT_EQ(list, nullptr);
}

TEST(KeyedObserverList, AListenerThatThrowsLeavesTheListUsable)
{
    List list;
    list.Set("a", Make("a"));
    list.Set("b", Make("b"));
    EXPECT_THROW(list.ForEach(
                     [&list](const std::string&, const std::shared_ptr<Listener>&)
                     {
                         // Removing before throwing leaves a change made in the middle of a walk
                         // that never ends normally. The walk below shows that the removal held
                         // and that "a" can still be told.
                         list.Remove("b");
                         throw 1;
                     }),
                 int);
    std::vector<std::string> log;
    EXPECT_EQ(Walk(list, log), (std::vector<std::string>{"a=a"}));
}
