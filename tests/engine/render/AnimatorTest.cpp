/*
 * Checks that animator states advance with game time and call their clip events at the right
 * moments, and that a particle system plays for its set duration. A trigger moves the animator to
 * the state its transition names, and the clip's events call handlers registered by name. The
 * handlers count or record their calls, and the tests step fixed time slices and compare the calls
 * with what the elapsed time should have produced.
 */
#include "engine/render/Animator.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class AnimatorTest : public test::EngineFixture
{
};

TEST_F(AnimatorTest, ATriggerPlaysItsStateWhoseEventsCallTheWiredOperations)
{
    auto& animator = engine::GameObject::Create("cover").AddComponent<engine::Animator>();
    // One event sits at the very start and one exactly at the clip's end, the two places where an
    // event is easily lost.
    animator.AddClip({"Uncover", 0.5f, {{0.0f, "AnimEventWobble"}, {0.5f, "AnimEventUncoverEnd"}}});
    animator.AddTransition("uncover", "Uncover");
    std::vector<std::string> calls;
    animator.SetEventHandler("AnimEventWobble", [&calls] { calls.push_back("wobble"); });
    animator.SetEventHandler("AnimEventUncoverEnd", [&calls] { calls.push_back("end"); });

    animator.SetTrigger("uncover");
    animator.SetTrigger("glow"); // no transition: only recorded
    // Two steps cover at most 0.2 s, so only the event at 0 is due. The ten that follow run past
    // the end, where the clip stops at a normalized time of 1 and repeats nothing.
    StepFrames(2, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"wobble"}));
    StepFrames(10, 0.1f);

    EXPECT_EQ(calls, (std::vector<std::string>{"wobble", "end"}));
    EXPECT_EQ(animator.triggerHistory(), (std::vector<std::string>{"uncover", "glow"}));
    EXPECT_TRUE(animator.IsTriggerSet("glow"));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ALoopingDefaultStateRepeatsItsEventsAndComesBackAfterATriggeredState)
{
    auto& animator = engine::GameObject::Create("cover").AddComponent<engine::Animator>();
    animator.AddClip({"Idle", 1.0f, {{0.5f, "Wobble"}}, true});
    animator.AddClip({"Tap", 0.25f, {{0.25f, "TapEnd"}}});
    animator.AddTransition("tap", "Tap");
    animator.SetDefaultState("Idle");
    int wobbles = 0;
    int ends = 0;
    animator.SetEventHandler("Wobble", [&wobbles] { ++wobbles; });
    animator.SetEventHandler("TapEnd", [&ends] { ++ends; });
    // The object was active before it had a default state, so it is switched off and on to get an
    // enable that finds one.
    animator.gameObject().SetActive(false);
    animator.gameObject().SetActive(true); // enabling plays the default state

    // 30 steps of 0.1 s make 3 s, and the event at 0.5 s falls due near 0.5, 1.5 and 2.5 s.
    StepFrames(30, 0.1f); // three passes of the loop
    EXPECT_EQ(wobbles, 3);
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.SetTrigger("tap");
    // 0.3 s runs past the 0.25 s of Tap, which does not loop, so the animator goes back to its
    // default state.
    StepFrames(3, 0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(animator.isPlaying());

    // The time past the end of a pass carries into the next one.
    wobbles = 0;
    StepFrames(4, 0.3f); // 1.2 s: one pass and 0.2 s
    EXPECT_EQ(wobbles, 1);
    StepFrames(1, 0.3f); // 0.5 s into the second pass
    EXPECT_EQ(wobbles, 2);
}

TEST_F(AnimatorTest, ClipsAddedByAHandlerLeaveThePlayingStateAsItWas)
{
    auto& animator = engine::GameObject::Create("cover").AddComponent<engine::Animator>();
    animator.AddClip({"Idle", 1.0f, {}, true});
    animator.AddClip({"Tap", 0.3f, {{0.1f, "Grow"}, {0.3f, "TapEnd"}}});
    animator.AddTransition("tap", "Tap");
    animator.SetDefaultState("Idle");
    int ends = 0;
    // Grow fires while Tap is playing. A pointer or reference into the clip list that was held
    // across this call would dangle once the list reallocates.
    animator.SetEventHandler("Grow",
                             [&animator]
                             {
                                 for (int i = 0; i < 64; ++i) // the list moves
                                 {
                                     animator.AddClip({"Extra" + std::to_string(i), 1.0f, {}});
                                 }
                             });
    animator.SetEventHandler("TapEnd", [&ends] { ++ends; });

    animator.SetTrigger("tap");
    StepFrames(2, 0.1f);
    EXPECT_EQ(animator.currentState(), "Tap");
    // 0.2 s into a clip of 0.3 s is two thirds; the tolerance absorbs the rounding of the summed
    // steps.
    EXPECT_NEAR(animator.normalizedTime(), 2.0f / 3.0f, 1e-5f);
    // The total is now 0.4 s, past the end of Tap, so its last event has fired and Idle plays
    // again.
    StepFrames(2, 0.1f);

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(animator.isPlaying());
}

TEST_F(AnimatorTest, ParticlesPlayForTheirDurationOfGameTime)
{
    auto& particles = engine::GameObject::Create("fx").AddComponent<engine::ParticleSystem>();
    particles.SetDuration(0.5f);
    Step();

    particles.Play();
    // 0.4 s is within the 0.5 s duration; the next 0.2 s brings the total to 0.6 s and ends it.
    m_runner.StepSeconds(0.4f, 0.1f);
    EXPECT_TRUE(particles.isPlaying());
    m_runner.StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(particles.isPlaying());
}

} // namespace
