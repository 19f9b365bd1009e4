/*
 * Keeps the set of unlocked board cells and builds a tile object for each of them. The grid bytes
 * are the state that is saved, while a parallel array holds the scripts of the built tiles; both
 * use the cell's index. Loading and the end of a prestige go through InitialiseGrid, a level-up
 * goes through DoTileLevelUp, and both reach CreateTile, which updates the two arrays, announces
 * the tile and marks the grid for saving. Position lookups work from the tile's name, so naming is
 * part of the data flow.
 */
#include "game/board/TileManager.h"

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/time/Random.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/SaveManager.h"
#include "game/popups/LevelUpPopupController.h"

#include <algorithm>
#include <limits>

engine::Event<> TileManager::OnTileInitialised;
engine::Event<int, int> TileManager::OnTileCreated;

using Brisko::Toolbox::DeviceStorage::ESaveOutcome;
using Brisko::Toolbox::DeviceStorage::SaveResult;

// A grid of the wrong size is refused, since other methods index it without checking its length.
// Any non-zero cell becomes 1, so a 7 counts as unlocked.
bool TileManager::TileData::Validate()
{
    if (grid.size() != BoardSize::kCells)
    {
        return false;
    }
    for (std::uint8_t& cell : grid)
    {
        cell = cell != 0 ? 1 : 0;
    }
    return true;
}

TileManager::TileData TileManager::DefaultValues()
{
    TileData data;
    for (int cell : kDefaultCells)
    {
        // Written by index, so a new TileData must already hold room for the whole board.
        data.grid[static_cast<std::size_t>(cell)] = 1;
    }
    return data;
}

// The name doubles as a key: GetTilePositionAtIndex searches for it and GetTileGridPosition reads
// the digits after its two colons. Change the format only together with them.
std::string TileManager::TileName(int i_line, int i_row)
{
    return "tile_line:" + std::to_string(i_line) + "_row:" + std::to_string(i_row);
}

void TileManager::Awake()
{
    m_publication = engine::Publish<TileManager>(this);
    m_actualSize = {TileSize.x / 100.0f, TileSize.y / 100.0f};
    m_popupClosed = LevelUpPopupController::OnLevelUpPopupClose.Subscribe([this] { DoTileLevelUp(); });
    m_prestigeStarted = PlayerProfile::OnPrestigeStarted.Subscribe([this] { OnPrestigeStarted(); });
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { OnPrestigeEnded(); });
}

void TileManager::OnDestroy()
{
    m_popupClosed.Reset();
    m_prestigeStarted.Reset();
    m_prestigeEnded.Reset();
    m_publication.Reset();
}

void TileManager::Start()
{
    // If the grid was built before Start runs, the defaults must not replace the loaded set.
    if (!m_init)
    {
        m_internalData = DefaultValues();
    }
}

void TileManager::Update()
{
    m_saveSchedule.Tick();
}

void TileManager::OnApplicationPause(bool i_bPaused)
{
    m_saveSchedule.OnPause(i_bPaused);
}

void TileManager::OnApplicationQuit()
{
    m_saveSchedule.OnQuit();
}

void TileManager::LoadGrid()
{
    std::optional<TileData> saved = SaveManager::LoadData<TileData>(SaveManager::FilePath(SaveManager::TILE_BIN));
    // When nothing could be loaded, the set already in memory is built instead.
    if (saved)
    {
        m_internalData = std::move(*saved);
    }
    InitialiseGrid();
}

void TileManager::InitialiseGrid()
{
    for (int line = 0; line < MAX_LINE; ++line)
    {
        for (int row = 0; row < MAX_ROW; ++row)
        {
            if (IsUnlocked(line, row))
            {
                CreateTile(line, row);
            }
        }
    }
    m_init = true;
    // Before the saved set is built the default one is in memory: writing it would lose tiles.
    m_saveSchedule.Begin();
    // Raised once the whole grid stands; listeners to OnTileCreated have been called during the
    // loop, with later tiles still unbuilt.
    OnTileInitialised.Raise();
}

