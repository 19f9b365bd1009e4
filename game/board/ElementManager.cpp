/*
 * Keeps the board in two parallel tables, a number per cell and a shared dish record per cell, and
 * builds the dish objects that go with them. LoadGrid fills the tables from the save, fits them to
 * the tiles and then creates the dishes; before it has run, the save schedule is not started.
 * Dishes call back in to merge, swap or replace their records, and each change marks the schedule
 * dirty. The schedule in turn calls WriteGrid, which saves a copy of both tables.
 */
#include "game/board/ElementManager.h"

#include "game/board/BoardNeighbours.h"
#include "game/board/TileManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/SaveManager.h"

#include <algorithm>

engine::Event<> ElementManager::OnElementCreated;

using Brisko::Toolbox::DeviceStorage::ESaveOutcome;
using Brisko::Toolbox::DeviceStorage::SaveResult;

namespace
{
constexpr int kCells = BoardSize::kCells;
// Levels count from 0, so this allows 40 of them.
constexpr int kMaxDishLevel = 39;

// Does no range check: callers test IsOnBoard first.
std::size_t At(LineRow i_cell)
{
    return static_cast<std::size_t>(i_cell.Index());
}

LineRow CellOf(int i_index)
{
    return {i_index / BoardSize::kRows, i_index % BoardSize::kRows};
}
} // namespace

// Refuses the data only for a wrong array length; other bad content is repaired cell by cell, so
// one damaged cell does not cost the player the whole board.
bool ElementManager::GridData::Validate()
{
    if (grid.size() != kCells || gridElement.size() != kCells)
    {
        return false;
    }
    for (int i = 0; i < kCells; ++i)
    {
        std::int32_t& cell = grid[static_cast<std::size_t>(i)];
        std::optional<ElementScript::ElementData>& record = gridElement[static_cast<std::size_t>(i)];
        cell = std::max(cell, kNoTile);
        // A dish number without a record cannot be rebuilt, so its tile becomes free. This runs
        // before the next test, which drops the record of any cell without a dish.
        if (cell >= 0 && !record)
        {
            cell = kFree;
        }
        if (cell < 0)
        {
            record.reset();
            continue;
        }
        record->level = std::clamp(record->level, 0, kMaxDishLevel);
        record->gridPos = CellOf(i);
        // Compared as a number because an enum read from a file can hold a value that names no
        // enumerator.
        const auto cover = static_cast<std::int32_t>(record->coverType);
        if (cover < 0 || cover >= static_cast<std::int32_t>(ElementCoverType::Noof))
        {
            record->coverType = ElementCoverType::Normal;
        }
        if (record->state != ElementCoverState::Covered && record->state != ElementCoverState::Uncovered)
        {
            record->state = ElementCoverState::Covered;
        }
    }
    return true;
}

void ElementManager::Awake()
{
    m_publication = engine::Publish<ElementManager>(this);
    m_grid.fill(kNoTile);
    m_tileCreated =
        TileManager::OnTileCreated.Subscribe([this](int i_line, int i_row) { OnTileCreated(i_line, i_row); });
    m_elementChanged = ElementScript::OnElementChanged.Subscribe([this] { m_saveSchedule.MarkDirty(); });
    m_prestige = PlayerProfile::OnPrestigeStarted.Subscribe([this] { OnPrestigeStarted(); });
}

// The handlers capture this, so the subscriptions must end before the object is gone.
void ElementManager::OnDestroy()
{
    m_tileCreated.Reset();
    m_elementChanged.Reset();
    m_prestige.Reset();
    m_publication.Reset();
}

void ElementManager::Start()
{
    // LoadGrid may already have run by now; clearing the tables then would lose the loaded dishes.
    if (!m_loaded)
    {
        m_grid.fill(kNoTile);
        m_records.fill(nullptr);
    }
}

void ElementManager::Update()
{
    m_saveSchedule.Tick();
}

void ElementManager::OnApplicationPause(bool i_bPaused)
{
    m_saveSchedule.OnPause(i_bPaused);
}

void ElementManager::OnApplicationQuit()
{
    m_saveSchedule.OnQuit();
}

void ElementManager::LoadGrid()
{
    std::optional<GridData> saved = SaveManager::LoadData<GridData>(SaveManager::FilePath(SaveManager::GRID_BIN));
    if (saved)
    {
        for (int i = 0; i < kCells; ++i)
        {
            m_grid[static_cast<std::size_t>(i)] = saved->grid[static_cast<std::size_t>(i)];
            const auto& record = saved->gridElement[static_cast<std::size_t>(i)];
            m_records[static_cast<std::size_t>(i)] =
                record ? std::make_shared<ElementScript::ElementData>(*record) : nullptr;
        }
        // Must come before the dishes are built, or one could be created on a cell whose tile is
        // locked.
        Reconcile();
        InitialiseElementGrid();
    }
    m_loaded = true;
    // Before loading, the grid in memory is empty: writing it would wipe the saved dishes.
    m_saveSchedule.Begin();
}

