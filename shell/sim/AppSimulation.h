#pragma once

#include "game/sim/Simulation.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AppSimulationSummary
{
    SimulationSummary m_game;
    // Every scene loaded, in order, from the splash scene on.
    std::vector<std::string> m_scenes;

    bool operator==(const AppSimulationSummary&) const = default;
};

// The deployment settings of a simulated run, while it lives: network time on this machine where nothing answers,
// and attribution credentials for the local attribution kit (which sends nothing) unless the environment has its
// own.
class SimulatedDeployment
{
public:
    SimulatedDeployment();
    ~SimulatedDeployment();
    SimulatedDeployment(const SimulatedDeployment&) = delete;
    SimulatedDeployment& operator=(const SimulatedDeployment&) = delete;

private:
    static void SetWhenUnset(const char* i_name, const char* i_value, bool& o_bSet);

    bool m_bSetKey = false;
    bool m_bSetSecret = false;
};

// The start-up road of the app on the current data folder, as a player walks it: registers the app's scenes,
// opens "SplashScene" and steps at the frame until the terms popup shows, calls i_beforeAccepting (the profile is
// loaded by then), taps the accept button and steps once. A folder where the terms were accepted goes straight to
// the board, without the call. True when the board's scene has loaded.
bool WalkToTheBoard(engine::backend::HeadlessRunner& io_runner, float i_fFrame,
                    const std::function<void()>& i_beforeAccepting = {});

// The whole road on the current data folder: opens "SplashScene", accepts the terms by tapping the accept
// button when the terms scene comes, then plays the board (the first-time tutorial as its fingers ask) for the
// game time at fixed frames and quits (which saves). Network time is pointed at an address of this machine where
// nothing answers. The event count is what the local analytics kit received in this run. Null (and a log line) for
// settings that cannot be played or a road that did not reach the board.
std::optional<AppSimulationSummary> RunAppSimulation(const SimulationSettings& i_settings);

// The game's summary lines and the scenes passed.
std::string FormatAppSummary(const AppSimulationSummary& i_summary);
