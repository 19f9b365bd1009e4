#pragma once

#include "core/storage/SaveSchedule.h"
#include "engine/event/Event.h"
#include "engine/nrbf/NrbfFormat.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"
#include "engine/object/Services.h"
#include "engine/render/Sprite.h"
#include "game/board/BoardSize.h"
#include "game/board/ElementScript.h"
#include "game/board/LineRow.h"
#include "game/economy/BigNumber.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The board's occupancy: per cell no tile (-2), a free tile (-1) or a dish (its level), and the dish's
// record. Creates, merges, swaps and rebuilds dish objects, answers free cells and the board's gold per
// second, and saves "/grid.bin" every 5 s while changed once loaded (in the next frame after a tile
// unlock or a prestige), on pause and at quit, once the first tutorial part is complete.
class ElementManager : public engine::Component
{
    ENGINE_COMPONENT(ElementManager, "ElementManager")

public:
    struct GridData
    {
        static constexpr engine::nrbf::TypeName NrbfType{"ElementManager+GridData", engine::nrbf::kGameLibrary};
        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("grid", grid);
            io_a.Member("gridElement", gridElement);
        }
        // Arrays of another length are unreadable; cell values, records, levels and enums are brought
        // into range, and each record's cell is the one it is stored under.
        bool Validate();

        std::vector<std::int32_t> grid = std::vector<std::int32_t>(BoardSize::kCells, -2);
        std::vector<std::optional<ElementScript::ElementData>> gridElement =
            std::vector<std::optional<ElementScript::ElementData>>(BoardSize::kCells);
    };

    static constexpr int MAX_PER_ROW = BoardSize::kRows;
    static constexpr int MAX_PER_LINE = BoardSize::kLines;
    static constexpr float SAVE_TIME = 5.0f;
    static constexpr int kNoTile = -2;
    static constexpr int kFree = -1;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static ElementManager* Instance() { return engine::Published<ElementManager>(); }
    static engine::Event<> OnElementCreated;

    // Takes the saved grid when there is one, reconciles it with the tiles and rebuilds the dishes.
    void LoadGrid();
    bool SaveGrid();
    const Brisko::Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }
    bool IsLoaded() const { return m_loaded; }

    bool IsTileFree(int i_line, int i_row) const;
    int GetElementTypeAtTile(LineRow i_cell) const;
    void SetElementTypeAtTile(int i_value, LineRow i_cell);
    std::shared_ptr<ElementScript::ElementData> GetElementAtTile(LineRow i_cell) const;
    void SetElementAtTile(std::shared_ptr<ElementScript::ElementData> i_record, LineRow i_cell);
    void SwitchElements(LineRow i_old, LineRow i_neu);
    void CreateNewElement(ElementCoverType i_coverType, int i_eltLevel, LineRow i_lineRow);
    void MergeElement(int i_newLevel, LineRow i_oldLineRow, LineRow i_newLineRow);
    bool HasEmptySpace() const;
    std::vector<LineRow> GetEmptySpace() const;
    std::vector<ElementScript::ElementData> GetElementAsArray() const;
    ElementScript* GetElementScriptAt(LineRow i_cell) const;
    BigNumber GetGoldPerSecond(bool i_baseOnly) const;
    // The number of dish levels (the pictures); at least 1.
    int LevelCount() const;

    // Set on the scene.
    engine::Prefab ElementTemplate;
    engine::ObjectRef<engine::GameObject> ElementRoot;
    std::vector<engine::SpriteRef> ElementsSprites;
    std::vector<engine::SpriteRef> CoverSprites;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    ElementScript* Instantiate();
    void InitialiseElementGrid();
    void Reconcile();
    GridData Snapshot() const;
    Brisko::Toolbox::DeviceStorage::SaveResult WriteGrid() const;
    void OnTileCreated(int i_line, int i_row);
    void OnPrestigeStarted();

    engine::ServiceToken m_publication;

    std::array<std::int32_t, BoardSize::kCells> m_grid{};
    std::array<std::shared_ptr<ElementScript::ElementData>, BoardSize::kCells> m_records;
    bool m_loaded = false;
    // Tile unlocks and prestiges change which cells exist: saved in the next frame, so that the grid
    // never disagrees with the tile file for long.
    Brisko::Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{
        {.clock = Brisko::Toolbox::DeviceStorage::ESaveClock::GameTime,
         .intervalSeconds = SAVE_TIME,
         .bSaveOnPause = true,
         .bSaveOnQuit = true},
        [this] { return WriteGrid(); }};
    engine::Subscription m_tileCreated;
    engine::Subscription m_elementChanged;
    engine::Subscription m_prestige;
};
