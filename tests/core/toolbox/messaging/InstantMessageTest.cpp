/*
 * Checks that an InstantMessage component runs its actions when a message with its key is sent,
 * whether through its own method or through the static InstantMessageSystem. Listeners sit behind
 * static functions, so the fixture clears them around a test to keep one test's keys out of the
 * next.
 */
#include "core/toolbox/messaging/InstantMessage.h"

#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using Brisko::GameFeatures::InstantMessagingSystem::InstantMessage;
using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;

namespace
{
class InstantMessageTest : public test::EngineFixture
{
protected:
    void SetUp() override { InstantMessageSystem::ClearAllListeners(); }
    void TearDown() override { InstantMessageSystem::ClearAllListeners(); }

    // Values are set before Awake, as a scene builder does.
    InstantMessage& Place(const std::string& i_key, std::optional<std::vector<std::function<void()>>> i_actions)
    {
        // The open scope holds Awake back until EndLoadScope, so the fields can still be filled
        // after AddComponent.
        TheEngine().BeginLoadScope();
        InstantMessage& message = engine::GameObject::Create("message").AddComponent<InstantMessage>();
        message.m_listenerKey = i_key;
        message.m_listenerActions = std::move(i_actions);
        TheEngine().EndLoadScope();
        return message;
    }
};
} // namespace

TEST_F(InstantMessageTest, RunsItsActionsForItsKeyUntilDestroyed)
{
    test::ConsoleCapture console(true);
    int runs = 0;
    InstantMessage& message =
        Place("RetranslateStrings", std::vector<std::function<void()>>{[&] { ++runs; }, [&] { runs += 10; }});

    message.SendInstantMessage("RetranslateStrings");
    // One send runs both actions, 1 + 10 = 11. The static send below makes 22, and the send after
    // the destroy adds nothing.
    EXPECT_EQ(runs, 11);
    EXPECT_TRUE(InstantMessageSystem::SendMessage("RetranslateStrings", nullptr));

    engine::Destroy(message.gameObject());
    Step();
    EXPECT_FALSE(InstantMessageSystem::SendMessage("RetranslateStrings", nullptr));
    EXPECT_EQ(runs, 22);
}

TEST_F(InstantMessageTest, EmptyKeyRegistersNothingAndNoActionsAnswersFalse)
{
    test::ConsoleCapture console(true);
    Place("", std::vector<std::function<void()>>{});
    EXPECT_FALSE(InstantMessageSystem::SendMessage("", nullptr));

    // Unlike the empty key, this one is registered; the answer is false because there are no
    // actions to run.
    Place("ChangeSafeArea", std::nullopt);
    EXPECT_FALSE(InstantMessageSystem::SendMessage("ChangeSafeArea", nullptr));
    EXPECT_EQ(console.Count(engine::ELogType::Warning), 0u); // the key has a listener
}
