#pragma once

#include "game/board/LineRow.h"

#include <optional>

class ElementManager;

// What a player sees at a glance on the dish grid.
namespace BoardLook
{
// Two uncovered dishes of one level below the top.
bool HasMerge(const ElementManager& i_elements);
// A covered dish other than a mystery dish (a tap uncovers it).
bool HasPlainCovered(const ElementManager& i_elements);
// The first covered mystery dish, line by line.
std::optional<LineRow> FirstMystery(const ElementManager& i_elements);
// The spawner's ordinary dish.
constexpr int kSpawnedLevel = 4;
// A store dish of this level is worth a cell: it is not below the spawned level (a lower one merges only with
// bought twins and otherwise blocks its cell), and it leaves the board with a move: two cells are free, or one is
// and an uncovered dish of the level waits for it.
bool WorthACell(const ElementManager& i_elements, int i_level);
// Full, with nothing to merge and nothing covered to open.
bool IsStuck(const ElementManager& i_elements);
} // namespace BoardLook
