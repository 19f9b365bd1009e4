/*
 * Tests the boot from its parts up to the whole: the progress tracker and the time-based estimate
 * that feeds it, the task graph, the timers, the stored install id and the version parser, then
 * BootSeq itself on the fixture's splash scene. Where coroutines are involved, frames are stepped
 * by hand, so their expected states and values can be worked out. The whole-boot tests set up
 * their case before Start, step until the listener is called, and then look at stages, tasks,
 * scenes and log.
 */
#include "shell/boot/BootSeq.h"

#include "BootSeqFixture.h"
#include "engine/device/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "shell/boot/BootMetrics.h"
#include "shell/boot/InstallUserId.h"
#include "shell/boot/LoadingProgress.h"
#include "shell/boot/StartupTasks.h"

#include <gtest/gtest.h>

namespace
{
using boot_test::BootSeqFixture;
using Status = StartupTaskStatus;

// Gives every slot a weight from the shared table. Slots beyond its end reuse the last entry, so a
// tracker may have more slots than the table has weights.
LoadingProgressTracker WeightedTracker(std::size_t i_slots)
{
    LoadingProgressTracker tracker(i_slots);
    const auto& weights = LoadingProgressWeightings::s_loadingProgressWeightings;
    for (std::size_t slot = 0; slot < i_slots; ++slot)
    {
        tracker.SetWeighting(slot, weights[std::min(slot, weights.size() - 1)]);
    }
    return tracker;
}

TEST(LoadingProgressTrackerTest, WeighsTheSlotsAndKeepsALowerValueWithAWarning)
{
    test::ConsoleCapture console(true);
    LoadingProgressTracker tracker = WeightedTracker(7);
    EXPECT_EQ(tracker.GetOverallProgress(), 0.0f);
    tracker.SetProgress(ELoadingProgress::Profile, 1.0f);
    tracker.SetProgress(ELoadingProgress::CloudSync, 0.5f);
    // The overall value is the weighted sum divided by the total weight. One full slot and one
    // half-full slot contribute 2.0 of 10.1 here, which is about 0.198.
    EXPECT_NEAR(tracker.GetOverallProgress(), 2.0f / 10.1f, 1e-6f);
    EXPECT_NEAR(tracker.GetOverallProgress(), 0.198f, 5e-4f);

    tracker.SetProgress(ELoadingProgress::CloudSync, 0.25f);
    // The lower value really is stored and not held at 0.5; the drop only causes a warning.
    EXPECT_EQ(tracker.GetProgress(4), 0.25f);
    EXPECT_TRUE(console.Contains("Negative progress (index: 4 from 0.5 to 0.25)"));

    // Seven slots are numbered 0 to 6, so 7 is the first index outside; it is reported and not
    // written.
    tracker.SetProgress(7, 1.0f);
    EXPECT_TRUE(console.Contains("Progress slot 7 is outside the 7 slots"));
    // With no weights set the total is zero, and the result must be 0 and not the NaN of a
    // division by zero.
    EXPECT_EQ(LoadingProgressTracker(3).GetOverallProgress(), 0.0f) << "no weight at all";
}

TEST(FakeProgressForNetworkTaskTest, GrowsToSeventyPercentAtTheEstimateAndNeverReachesTheEnd)
{
    // Time is counted in units of the estimate. The cases fit 0.7 * t up to t = 1 and 1 - 0.3 / t
    // after it: t = 2 gives 0.85 and t = 30 gives 0.99, so the value keeps growing but stays below
    // 1.
    const struct
    {
        float m_t;
        float m_progress;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.35f}, {1.0f, 0.7f}, {2.0f, 0.85f}, {30.0f, 0.99f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(FakeProgressForNetworkTask::ProgressAt(c.m_t), c.m_progress, 1e-6f) << "t = " << c.m_t;
    }
}

class FakeProgressRoutineTest : public test::EngineFixture
{
};

TEST_F(FakeProgressRoutineTest, WritesItsSlotOnRealTimeOnlyOnceAStageIsSet)
{
    LoadingProgressTracker tracker = WeightedTracker(7);
    FakeProgressForNetworkTask fake(tracker, static_cast<std::size_t>(ELoadingProgress::CloudSync));
    auto& runner = engine::GameObject::Create("Runner").AddComponent<boot_test::FinishedListener>();
    runner.StartCoroutine(fake.ProgressRoutine());
    // These 0.75 seconds pass before any stage is set and must not count towards the later one.
    StepFrames(3, 0.25f);
    EXPECT_EQ(tracker.GetProgress(4), 0.0f) << "nothing before SetStage";

    fake.SetStage(0, 0.5f);
    Step(0.25f); // the stage starts at the end of this frame
    // The estimate is 0.5 seconds, so 0.25 s is t = 0.5 and gives 0.35, 0.5 s is t = 1 and gives
    // 0.7, and 1 s is t = 2 and gives 0.85.
    const struct
    {
        float m_seconds;
        float m_progress;
    } cases[] = {{0.25f, 0.35f}, {0.5f, 0.7f}, {1.0f, 0.85f}};
    float elapsed = 0.0f;
    for (const auto& c : cases)
    {
        // The elapsed time carries over between cases, so they take one, one and two steps. The
        // small margin keeps rounding from adding a frame.
        while (elapsed < c.m_seconds - 1e-4f)
        {
            Step(0.25f);
            elapsed += 0.25f;
        }
        EXPECT_NEAR(tracker.GetProgress(4), c.m_progress, 1e-3f) << "after " << c.m_seconds << " s";
    }
}

class StartupTasksTest : public test::EngineFixture
{
protected:
    // A routine that waits the given number of frames. With 0 it never suspends and so ends inside
    // the call that starts it.
    static engine::Routine Frames(int i_frames)
    {
        for (int i = 0; i < i_frames; ++i)
        {
            co_await engine::NextFrame();
        }
    }
};

TEST_F(StartupTasksTest, ATaskStartsInTheFirstUpdateAfterItsLastParentHasLoaded)
{
    auto& runner = engine::GameObject::Create("Runner").AddComponent<boot_test::FinishedListener>();
    StartupTasks tasks;
    StartupTask& quick = tasks.Add("Quick", [] { return Frames(0); });
    StartupTask& slow = tasks.Add("Slow", [] { return Frames(2); });
    // The references returned by Add are used as parents after further tasks were added, so adding
    // a task must not move the earlier ones.
    StartupTask& child = tasks.Add("Child", [] { return Frames(1); }, {&quick, &slow});
    EXPECT_EQ(child.Status(), Status::CantBeLoaded);
    EXPECT_EQ(child.NumberOfParents(), 2);

    // Update starts what can be started and returns true only when every task has loaded.
    EXPECT_FALSE(tasks.Update(runner));
    EXPECT_EQ(quick.Status(), Status::Loaded) << "a routine without waits ends inside its start";
    EXPECT_EQ(slow.Status(), Status::Loading);
    // Quick has loaded within this same Update and no longer counts, which takes the child from 2
    // open parents to 1.
    EXPECT_EQ(child.NumberOfParents(), 1);
    // Each name is followed by a comma and a space, the last one too. The child is missing because
    // it is waiting, not loading.
    EXPECT_EQ(tasks.DebugGetLoadingTasksText(), "Slow, ");

    StepFrames(2);
    // The slow task ends during the frames, outside Update. That makes the child ready, but it is
    // the next Update that starts it.
    EXPECT_EQ(child.Status(), Status::CanBeLoaded);
    EXPECT_FALSE(tasks.Update(runner));
    EXPECT_EQ(child.Status(), Status::Loading);
    Step();
    EXPECT_TRUE(tasks.Update(runner));
}

TEST(BootMetricsTest, StopsOnlyStartedTimersAndFormatsEveryTimer)
{
    BootMetrics metrics;
    // Constructing the object is what makes it the instance; no separate registration is called.
    EXPECT_EQ(BootMetrics::Instance(), &metrics);
    // Stopping a timer that was never started leaves it at 0 and does not record a made-up time.
    metrics.StopTimer(EBootMetricTimer::LoadScenes);
    EXPECT_EQ(metrics.GetTimer(EBootMetricTimer::LoadScenes), 0.0f);
    EXPECT_EQ(BootMetrics::GetTimerCount(), 8);
    // The 17 characters are the whole first line with its line break, so the three decimals are
    // checked as well.
    EXPECT_EQ(metrics.GetDisplay().substr(0, 17), "EarlyInit: 0.000\n");
}

class InstallUserIdTest : public ::testing::Test
{
protected:
    test::ConsoleCapture m_console{true};
};

TEST_F(InstallUserIdTest, IsMadeOncePerDataFolderAndKeptAcrossARestart)
{
    std::string first;
    {
        test::TempDataFolder folder;
        first = InstallUserId::GetOrCreate();
        EXPECT_TRUE(InstallUserId::IsWellFormed(first)) << first;
        EXPECT_EQ(InstallUserId::GetOrCreate(), first);
        engine::Prefs::Reload(); // a restart: the saved file is read again
        EXPECT_EQ(engine::Prefs::GetString("USER_ID"), first);
        EXPECT_EQ(InstallUserId::GetOrCreate(), first);
    }
    // The new folder has no saved id, so another one is made, although Reload is not called for
    // it.
    test::TempDataFolder other;
    const std::string second = InstallUserId::GetOrCreate();
    EXPECT_TRUE(InstallUserId::IsWellFormed(second));
    EXPECT_NE(second, first);
    EXPECT_NE(second, "OGRZC-IOYDAJ-YZPQ-GT");
}

TEST_F(InstallUserIdTest, AMalformedStoredIdIsReplaced)
{
    test::TempDataFolder folder;
    // Among these are 36 hex digits without hyphens, an id one character too long, and one with an
    // underscore in place of the first hyphen: the right length alone is not enough.
    for (const char* stored : {"OGRZC-IOYDAJ-YZPQ-GT", "", "0123456789ABCDEF0123456789ABCDEF0123",
                               "01234567-89ab-cdef-0123-456789abcdef0", "01234567_89ab-cdef-0123-456789abcdef"})
    {
        engine::Prefs::SetString("USER_ID", stored);
        const std::string id = InstallUserId::GetOrCreate();
        EXPECT_NE(id, stored);
        EXPECT_TRUE(InstallUserId::IsWellFormed(id)) << id;
    }
    // Hex groups of 8, 4, 4, 4 and 12 joined by hyphens are well formed, and such an id comes back
    // unchanged.
    engine::Prefs::SetString("USER_ID", "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(InstallUserId::GetOrCreate(), "01234567-89ab-cdef-0123-456789abcdef");
}

TEST(MinAppVersionTest, OnlyAShortTextOfDottedIntegersIsAVersion)
{
    // Two to four plain integers are accepted, with blanks around the text trimmed. One part, five
    // parts, an empty part, a sign or trailing words are refused, and so is 99999999999, which
    // does not fit in 32 bits.
    const struct
    {
        const char* m_body;
        const char* m_version; // null: refused
    } cases[] = {
        {"99.0", "99.0"},
        {" 1.2.3\n", "1.2.3"},
        {"1.2.3.4", "1.2.3.4"},
        {"1", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1.x", nullptr},
        {"-1.0", nullptr},
        {"1..2", nullptr},
        {"", nullptr},
        {"1.0 beta", nullptr},
        {"+1.0", nullptr},
        {"99999999999.0", nullptr},
        {"<html>1.0</html>", nullptr},
    };
    for (const auto& c : cases)
    {
        const auto parsed = BootSeq::ParseMinAppVersion(c.m_body);
        if (c.m_version == nullptr)
        {
            EXPECT_FALSE(parsed) << '"' << c.m_body << '"';
        }
        else
        {
            ASSERT_TRUE(parsed) << '"' << c.m_body << '"';
            EXPECT_EQ(parsed->ToString(), c.m_version);
        }
    }
    // The text is exactly kMaxMinVersionReplyBytes long, the ones plus the two characters of ".0",
    // and is already refused.
    EXPECT_FALSE(BootSeq::ParseMinAppVersion(std::string(BootSeq::kMaxMinVersionReplyBytes - 2, '1') + ".0"));
}

class BootSeqTest : public BootSeqFixture
{
};

TEST_F(BootSeqTest, ALocalStartRunsEveryTaskSendsTheStagesInOrderAndLeavesTheSplashScene)
{
    // Set before Start, because the scene builder passes the list on.
    m_scenes = {"SceneA", "SceneB"};
    Start();
    ASSERT_TRUE(Finished()) << m_boot->Tasks().DebugGetLoadingTasksText();
    Step(); // the front end hands its queue on in its next update

    // Comparing whole lists catches a missing, repeated or misplaced stage. The failed server time
    // is part of a normal local run: the boot goes on and still unloads the splash scene.
    EXPECT_EQ(m_events->m_stages,
              (std::vector<std::string>{"halvex_init", "analytics_init", "attribution_init", "ads_init",
                                        "game_managers_loaded", "device_capability", "auto_performance_setup",
                                        "scenes_started", "scenes_loaded", "server_time_started", "server_time_failed",
                                        "scene_unloaded"}));
    EXPECT_EQ(m_listener->m_calls, 1);
    for (const auto& task : m_boot->Tasks().Tasks())
    {
        EXPECT_EQ(task->Status(), Status::Loaded) << task->DebugTaskName();
    }
    EXPECT_EQ(m_boot->Tasks().Tasks().size(), 15u);
    // The panel and both popups went with this scene, so the fixture's pointers to them must not
    // be used from here on.
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("SplashScene").IsValid());
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("SceneA").isLoaded());
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("SceneB").isLoaded());

