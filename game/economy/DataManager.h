#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "game/economy/BigNumber.h"

#include <string>
#include <unordered_map>

// The balance tables: experience needed to leave each tile level and gold produced per second by a
// dish of each level. A splash-scene component alive for the whole run; the scene sets the two JSON
// texts and the start-up sequence calls LoadData once.
class DataManager : public engine::Component
{
    ENGINE_COMPONENT(DataManager, "DataManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static DataManager* Instance() { return engine::Published<DataManager>(); }

    // Parses the level table, then the gold table, one entry per array element in order. A malformed
    // entry or a repeated level is logged and skipped (the first entry for a level wins); a text that
    // is not a table leaves that table empty. False when anything was skipped.
    bool LoadData();

    // Experience needed to leave the tile level; -1 when the table lacks it.
    int GetLevelData(int i_level) const;
    // The table's own amount for the dish level (callers read or copy it). A level the table lacks
    // answers zero and a log line, so no caller stops half-way.
    const BigNumber& GetGoldData(int i_level) const;
    bool HasGoldData(int i_level) const { return m_goldData.contains(i_level); }

    // Set on the scene.
    std::string LevelDataFile;
    std::string GoldDataFile;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool LoadLevelTable();
    bool LoadGoldTable();

    engine::ServiceToken m_publication;

    std::unordered_map<int, int> m_levelData;
    std::unordered_map<int, BigNumber> m_goldData;
};
