#pragma once

#include "core/storage/SaveSchedule.h"
#include "engine/event/Event.h"
#include "engine/nrbf/NrbfFormat.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"
#include "engine/object/Services.h"
#include "engine/object/Vector.h"
#include "game/board/BoardSize.h"
#include "game/board/LineRow.h"
#include "game/board/TileScript.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Which of the board's tiles are unlocked, with one tile object per unlocked cell. Unlocks one tile
// per level-up popup close in a fixed order by tile level, rebuilds the six default tiles after a
// prestige, answers tile positions and bounds, and saves the set to "/tile.bin" in the frame after a
// change (once the first tutorial part is complete).
class TileManager : public engine::Component
{
    ENGINE_COMPONENT(TileManager, "TileManager")

public:
    struct TileData
    {
        static constexpr engine::nrbf::TypeName NrbfType{"TileManager+TileData", engine::nrbf::kGameLibrary};
        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("grid", grid);
        }
        // A grid of another length is unreadable; any non-zero cell counts as unlocked.
        bool Validate();

        // 1 = the cell's tile is unlocked.
        std::vector<std::uint8_t> grid = std::vector<std::uint8_t>(BoardSize::kCells, 0);
    };

    static constexpr int MAX_ROW = BoardSize::kRows;
    static constexpr int MAX_LINE = BoardSize::kLines;
    static constexpr const char* TILE_NAME_FORMAT = "tile_line:{0}_row:{1}";
    static constexpr std::array<int, 6> kDefaultCells = {11, 12, 13, 16, 17, 18};

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static TileManager* Instance() { return engine::Published<TileManager>(); }
    static engine::Event<> OnTileInitialised;
    static engine::Event<int, int> OnTileCreated;

    // Takes the saved set when there is one, then builds the tiles.
    void LoadGrid();
    void InitialiseGrid();
    void CreateTile(int i_line, int i_row);
    // Unlocks the next tile for the profile's tile level; run when the level-up popup closes.
    void DoTileLevelUp();
    // Writes the set once the first tutorial part is complete; false when nothing was written.
    bool SaveGrid();
    const Brisko::Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }

    bool isInit() const { return m_init; }
    bool IsUnlocked(int i_line, int i_row) const;
    const TileData& Data() const { return m_internalData; }

    // The world position of the cell's tile object, or zero when there is none.
    engine::Vector3 GetTilePositionAtIndex(int i_line, int i_row) const;
    engine::Vector3 GetTilePositionAtIndex(LineRow i_cell) const
    {
        return GetTilePositionAtIndex(i_cell.line, i_cell.row);
    }
    // The cell named by a tile object's name ("tile_line:5_row:3").
    static LineRow GetTileGridPosition(const engine::Transform& i_tile);
    TileScript* GetTileScript(LineRow i_cell) const;
    // Fills each slot holding -1 with the lowest or highest line or row that has an unlocked tile.
    void GetGridBounds(int& io_minLine, int& io_maxLine, int& io_minRow, int& io_maxRow) const;
    // The camera target: the centre of the bounding box of the unlocked tiles, z = 0.
    engine::Vector3 GetGridMiddle() const;

    static std::string TileName(int i_line, int i_row);

    // Set on the scene.
    int InitialTileSize = 6;
    engine::Prefab TileTemplate;
    float XOffset = 1.0f;
    float YOffset = 1.0f;
    engine::Vector2 TileSize{100.0f, 100.0f};

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static TileData DefaultValues();
    std::vector<LineRow> Candidates(int i_tileLevel) const;
    void OnPrestigeStarted();
    void OnPrestigeEnded();
    Brisko::Toolbox::DeviceStorage::SaveResult WriteGrid() const;

    engine::ServiceToken m_publication;

    engine::Vector2 m_actualSize;
    TileData m_internalData;
    std::array<engine::ObjectRef<TileScript>, BoardSize::kCells> m_gridTiles;
    bool m_init = false;
    Brisko::Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{
        {.clock = Brisko::Toolbox::DeviceStorage::ESaveClock::GameTime, .bSaveOnQuit = true},
        [this] { return WriteGrid(); }};
    engine::Subscription m_popupClosed;
    engine::Subscription m_prestigeStarted;
    engine::Subscription m_prestigeEnded;
};
