#pragma once

// The core scene as the app opens it, with all 40 tiles unlocked and 40 uncovered dishes, on a fresh data folder:
// what the frame benchmarks measure. The app's start-up road places the splash scene's managers (analytics and its
// local kit's file, adverts, attribution, network time pointed at this machine), the terms are accepted and the
// board's scene comes with its HUD, store, popups, offers, tutorial and sound.

#include "engine/backend/HeadlessRunner.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"
#include "shell/sim/AppSimulation.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench
{

constexpr int kSettleFrames = 120;

class TemporaryDataFolder
{
public:
    TemporaryDataFolder()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "skillet-bench-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()) != nullptr)
        {
            m_sPath = pattern;
            engine::DataFolder::SetPath(m_sPath);
            engine::Prefs::Reload();
        }
    }
    ~TemporaryDataFolder()
    {
        if (!m_sPath.empty())
        {
            engine::DataFolder::SetPath({});
            engine::Prefs::Reload();
            engine::Files::DeleteRecursive(m_sPath);
        }
    }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    bool IsMade() const { return !m_sPath.empty(); }

private:
    std::string m_sPath;
};

// Walks the app's road to the core scene with the tutorial done and fills the whole board; false when the scene
// did not start.
inline bool BuildFullBoard(engine::backend::HeadlessRunner& io_runner)
{
    // For the benchmark's whole run: no request leaves this machine.
    static const SimulatedDeployment s_deployment;
    const auto tutorialDone = []
    {
        PlayerProfile& profile = *PlayerProfile::Instance();
        profile.SetFTUEFirstCompleted(true);
        profile.SetFTUEStoreCompleted(true);
    };
    if (!WalkToTheBoard(io_runner, engine::backend::HeadlessRunner::kDefaultFrame, tutorialDone) ||
        !io_runner.StepUntil(
            [] { return GameManager::Instance() != nullptr && GameManager::Instance()->IsInitialised(); }, 5))
    {
        return false;
    }
    TileManager& tiles = *TileManager::Instance();
    ElementManager& elements = *ElementManager::Instance();
    for (int line = 0; line < ElementManager::MAX_PER_LINE; ++line)
    {
        for (int row = 0; row < ElementManager::MAX_PER_ROW; ++row)
        {
            if (!tiles.IsUnlocked(line, row))
            {
                tiles.CreateTile(line, row);
            }
            const LineRow cell(line, row);
            if (elements.GetElementTypeAtTile(cell) == ElementManager::kFree)
            {
                elements.CreateNewElement(ElementCoverType::Better3,
                                          1 + (line * ElementManager::MAX_PER_ROW + row) % 20, cell);
            }
            if (ElementScript* dish = elements.GetElementScriptAt(cell))
            {
                dish->UncoverElement();
            }
        }
    }
    // Uncovering, the camera's glide and the first saves settle.
    io_runner.StepFrames(kSettleFrames);
    return elements.GetEmptySpace().empty() &&
           elements.GetElementAsArray().size() == static_cast<std::size_t>(BoardSize::kCells);
}

} // namespace bench
