/*
 * Checks the frame times that components read through static Time calls. Stepping a runner sets
 * these values, with the cap and scale applied to game time but not to unscaled time. With several
 * runners alive the readings depend on which is current, and with none they are zero.
 */
#include "engine/time/Time.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

class TimeTest : public test::EngineFixture
{
};

TEST_F(TimeTest, ScaledDeltaIsCappedUnscaledAndRealTimeAreNot)
{
    Step(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.1f);

    m_runner.Pause();
    m_runner.Resume(100.0); // the return frame would otherwise count the time away in game time
    Step(0.1f);

    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 100.1f);
    EXPECT_NEAR(engine::Time::timeAsDouble(), 0.1 + 1.0 / 3.0, 1e-6);
    // Real time counts everything: 0.1 + 100 + 0.1 s. Game time above gets just 1/3 s for the
    // second frame.
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble(), 100.2, 1e-4);
    EXPECT_EQ(engine::Time::frameCount(), 2);
}

TEST_F(TimeTest, TimeScaleAndCapAreSettable)
{
    engine::Time::SetTimeScale(2.0f);
    engine::Time::SetMaximumDeltaTime(0.05f);

    Step(0.1f);

    // The cap comes before the scale: 0.1 is cut to 0.05, then doubled to 0.1. The other order
    // would give 0.05.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.1f);
    engine::Time::SetTimeScale(0.0f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
}

class RecordsDelta : public engine::Component
{
    ENGINE_COMPONENT(RecordsDelta, "Test.RecordsDelta")

public:
    // The negative start value shows whether Update has run at all.
    float m_fSeen = -1.0f;

protected:
    void Update() override { m_fSeen = engine::Time::deltaTime(); }
};

TEST(Time, ReadsTheClockOfTheCurrentEngine)
{
    auto outer = std::make_unique<engine::backend::HeadlessRunner>();
    // Created while outer is the current engine, so outer's steps update it.
    auto& recorder = engine::GameObject::Create("recorder").AddComponent<RecordsDelta>();
    outer->Step(0.1f);
    {
        engine::backend::HeadlessRunner inner;
        inner.Step(0.25f);
        EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.25f);

        outer->Step(0.05f); // current during its own frame only
        EXPECT_FLOAT_EQ(recorder.m_fSeen, 0.05f);
        EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.25f);
        EXPECT_EQ(engine::Time::frameCount(), 1);
    }
    // Destroying inner makes outer current again, with its last delta and its own count of two
    // frames.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    EXPECT_EQ(engine::Time::frameCount(), 2);
    outer.reset();
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
}

TEST(Time, ReadsZeroWithoutAnEngine)
{
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_EQ(engine::Time::frameCount(), 0);
}

} // namespace
