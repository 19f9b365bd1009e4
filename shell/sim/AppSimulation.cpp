/*
 * Plays the app without a display, from the splash scene to the end of a core game, and sums up
 * the run. RunAppSimulation leads: it sets up the simulated deployment, starts a runner, lets
 * WalkToTheBoard pass the start-up and the terms, plays and quits. Events are counted in the
 * analytics kit's file before and after, so the order of scopes matters. FormatAppSummary turns
 * the result into text.
 */
#include "shell/sim/AppSimulation.h"

#include "analytics/attribution/SingularConnSettings.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"
#include "engine/log/Console.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreNeighbours.h"
#include "game/economy/GameAnalytics.h"
#include "shell/app/AppScenes.h"
#include "shell/app/NetworkSettings.h"
#include "shell/scenes/QuellmoorSceneManager.h"

#include <cstdlib>
#include <sstream>

namespace
{
// The start-up routine needs about 7 s; a minute is plenty.
constexpr float kRoadSeconds = 60.0f;

using Credentials = Brisko::ServiceProviders::TavrikAdaptersSingular::SingularCredentials;

// The "event" lines of the local analytics kit's file.
int KitEvents()
{
    // A file that cannot be read counts as empty text, which gives 0 events.
    const std::string text =
        engine::Files::ReadAllText(engine::kits::firebase::LocalFirebaseAnalyticsKit::FilePath()).value_or("");
    std::istringstream lines(text);
    int events = 0;
    for (std::string line; std::getline(lines, line);)
    {
        const std::optional<nlohmann::json> parsed = engine::json::Parse(line);
        // Lines that do not parse or are of another kind are passed over without ending the count.
        if (parsed && engine::json::GetString(*parsed, "kind", "") == "event")
        {
            ++events;
        }
    }
    return events;
}
} // namespace

SimulatedDeployment::SimulatedDeployment()
{
    NetworkEndpoints::SetOverride(NetworkEndpoints::Unreachable());
    SetWhenUnset(Credentials::kApiKeyVariable, "simulated-key", m_bSetKey);
    SetWhenUnset(Credentials::kApiSecretVariable, "simulated-secret", m_bSetSecret);
}

// Removes only the variables the constructor itself set; values that were already in the
// environment stay.
SimulatedDeployment::~SimulatedDeployment()
{
    NetworkEndpoints::SetOverride(std::nullopt);
    if (m_bSetKey)
    {
        ::unsetenv(Credentials::kApiKeyVariable);
    }
    if (m_bSetSecret)
    {
        ::unsetenv(Credentials::kApiSecretVariable);
    }
}

void SimulatedDeployment::SetWhenUnset(const char* i_name, const char* i_value, bool& o_bSet)
{
    // A variable that exists but is empty counts as set and is kept. The flag tells the destructor
    // whether to remove it.
    o_bSet = std::getenv(i_name) == nullptr;
    if (o_bSet)
    {
        ::setenv(i_name, i_value, 0);
    }
}

bool WalkToTheBoard(engine::backend::HeadlessRunner& io_runner, float i_fFrame,
                    const std::function<void()>& i_beforeAccepting)
{
    // The start-up can end in two ways: straight in the core scene, or at the terms, where the
    // accept button exists.
    const auto arrived = []
    {
        return QuellmoorSceneManager::IsEngineSceneLoaded(EScene::CoreMasterScene) ||
               AppScenes::TermsAcceptButton() != nullptr;
    };
    // Turns the time limit into a number of steps: a frame of 0.25 s gives 240. The frame must be
    // above zero, since it is the divisor.
    const int frames = static_cast<int>(kRoadSeconds / i_fFrame);
    AppScenes::Register();
    if (!io_runner.OpenScene(SceneNames::SPLASH_SCENE) || !io_runner.StepUntil(arrived, frames, i_fFrame))
    {
        return false;
    }
    // Without a button the core scene was reached directly, so there is no tap and
    // i_beforeAccepting is not called.
    if (engine::GameObject* accept = AppScenes::TermsAcceptButton())
    {
        if (i_beforeAccepting)
        {
            i_beforeAccepting();
        }
        io_runner.Tap(*engine::RectTransformUtility::ScreenCentre(*accept->GetComponent<engine::RectTransform>()),
                      i_fFrame);
        // One more frame after the tap lets its effect show before the final check.
        io_runner.Step(i_fFrame);
    }
    return QuellmoorSceneManager::IsEngineSceneLoaded(EScene::CoreMasterScene);
}

// Empty when the settings are refused, the board is not reached or the core scene gives no result.
std::optional<AppSimulationSummary> RunAppSimulation(const SimulationSettings& i_settings)
{
    // Declared first and so destroyed last: the endpoints and variables stay in force for the
    // runner's whole life.
    const SimulatedDeployment deployment;
    // The file may already hold events, so only the difference counts: 40 before and 55 after make
    // 15.
    const int eventsBefore = KitEvents();
    engine::backend::HeadlessSettings runnerSettings;
    runnerSettings.m_randomSeed = i_settings.m_seed;
    std::optional<AppSimulationSummary> summary;
    {
        // The runner lives in this inner block so that it is gone before the events are counted
        // again, and what it sends while quitting is included.
        engine::backend::HeadlessRunner runner(runnerSettings);
        // Published in the run's own engine; it ends before the engine does.
        SimulationAnalytics analytics(GameAnalytics::Get());
        const engine::ServiceToken analyticsPublication = engine::Publish<IGameAnalytics>(&analytics);
        if (!CheckSimulationSettings(i_settings))
        {
            return std::nullopt;
        }
        std::vector<std::string> scenes;
        // Subscribed before the walk, so the scenes of the start-up are recorded too. The callback
        // refers to the scenes vector, which is declared earlier and so outlives the subscription.
        const engine::Subscription loaded = engine::SceneManager::sceneLoaded().Subscribe(
            [&scenes](engine::Scene i_scene, engine::LoadSceneMode) { scenes.push_back(i_scene.name()); });
        if (!WalkToTheBoard(runner, i_settings.m_fFrame))
        {
            engine::Console::Error("Simulation: the start-up road did not reach the board");
            return std::nullopt;
        }
        std::optional<SimulationSummary> game = PlayCoreScene(runner, i_settings);
        // As a phone quits: the app goes to the background first.
        runner.Pause();
        // The app quits even when the core scene gave no result; that is checked only afterwards.
        runner.Quit();
        if (!game)
        {
            return std::nullopt;
        }
        // Has to be read inside the block, while analytics still exists, and before game is moved
        // from.
        game->m_tutorialSteps = analytics.TutorialSteps();
        summary = AppSimulationSummary{std::move(*game), std::move(scenes)};
    }
    // The summary is filled here, because each failing path has already returned.
    summary->m_game.m_iEventsSent = KitEvents() - eventsBefore;
    return summary;
}

std::string FormatAppSummary(const AppSimulationSummary& i_summary)
{
    std::string scenes;
    for (const std::string& scene : i_summary.m_scenes)
    {
        // The separator is left out before the first name: SplashScene and TOSScene become
        // "SplashScene > TOSScene".
        scenes += (scenes.empty() ? "" : " > ") + scene;
    }
    return "scenes         " + scenes + '\n' + FormatSummary(i_summary.m_game);
}