// Makes the grid agree with the tiles: a locked cell holding dish 3 becomes -2 and loses its
// record, an unlocked cell at -2 becomes -1, and an unlocked cell with a dish stays as it is.
// Without initialised tiles the grid is kept as read.
void ElementManager::Reconcile()
{
    // The tile file and the grid file are written at different times: the tiles decide which cells exist.
    const TileManager* tiles = TileManager::Instance();
    if (tiles == nullptr || !tiles->isInit())
    {
        return;
    }
    for (int i = 0; i < kCells; ++i)
    {
        const LineRow cell = CellOf(i);
        std::int32_t& value = m_grid[static_cast<std::size_t>(i)];
        if (!tiles->IsUnlocked(cell.line, cell.row))
        {
            if (value != kNoTile)
            {
                m_saveSchedule.MarkDirty();
            }
            value = kNoTile;
            m_records[static_cast<std::size_t>(i)] = nullptr;
        }
        else if (value == kNoTile)
        {
            value = kFree;
            m_saveSchedule.MarkDirty();
        }
    }
}

void ElementManager::InitialiseElementGrid()
{
    for (int i = 0; i < kCells; ++i)
    {
        const std::shared_ptr<ElementScript::ElementData> record = m_records[static_cast<std::size_t>(i)];
        if (m_grid[static_cast<std::size_t>(i)] < 0 || !record)
        {
            continue;
        }
        if (ElementScript* dish = Instantiate())
        {
            dish->Setup(CellOf(i), record->level, record->state, record->coverType, false);
            // Setup makes a fresh record, so the slot takes the dish's own. With the loaded one
            // left here, later changes to the dish, such as its uncovering, would not reach the
            // save.
            m_records[static_cast<std::size_t>(i)] = dish->Data();
        }
    }
    // Raised once for the whole board, not per dish.
    OnElementCreated.Raise();
}

// True only when the grid was really saved; a postponed write, as during the first tutorial part,
// gives false.
bool ElementManager::SaveGrid()
{
    return m_saveSchedule.SaveNow() == ESaveOutcome::Saved;
}

SaveResult ElementManager::WriteGrid() const
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr || !profile->FTUEFirstCompleted())
    {
        return ESaveOutcome::NotNow;
    }
    // The background write gets its own copy, so play can go on changing the live records.
    return SaveManager::SaveDataInBackground(SaveManager::SAVE_FOLDER, SaveManager::GRID_BIN, Snapshot());
}

ElementManager::GridData ElementManager::Snapshot() const
{
    GridData data;
    for (int i = 0; i < kCells; ++i)
    {
        data.grid[static_cast<std::size_t>(i)] = m_grid[static_cast<std::size_t>(i)];
        if (const auto& record = m_records[static_cast<std::size_t>(i)])
        {
            data.gridElement[static_cast<std::size_t>(i)] = *record;
        }
    }
    return data;
}

bool ElementManager::IsTileFree(int i_line, int i_row) const
{
    const LineRow cell(i_line, i_row);
    return cell.IsOnBoard() && m_grid[At(cell)] == kFree;
}

int ElementManager::GetElementTypeAtTile(LineRow i_cell) const
{
    return i_cell.IsOnBoard() ? m_grid[At(i_cell)] : kNoTile;
}

// Changes the number only. The record is set through SetElementAtTile, and the two must agree: a
// dish earns gold only when its cell has both.
void ElementManager::SetElementTypeAtTile(int i_value, LineRow i_cell)
{
    if (i_cell.IsOnBoard())
    {
        m_grid[At(i_cell)] = i_value;
        m_saveSchedule.MarkDirty();
    }
}

std::shared_ptr<ElementScript::ElementData> ElementManager::GetElementAtTile(LineRow i_cell) const
{
    return i_cell.IsOnBoard() ? m_records[At(i_cell)] : nullptr;
}

void ElementManager::SetElementAtTile(std::shared_ptr<ElementScript::ElementData> i_record, LineRow i_cell)
{
    if (i_cell.IsOnBoard())
    {
        m_records[At(i_cell)] = std::move(i_record);
        m_saveSchedule.MarkDirty();
    }
}

// Also serves as a move: with 5 in the old cell and -1 in the new one, the old cell ends up free.
// The position inside each record is not touched here; the caller follows up with SetGridPosition
// on the dishes.
void ElementManager::SwitchElements(LineRow i_old, LineRow i_neu)
{
    if (!i_old.IsOnBoard() || !i_neu.IsOnBoard())
    {
        return;
    }
    std::swap(m_grid[At(i_old)], m_grid[At(i_neu)]);
    std::swap(m_records[At(i_old)], m_records[At(i_neu)]);
    m_saveSchedule.MarkDirty();
}

ElementScript* ElementManager::Instantiate()
{
    engine::ObjectRef<ElementScript> dish = engine::Instantiate<ElementScript>(ElementTemplate, ElementRoot.Get());
    return dish.Get();
}

