/*
 * Runs the app in real time without a window and sums up its state on exit. RunHeadless registers
 * the scenes, opens the first one, steps frames until the time is up or the flag is raised, and
 * collects the report while the engine is still running.
 */
#include "shell/app/AppRunner.h"

#include "engine/backend/HeadlessRunner.h"
#include "engine/io/DataFolder.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "game/economy/PlayerProfile.h"
#include "shell/app/AppScenes.h"
#include "shell/scenes/SceneNames.h"

#include <algorithm>
#include <chrono>
#include <thread>

void AppRunner::Boot()
{
    AppScenes::Register();
}

AppExitReport AppRunner::Report()
{
    AppExitReport report;
    for (int index = 0; index < engine::SceneManager::sceneCount(); ++index)
    {
        report.m_openScenes.push_back(engine::SceneManager::GetSceneAt(index).name());
    }
    const PlayerProfile* profile = PlayerProfile::Instance();
    // A missing profile counts as no consent.
    report.m_bConsent = profile != nullptr && profile->GDPRConsent();
    report.m_sDataFolder = engine::DataFolder::Path();
    return report;
}

std::string AppRunner::FormatReport(const AppExitReport& i_report)
{
    std::string scenes;
    for (const std::string& scene : i_report.m_openScenes)
    {
        scenes += (scenes.empty() ? "" : ", ") + scene;
    }
    return "open scenes    " + scenes + "\nconsent        " + (i_report.m_bConsent ? "yes" : "no") +
           "\ndata folder    " + i_report.m_sDataFolder + '\n';
}

std::optional<AppExitReport> AppRunner::RunHeadless(std::optional<double> i_dSeconds,
                                                    const std::atomic<bool>& i_bQuitRequested)
{
    using Clock = std::chrono::steady_clock;
    engine::backend::HeadlessRunner runner;
    Boot();
    if (!runner.OpenScene(SceneNames::SPLASH_SCENE))
    {
        return std::nullopt;
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    while (!i_bQuitRequested.load())
    {
        // One clock reading serves the time limit, the frame's delta and the sleep below, so the
        // three agree. A limit of zero seconds ends the loop before the first step.
        const Clock::time_point now = Clock::now();
        if (i_dSeconds && std::chrono::duration<double>(now - start).count() >= *i_dSeconds)
        {
            break;
        }
        runner.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        // Read again on each pass, so a changed target takes effect at once; zero or a negative
        // target falls back to 60.
        const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
        // The deadline counts from the start of the frame: at 60 frames a second, 10 ms of work
        // leaves about 6.7 ms of sleep. After an overlong frame the deadline has passed and there
        // is no wait.
        std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / std::max(fps, 1)));
    }
    AppExitReport report = Report();
    // As a phone quits: the app goes to the background first.
    runner.Pause();
    runner.Quit();
    return report;
}
