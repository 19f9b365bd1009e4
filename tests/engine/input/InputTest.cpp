/*
 * Checks that injected touches reach components as one phase per frame. The runner queues a
 * change, the next step applies it, and TouchLog notes what its Update sees, so the list of phases
 * shows the frames in order.
 */
#include "engine/input/Input.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Records the first touch's phase each frame, as the game's input manager reads it.
class TouchLog : public engine::Component
{
    ENGINE_COMPONENT(TouchLog, "Test.TouchLog")

public:
    std::vector<engine::ETouchPhase> m_phases;
    std::vector<engine::Vector2> m_positions;

protected:
    void Update() override
    {
        // Frames without a touch add no entry, so the logs hold only frames in which a touch was
        // present.
        if (engine::Input::touchCount() > 0)
        {
            const engine::Touch touch = engine::Input::GetTouch(0);
            m_phases.push_back(touch.phase);
            m_positions.push_back(touch.position);
        }
    }
};

class InputTest : public test::EngineFixture
{
};

TEST_F(InputTest, AnInjectedTouchGoesThroughItsPhasesFrameByFrame)
{
    auto& log = engine::GameObject::Create("input").AddComponent<TouchLog>();
    Step();

    m_runner.TouchBegin({10.0f, 20.0f});
    Step();
    // A second frame with no new input turns Began into Stationary.
    Step();
    m_runner.TouchMove({15.0f, 20.0f});
    Step();
    m_runner.TouchEnd();
    Step();
    // The ended touch is gone one frame later, so this step logs nothing.
    Step();

    using P = engine::ETouchPhase;
    EXPECT_EQ(log.m_phases, (std::vector<P>{P::Began, P::Stationary, P::Moved, P::Ended}));
    EXPECT_EQ(log.m_positions.back(), engine::Vector2(15.0f, 20.0f));
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(InputTest, ATapIsDownInOneFrameAndUpInTheNext)
{
    auto& log = engine::GameObject::Create("input").AddComponent<TouchLog>();
    Step();

    // Tap steps the engine itself, so no Step follows.
    m_runner.Tap({1.0f, 2.0f});

    EXPECT_EQ(log.m_phases, (std::vector<engine::ETouchPhase>{engine::ETouchPhase::Began, engine::ETouchPhase::Ended}));
}

} // namespace