    // Two scenes take two of the eight slots, which leaves six for the other work.
    ASSERT_EQ(m_boot->Progress()->SlotCount(), 8u) << "one slot per scene";
    EXPECT_EQ(m_boot->GetLoadingProgress(), 1.0f);
    EXPECT_TRUE(InstallUserId::IsWellFormed(engine::Prefs::GetString("USER_ID")));
    EXPECT_TRUE(m_console.Contains("bootMetrics analytic: EarlyInit: "));
    EXPECT_TRUE(m_console.Contains("Skipping NTPTime init"));
    // Looked up among all names, since this event is not one of the stages listed above.
    EXPECT_NE(std::find(m_events->m_names.begin(), m_events->m_names.end(), "bundle_download_finished"),
              m_events->m_names.end());
}

TEST_F(BootSeqTest, ASecondInitAssertsAndChangesNothing)
{
    Start();
    const std::size_t tasks = m_boot->Tasks().Tasks().size();
    m_boot->Init(nullptr, nullptr, nullptr, nullptr); // asserts, and keeps the first views and listener
    EXPECT_EQ(m_boot->Tasks().Tasks().size(), tasks);
    // Reaching the finish shows that the first listener was kept: had the null one replaced it,
    // m_calls would stay 0 and this would time out.
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_listener->m_calls, 1);
}