// The caller must choose a free cell, since the slot is overwritten without a check.
void ElementManager::CreateNewElement(ElementCoverType i_coverType, int i_eltLevel, LineRow i_lineRow)
{
    if (!i_lineRow.IsOnBoard())
    {
        return;
    }
    ElementScript* dish = Instantiate();
    if (dish == nullptr)
    {
        return;
    }
    dish->Setup(i_lineRow, i_eltLevel, ElementCoverState::Covered, i_coverType, false);
    // Taken from the dish because Setup limits the level: with 40 levels, a request for 45 is
    // stored as 39.
    m_grid[At(i_lineRow)] = dish->ElementLevel();
    m_records[At(i_lineRow)] = dish->Data();
    OnElementCreated.Raise();
    m_saveSchedule.MarkDirty();
}

// Frees the old cell and puts a new, uncovered dish in the target cell. The two dishes that were
// merged still exist afterwards; ElementScript::ElementDrop destroys them.
void ElementManager::MergeElement(int i_newLevel, LineRow i_oldLineRow, LineRow i_newLineRow)
{
    if (!i_oldLineRow.IsOnBoard() || !i_newLineRow.IsOnBoard())
    {
        return;
    }
    ElementScript* dish = Instantiate();
    if (dish != nullptr)
    {
        dish->Setup(i_newLineRow, i_newLevel, ElementCoverState::Uncovered, ElementCoverType::Normal, true);
    }
    m_grid[At(i_oldLineRow)] = kFree;
    m_records[At(i_oldLineRow)] = nullptr;
    m_grid[At(i_newLineRow)] = dish != nullptr ? dish->ElementLevel() : i_newLevel;
    m_records[At(i_newLineRow)] = dish != nullptr ? dish->Data() : nullptr;
    OnElementCreated.Raise();
    m_saveSchedule.MarkDirty();
}

bool ElementManager::HasEmptySpace() const
{
    return std::ranges::find(m_grid, kFree) != m_grid.end();
}

std::vector<LineRow> ElementManager::GetEmptySpace() const
{
    std::vector<LineRow> free;
    for (int i = 0; i < kCells; ++i)
    {
        if (m_grid[static_cast<std::size_t>(i)] == kFree)
        {
            free.push_back(CellOf(i));
        }
    }
    return free;
}

// Returns copies, covered dishes included, so changing them leaves the board as it is.
std::vector<ElementScript::ElementData> ElementManager::GetElementAsArray() const
{
    std::vector<ElementScript::ElementData> records;
    for (const auto& record : m_records)
    {
        if (record)
        {
            records.push_back(*record);
        }
    }
    return records;
}

ElementScript* ElementManager::GetElementScriptAt(LineRow i_cell) const
{
    if (!ElementRoot)
    {
        return nullptr;
    }
    for (std::size_t i = 0; i < ElementRoot->childCount(); ++i)
    {
        ElementScript* dish = ElementRoot->GetChild(i)->GetComponent<ElementScript>();
        // Right after a merge, the replaced dish can still be a child with the same cell as the
        // new one; skipping dishes about to be destroyed finds the new one.
        if (dish != nullptr && !dish->IsDestroyPendingOrDead() && dish->GridPosition() == i_cell)
        {
            return dish;
        }
    }
    return nullptr;
}

// Adds up the uncovered dishes and, unless only the base is asked for, applies the factors that
// ElementScript::Update uses for each production. A base of 10 with the coin doubler and a bonus
// of 1.5 gives 10 * 4 * 1.5 = 60. Change both places together.
BigNumber ElementManager::GetGoldPerSecond(bool i_baseOnly) const
{
    BigNumber sum;
    const DataManager* data = DataManager::Instance();
    for (int i = 0; i < kCells; ++i)
    {
        const auto& record = m_records[static_cast<std::size_t>(i)];
        if (data != nullptr && m_grid[static_cast<std::size_t>(i)] >= 0 && record &&
            record->state == ElementCoverState::Uncovered)
        {
            sum.Add(data->GetGoldData(record->level));
        }
    }
    if (i_baseOnly)
    {
        return sum;
    }
    const PlayerProfile* profile = PlayerProfile::Instance();
    sum.Multiply(profile != nullptr && profile->CoinDoublerActive() ? 4.0f : 2.0f);
    const float bonus = BoardNeighbours::Get().PrestigeBonus();
    // A bonus of 0 means there is none; multiplying by it would wipe out the sum.
    if (bonus > 0.0f)
    {
        sum.Multiply(bonus);
    }
    return sum;
}

int ElementManager::LevelCount() const
{
    return ElementsSprites.empty() ? kMaxDishLevel + 1 : static_cast<int>(ElementsSprites.size());
}

void ElementManager::OnTileCreated(int i_line, int i_row)
{
    const LineRow cell(i_line, i_row);
    if (!cell.IsOnBoard())
    {
        return;
    }
    m_grid[At(cell)] = kFree;
    m_records[At(cell)] = nullptr;
    m_saveSchedule.SaveNextFrame();
}

// Clears the tables only; each dish object removes itself in its own prestige handler.
void ElementManager::OnPrestigeStarted()
{
    m_grid.fill(kNoTile);
    m_records.fill(nullptr);
    m_saveSchedule.SaveNextFrame();
}
