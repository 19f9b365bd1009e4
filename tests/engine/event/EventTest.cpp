/*
 * Checks how an event calls its handlers and how subscription tokens end them. Subscribe returns a
 * token that keeps its handler subscribed until it is reset, destroyed or ended by the event. Most
 * cases change the event from inside a running handler, where a careless change to the handler
 * list would skip, repeat or destroy a call in progress.
 */
#include "engine/event/Event.h"

#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

TEST(Event, RaisesInSubscriptionOrderAndEndsWithTheToken)
{
    engine::Event<int> event;
    Log log;
    // The token has to be kept: dropping it would end the subscription at once.
    auto a = event.Subscribe([&log](int i_value) { log.push_back("a" + std::to_string(i_value)); });
    // Held in an optional so that the token can be destroyed halfway through the test.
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
    // Declared ahead of the first handler, which captures it by reference; the token itself is
    // assigned before the raise.
    engine::Subscription second;
    auto first = event.Subscribe(
        [&]
        {
            log.push_back("first");
            second.Reset();
        });
    second = event.Subscribe([&] { log.push_back("second"); });
    auto third = event.Subscribe([&] { log.push_back("third"); });

    // The second handler is missing from the first raise too, as it was ended before its turn
    // came.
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
            // A handler added during a raise waits for the next one, which is why "added" is
            // logged once after two raises.
            added.push_back(event.Subscribe([&] { log.push_back("added"); }));
            self.Reset(); // the running handler stays intact until the raise ends
        });

    event.Raise();
    event.Raise();

    EXPECT_EQ(log, (Log{"once", "added"}));
}

TEST(Event, AHandlerThatThrowsIsLoggedAndTheEventKeepsWorking)
{
    test::ConsoleCapture console(true);
    // The name given here ends up in the logged line, in brackets after the exception's text.
    engine::Event<int> event("test handler");
    Log log;
    auto failing = event.Subscribe([](int) { throw std::runtime_error("bad handler"); });
    auto after = event.Subscribe([&log](int i_value) { log.push_back("after" + std::to_string(i_value)); });

    event.Raise(1);

    EXPECT_EQ(log, (Log{"after1"})); // the raise went on past the throw
    EXPECT_EQ(console.Lines(engine::ELogType::Exception), (std::vector<std::string>{"bad handler (in test handler)"}));

    // The raise is over: an unsubscribed handler is dropped at once, not kept as if a raise still ran.
    const auto captured = std::make_shared<int>(0);
    auto later = event.Subscribe([captured](int) {});
    // One reference is held here and one by the stored handler. The count falls back to 1 only
    // when the handler itself is destroyed, not merely marked as ended.
    EXPECT_EQ(captured.use_count(), 2);
    later.Reset();
    EXPECT_EQ(captured.use_count(), 1);

    failing.Reset();
    auto added = event.Subscribe([&log](int i_value) { log.push_back("added" + std::to_string(i_value)); });
    event.Raise(2);

    EXPECT_EQ(log, (Log{"after1", "after2", "added2"}));
    EXPECT_EQ(event.Count(), 2u);
    // The second raise adds no exception because the failing handler was removed before it.
    EXPECT_EQ(console.Count(engine::ELogType::Exception), 1u);
}

TEST(Event, AHandlerMayEndTheEventAndThenThrow)
{
    test::ConsoleCapture console(true);
    // Held by pointer so that a handler can destroy the event while its raise is still running.
    auto event = std::make_unique<engine::Event<>>("ending handler");
    Log log;
    auto ends = event->Subscribe(
        [&event]
        {
            event.reset();
            throw std::runtime_error("after the end");
        });
    auto later = event->Subscribe([&log] { log.push_back("later"); });

    event->Raise();

    EXPECT_EQ(log, (Log{"later"})); // the raise finishes over the slots it started with
    EXPECT_EQ(console.Lines(engine::ELogType::Exception),
              (std::vector<std::string>{"after the end (in ending handler)"}));
    // The handler ran to the end of the raise, yet its token is already inactive because the event
    // is gone.
    EXPECT_FALSE(later.IsActive());
}

TEST(Event, ClearEndsEveryTokenAlsoDuringARaise)
{
    engine::Event<> event;
    Log log;
    auto first = event.Subscribe(
        [&]
        {
            log.push_back("first");
            event.Clear();
        });
    auto second = event.Subscribe([&] { log.push_back("second"); });
    EXPECT_TRUE(first.IsActive());

    // Clear takes effect within the running raise, so the second handler is not called. Destroying
    // the event, as in the test before, lets the remaining handlers run.
    event.Raise();

    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(event.Count(), 0u);

    auto fresh = event.Subscribe([&] { log.push_back("fresh"); });
    // The old token must not end the handler subscribed after the clear, even if that one took
    // over its place.
    second.Reset(); // an ended token's Reset touches nothing
    event.Raise();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(log, (Log{"first", "fresh"}));
}

TEST(Event, ATokenOutlivingItsEventIsHarmless)
{
    engine::Subscription token;
    {
        engine::Event<> event;
        token = event.Subscribe([] {});
        EXPECT_TRUE(token.IsActive());
    }
    // The token notices the end of its event, so the Reset below has nothing left to reach.
    EXPECT_FALSE(token.IsActive());
    token.Reset();
}

} // namespace