TEST_F(BootSeqTest, AMissingEssentialBundleShowsTheRetryPopupAndItsButtonStartsTheSystemAgain)
{
    // The manifest written here names an essential bundle, but no file for that bundle is created,
    // which is what brings up the retry popup.
    test::TempDataFolder streaming;
    engine::Files::CreateDirectories(streaming / "LocalAssetBundles");
    engine::Files::WriteAllText(streaming / "LocalAssetBundles/AssetBundleSystemManifest",
                                R"({"m_bundles":[{"m_assetBundleName":"localisation","m_isEssential":true}]})");
    engine::Application::SetStreamingAssetsPath(streaming.Path());
    // The second temporary folder also makes itself the data folder when it is created, so the
    // path is set back to the fixture's own.
    engine::DataFolder::SetPath(m_data.Path());
    Start();
    ASSERT_TRUE(StepUntil([this] { return m_retry->gameObject().activeSelf(); }, 60));
    EXPECT_EQ(m_panel->GetSplashLogoCanvasGroup()->alpha(), 0.0f);
    // The task is still loading and has not failed, so the boot waits on it and can go on after a
    // retry.
    EXPECT_EQ(m_boot->Tasks().Find("DownloadAssetBundles")->Status(), Status::Loading);

    // Changed before the tap, so the new start of the system no longer meets the manifest with the
    // missing bundle.
    engine::Application::SetStreamingAssetsPath("");
    m_retry->OnNoConnectionRetryButtonTapped();
    EXPECT_FALSE(m_retry->gameObject().activeSelf());
    ASSERT_TRUE(Finished());
    // The bundle system was started twice, but the boot finishes once.
    EXPECT_EQ(m_listener->m_calls, 1);
}
} // namespace
