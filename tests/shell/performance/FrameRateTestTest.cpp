/*
 * Runs the frame rate check from the game's start event to its report, with a simulated clock
 * deciding the frame rate. The counter measures frames, PerformanceManager averages them over a
 * test and raises OnPerformanceCheckFinished, and the level monitor turns the result into
 * analytics events and the profile's low performance flag. The fixture records both the events and
 * the averages, so a test can compare the two ends. The monitor has to be placed before the start
 * event is raised, or nothing would begin the test.
 */
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "shell/performance/GameLevelDevicePerformanceMonitor.h"
#include "shell/performance/PerformanceManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using Quellmoor::Features::Level::GameLevelDevicePerformanceMonitor;
using Quellmoor::Features::PerformanceMonitoring::FPSCounter;
using Quellmoor::Features::PerformanceMonitoring::PerformanceManager;
using Quellmoor::Features::PerformanceMonitoring::PerformanceReport;

class RecordingAnalytics final : public IGameAnalytics
{
public:
    // Parameters and events share one log, so comparing it also checks that the parameter is set
    // before the events go out.
    void SetIntegerParameter(std::string_view i_id, int i_value) override
    {
        m_log.push_back(std::string(i_id) + "=" + std::to_string(i_value));
    }
    // Text and boolean parameters leave no trace, so an exact comparison of the log says nothing
    // about them.
    void SetStringParameter(std::string_view, std::string_view) override {}
    void SetBooleanParameter(std::string_view, bool) override {}
    void SendEvent(std::string_view i_id) override { m_log.push_back("send:" + std::string(i_id)); }
    std::vector<std::string> m_log;
};

class FrameRateTest : public test::EngineFixture
{
protected:
    FrameRateTest()
    {
        // Member initialisers have run by now, so the temporary data folder is in place before the
        // profile is created.
        m_publication = engine::Publish<IGameAnalytics>(&m_analytics);
        m_profile = &engine::GameObject::Create("Profile").AddComponent<PlayerProfile>();
        // Only the number is copied out of the report, so the pointer is not needed after the
        // callback.
        m_reports = PerformanceManager::OnPerformanceCheckFinished.Subscribe(
            [this](const PerformanceReport* i_report) { m_averages.push_back(i_report->GetAverageFPS()); });
    }

    // Warms the counter, raises the game's start and lets the test run out.
    void RunTest(float i_fFrame)
    {
        // The counter's first reading is ten times too high, 300 for a true 30, so it needs many
        // frames to settle before samples are taken. At 30 frames a second, 200 frames make about
        // 6.7 seconds.
        StepFrames(200, i_fFrame);
        GameManager::OnGameInitialised.Raise();
        m_runner.StepSeconds(6.0f, i_fFrame);
    }

    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    // Declared before m_publication, so it is destroyed after the token that refers to it.
    RecordingAnalytics m_analytics;
    engine::ServiceToken m_publication;
    PlayerProfile* m_profile = nullptr;
    engine::Subscription m_reports;
    std::vector<float> m_averages;
};

TEST_F(FrameRateTest, AFastDeviceReportsItsAverageAndKeepsTheFlagClear)
{
    GameLevelDevicePerformanceMonitor::PlaceIn(engine::SceneManager::GetActiveScene(), 24.0f);
    // Setting and clearing the flag leaves a false that was written, not just the starting value.
    m_profile->SetLowPerformanceDevice(true);
    m_profile->SetLowPerformanceDevice(false);
    RunTest(1.0f / 30.0f);
    ASSERT_EQ(m_averages.size(), 1u);
    EXPECT_NEAR(m_averages[0], 30.0f, 0.01f);
    // The logged number is whole, while the check above allows a small error either way. An
    // average just under 30 would be cut to 29 by AverageAsInt.
    EXPECT_EQ(m_analytics.m_log,
              (std::vector<std::string>{"MeasureId_AVERAGE_FPS=30", "send:EventId_FPSHome", "send:EventId_FPSCore"}));
    EXPECT_FALSE(m_profile->LowPerformanceDevice());
}