void TileManager::CreateTile(int i_line, int i_row)
{
    const LineRow cell(i_line, i_row);
    // The index is used unchecked below, so a cell off the board has to be turned away here.
    if (!cell.IsOnBoard())
    {
        return;
    }
    engine::ObjectRef<engine::GameObject> tile = engine::Instantiate(TileTemplate, &gameObject());
    if (tile)
    {
        m_gridTiles[static_cast<std::size_t>(cell.Index())] = tile->GetComponent<TileScript>();
        const engine::Vector3 scale = tile->transform().localScale();
        tile->transform().SetPosition({static_cast<float>(i_row) * m_actualSize.x * XOffset * scale.x,
                                       -(static_cast<float>(i_line) * m_actualSize.y * YOffset * scale.y), 1.0f});
        tile->SetName(TileName(i_line, i_row));
    }
    // The cell is recorded even if no tile object was made. It comes before the event, so a
    // listener asking IsUnlocked already gets true for this cell.
    m_internalData.grid[static_cast<std::size_t>(cell.Index())] = 1;
    OnTileCreated.Raise(i_line, i_row);
    m_saveSchedule.MarkDirty();
}

std::vector<LineRow> TileManager::Candidates(int i_tileLevel) const
{
    std::vector<LineRow> group;
    if (i_tileLevel <= 4)
    {
        group = {{4, 1}, {4, 2}, {4, 3}};
    }
    else if (i_tileLevel <= 7)
    {
        group = {{5, 1}, {5, 2}, {5, 3}};
    }
    else if (i_tileLevel <= 10)
    {
        group = {{1, 1}, {1, 2}, {1, 3}};
    }
    else if (i_tileLevel <= 13)
    {
        group = {{2, 4}, {3, 4}, {4, 4}};
    }
    else if (i_tileLevel <= 16)
    {
        group = {{2, 0}, {3, 0}, {4, 0}};
    }
    else if (i_tileLevel <= 20)
    {
        group = {{1, 0}, {1, 4}, {5, 0}, {5, 4}};
    }
    else
    {
        // Past level 20, takes the locked cells of the topmost line that has some. The erase has
        // to stay inside the loop, because an emptied group is what sends the search to the next
        // line. With the whole board open the result is empty.
        for (int line = 0; line < MAX_LINE && group.empty(); ++line)
        {
            for (int row = 0; row < MAX_ROW; ++row)
            {
                group.emplace_back(line, row);
            }
            std::erase_if(group, [this](LineRow i_cell) { return IsUnlocked(i_cell.line, i_cell.row); });
        }
    }
    std::erase_if(group, [this](LineRow i_cell) { return IsUnlocked(i_cell.line, i_cell.row); });
    return group;
}

void TileManager::DoTileLevelUp()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    const int level = profile != nullptr ? profile->TileLevel() : 1;
    if (level <= 1)
    {
        return;
    }
    const std::vector<LineRow> candidates = Candidates(level);
    // Nothing left to open; this also keeps the remainder below from dividing by zero.
    if (candidates.empty())
    {
        return;
    }
    // The remainder brings the roll into the list's range: 500 with three candidates gives 2, the
    // third cell.
    const int pick = engine::Random::Range(0, 999) % static_cast<int>(candidates.size());
    const LineRow cell = candidates[static_cast<std::size_t>(pick)];
    CreateTile(cell.line, cell.row);
    // The glow is triggered here and not in CreateTile, so tiles built on load or after a prestige
    // do not get it.
    if (TileScript* tile = GetTileScript(cell))
    {
        if (auto* animator = tile->GetComponent<engine::Animator>())
        {
            animator->SetTrigger("glow");
        }
    }
}

bool TileManager::SaveGrid()
{
    // Any outcome other than Saved, such as the NotNow from WriteGrid, is reported as false.
    return m_saveSchedule.SaveNow() == ESaveOutcome::Saved;
}

SaveResult TileManager::WriteGrid() const
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr || !profile->FTUEFirstCompleted())
    {
        return ESaveOutcome::NotNow;
    }
    return SaveManager::SaveDataInBackground(SaveManager::SAVE_FOLDER, SaveManager::TILE_BIN, m_internalData);
}

