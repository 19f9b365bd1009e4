#include "engine/event/Event.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

TEST(Event, RaisesInSubscriptionOrderAndEndsWithTheToken)
{
    engine::Event<int> event;
    Log log;
    auto a = event.Subscribe([&log](int i_value) { log.push_back("a" + std::to_string(i_value)); });
    std::optional<engine::Subscription> b =
        event.Subscribe([&log](int i_value) { log.push_back("b" + std::to_string(i_value)); });

    event.Raise(1);
    b.reset();
    event.Raise(2);

    EXPECT_EQ(log, (Log{"a1", "b1", "a2"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, AHandlerUnsubscribedDuringARaiseIsNotCalledAfterwards)
{
    engine::Event<> event;
    Log log;
    engine::Subscription second;
    auto first = event.Subscribe(
        [&]
        {
            log.push_back("first");
            second.Reset();
        });
    second = event.Subscribe([&] { log.push_back("second"); });
    auto third = event.Subscribe([&] { log.push_back("third"); });

    event.Raise();
    event.Raise();

    EXPECT_EQ(log, (Log{"first", "third", "first", "third"}));
}

TEST(Event, AHandlerMayEndItselfAndSubscribeOthersDuringARaise)
{
    engine::Event<> event;
    Log log;
    engine::Subscription self;
    std::vector<engine::Subscription> added;
    self = event.Subscribe(
        [&]
        {
            log.push_back("once");
            added.push_back(event.Subscribe([&] { log.push_back("added"); }));
            self.Reset(); // the running handler stays intact until the raise ends
        });

    event.Raise();
    event.Raise();

    EXPECT_EQ(log, (Log{"once", "added"}));
}

TEST(Event, ATokenOutlivingItsEventIsHarmless)
{
    engine::Subscription token;
    {
        engine::Event<> event;
        token = event.Subscribe([] {});
        EXPECT_TRUE(token.IsActive());
    }
    EXPECT_FALSE(token.IsActive());
    token.Reset();
}

} // namespace
