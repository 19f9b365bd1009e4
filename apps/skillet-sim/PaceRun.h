#pragma once

#include "game/sim/PaceRecorder.h"
#include "shell/sim/AppSimulation.h"

#include <optional>

// The whole road as skillet-sim plays it, with a network whose adverts answer at once and a trusted clock
// that follows the device clock, so that the player's offers are on offer and a seed always plays the same;
// a pace recorder follows the board from its start and traces the span of play [from, to) in seconds. Null when
// the road did not reach the board.
std::optional<PaceReport> RunPace(const SimulationSettings& i_settings, double i_dTraceFrom = PaceReport::kNotReached,
                                  double i_dTraceTo = PaceReport::kNotReached);