bool TileManager::IsUnlocked(int i_line, int i_row) const
{
    const LineRow cell(i_line, i_row);
    // A cell off the board counts as locked, and the order of the two tests keeps the index in
    // range.
    return cell.IsOnBoard() && m_internalData.grid[static_cast<std::size_t>(cell.Index())] != 0;
}

engine::Vector3 TileManager::GetTilePositionAtIndex(int i_line, int i_row) const
{
    const engine::GameObject* tile = gameObject().FindChild(TileName(i_line, i_row));
    // A cell without a tile gives the zero vector, which a caller cannot tell from a real
    // position.
    return tile != nullptr ? tile->transform().position() : engine::Vector3{};
}

LineRow TileManager::GetTileGridPosition(const engine::Transform& i_tile)
{
    const std::string& name = i_tile.gameObject().name();
    const std::size_t first = name.find(':');
    // If there is no first colon, the second search is skipped, as adding 1 to npos would wrap to
    // 0.
    const std::size_t second = first == std::string::npos ? first : name.find(':', first + 1);
    if (second == std::string::npos || first + 1 >= name.size() || second + 1 >= name.size())
    {
        return {};
    }
    return {name[first + 1] - '0', name[second + 1] - '0'};
}

TileScript* TileManager::GetTileScript(LineRow i_cell) const
{
    return i_cell.IsOnBoard() ? m_gridTiles[static_cast<std::size_t>(i_cell.Index())].Get() : nullptr;
}

void TileManager::GetGridBounds(int& io_minLine, int& io_maxLine, int& io_minRow, int& io_maxRow) const
{
    int minLine = std::numeric_limits<int>::max();
    int maxLine = -1;
    int minRow = std::numeric_limits<int>::max();
    int maxRow = -1;
    for (int line = 0; line < MAX_LINE; ++line)
    {
        for (int row = 0; row < MAX_ROW; ++row)
        {
            if (IsUnlocked(line, row))
            {
                minLine = std::min(minLine, line);
                maxLine = std::max(maxLine, line);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
        }
    }
    if (maxLine < 0)
    {
        return;
    }
    io_minLine = io_minLine == -1 ? minLine : io_minLine;
    io_maxLine = io_maxLine == -1 ? maxLine : io_maxLine;
    io_minRow = io_minRow == -1 ? minRow : io_minRow;
    io_maxRow = io_maxRow == -1 ? maxRow : io_maxRow;
}

engine::Vector3 TileManager::GetGridMiddle() const
{
    // The means of the tile positions along the fullest row and line equal the centre of the bounding
    // box under the regular placement; taking the box directly avoids the zero positions of the holes
    // that a row or line may have between its ends.
    bool any = false;
    engine::Vector3 low;
    engine::Vector3 high;
    for (const engine::ObjectRef<TileScript>& tile : m_gridTiles)
    {
        if (!tile)
        {
            continue;
        }
        const engine::Vector3 position = tile->transform().position();
        if (!any)
        {
            // The box starts at the first tile found; starting from zero would stretch it to the
            // origin.
            low = high = position;
            any = true;
        }
        low = {std::min(low.x, position.x), std::min(low.y, position.y), 0.0f};
        high = {std::max(high.x, position.x), std::max(high.y, position.y), 0.0f};
    }
    if (!any)
    {
        return {};
    }
    return {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, 0.0f};
}

void TileManager::OnPrestigeStarted()
{
    for (engine::ObjectRef<TileScript>& tile : m_gridTiles)
    {
        // Until the grid is rebuilt, GetTileScript returns null and GetGridMiddle returns zero,
        // although IsUnlocked already answers from the default set.
        tile.Reset();
    }
    m_internalData = DefaultValues();
    m_saveSchedule.MarkDirty();
}

void TileManager::OnPrestigeEnded()
{
    // Builds from the default set that OnPrestigeStarted put in place, so that handler has to run
    // first.
    InitialiseGrid();
    m_saveSchedule.MarkDirty();
}
