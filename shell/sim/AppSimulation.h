#pragma once

#include "game/sim/Simulation.h"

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

// The whole road on the current data folder: opens "SplashScene", accepts the terms by tapping the accept
// button when the terms scene comes, then plays the board (the first-time tutorial as its fingers ask) for the
// game time at fixed frames and quits (which saves). Network time is pointed at an address of this machine where
// nothing answers. The event count is what the local analytics kit received in this run. Null (and a log line) for
// settings that cannot be played or a road that did not reach the board.
std::optional<AppSimulationSummary> RunAppSimulation(const SimulationSettings& i_settings);

// The game's summary lines and the scenes passed.
std::string FormatAppSummary(const AppSimulationSummary& i_summary);