TEST_F(FrameRateTest, ASlowDeviceIsFlaggedAndThenSendsNoMoreEvents)
{
    GameLevelDevicePerformanceMonitor::PlaceIn(engine::SceneManager::GetActiveScene(), 24.0f);
    RunTest(1.0f / 20.0f);
    // The events still go out in this run, because the flag was clear when it began; 20 lies under
    // the target of 24 and sets it only at the end.
    EXPECT_EQ(m_analytics.m_log,
              (std::vector<std::string>{"MeasureId_AVERAGE_FPS=20", "send:EventId_FPSHome", "send:EventId_FPSCore"}));
    EXPECT_TRUE(m_profile->LowPerformanceDevice());

    m_analytics.m_log.clear();
    RunTest(1.0f / 20.0f);
    EXPECT_TRUE(m_analytics.m_log.empty()) << "the flag set: the monitor removes itself";
    EXPECT_TRUE(engine::FindObjectsOfType<GameLevelDevicePerformanceMonitor>().empty());
    EXPECT_TRUE(m_profile->LowPerformanceDevice());
}

TEST_F(FrameRateTest, OneTestAtATimeAndNoReportWithoutACounter)
{
    auto& holder = engine::GameObject::Create("Perf");
    auto& manager = holder.AddComponent<PerformanceManager>();
    // Without an FPSCounter the test still has to run out and free the manager, or the later
    // request would be refused.
    manager.BeginPerformanceTest();
    manager.BeginPerformanceTest();
    m_runner.StepSeconds(6.0f);
    EXPECT_TRUE(m_averages.empty()) << "no counter, no samples, no report";
    EXPECT_FALSE(manager.IsRunning());

    holder.AddComponent<FPSCounter>();
    // Only the number of reports is checked further down, so the counter need not have settled
    // exactly.
    StepFrames(100);
    manager.BeginPerformanceTest();
    manager.BeginPerformanceTest();
    m_runner.StepSeconds(6.0f);
    EXPECT_EQ(m_averages.size(), 1u) << "a second request while running is dropped";
}

TEST_F(FrameRateTest, TheCounterSkipsEmptyFramesAndStartsHigh)
{
    auto& counter = engine::GameObject::Create("Counter").AddComponent<FPSCounter>();
    // A frame of no length would mean dividing by zero, so the reading has to stay at its starting
    // 0.
    Step(0.0f);
    EXPECT_EQ(counter.FPS(), 0.0f) << "a frame of 0 s is skipped";
    Step(0.1f);
    // A frame of 0.1 s is 10 frames a second, and the first reading is 100.
    EXPECT_NEAR(counter.FPS(), 100.0f, 0.01f) << "ten times the true rate after the first frame";
    EXPECT_TRUE(std::isfinite(counter.FPS()));
}

TEST(GameLevelDevicePerformanceMonitor, TheAverageIsTruncatedAndClampedToAnInt)
{
    // The fraction is dropped towards zero, so -0.5 gives 0 and not -1. Converting a float outside
    // the int range is undefined in C++, so infinities and 3.0e10 must be clamped, and NaN
    // handled, before the cast.
    const std::pair<float, int> cases[] = {
        {29.9f, 29},
        {-0.5f, 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3.0e10f, std::numeric_limits<int>::max()},
    };
    for (const auto& [average, expected] : cases)
    {
        EXPECT_EQ(GameLevelDevicePerformanceMonitor::AverageAsInt(average), expected) << average;
    }
}

} // namespace

namespace
{
TEST_F(FrameRateTest, TheMonitorIsPlacedInTheScene)
{
    // Placement happens inside the scene's builder, and the scene name checked below shows that
    // the monitor belongs to the loaded scene and not to the one active before.
    engine::SceneManager::RegisterScene("CoreMaster",
                                        [](engine::Scene i_scene)
                                        {
                                            engine::GameObject::Create("Board");
                                            GameLevelDevicePerformanceMonitor::PlaceIn(
                                                i_scene, GameLevelDevicePerformanceMonitor::kMinFPSTarget);
                                        });
    engine::SceneManager::LoadScene("CoreMaster");
    StepFrames(2);
    const auto monitors = engine::FindObjectsOfType<GameLevelDevicePerformanceMonitor>();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0]->gameObject().scene().name(), "CoreMaster");
    // Placing the monitor must also bring a manager and a counter, since the test creates neither
    // itself.
    ASSERT_NE(PerformanceManager::Get(), nullptr);
    EXPECT_EQ(PerformanceManager::Get()->MinFPSTarget, GameLevelDevicePerformanceMonitor::kMinFPSTarget);
    EXPECT_NE(FPSCounter::Instance(), nullptr);
}
} // namespace
