/*
 * Loads two JSON tables keyed by level, one of integer XP and one of gold amounts, and answers
 * lookups from memory. LoadData fills both tables; each loader parses its text, checks the entries
 * one at a time and keeps the good ones, so a false result can still leave usable data. Until a
 * load succeeds, lookups return their fallback values: -1 for XP, zero for gold.
 */
#include "game/economy/DataManager.h"

#include "engine/json/Json.h"
#include "engine/log/Console.h"

#include <optional>
#include <string>
#include <utility>

namespace
{
constexpr std::size_t kTableCapacity = 64;

// Accepts only JSON integers that fit an int: 3.0, "3" and 3000000000 all give nullopt, as does an
// absent key.
std::optional<int> ReadInt(const nlohmann::json& i_entry, std::string_view i_key)
{
    const nlohmann::json* value = engine::json::Find(i_entry, i_key);
    if (value == nullptr || !value->is_number_integer())
    {
        return std::nullopt;
    }
    const auto number = value->get<std::int64_t>();
    if (!std::in_range<int>(number))
    {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// The "levels" array of a table text; null (with a log line) when the text is not such a table.
std::optional<nlohmann::json> ParseTable(const std::string& i_text, std::string_view i_table)
{
    std::string error;
    std::optional<nlohmann::json> table = engine::json::Parse(i_text, &error);
    const nlohmann::json* levels = table ? engine::json::Find(*table, "levels") : nullptr;
    if (levels == nullptr || !levels->is_array())
    {
        engine::Console::Error("DataManager: the " + std::string(i_table) + " table is not readable" +
                               (error.empty() ? std::string() : ": " + error));
        return std::nullopt;
    }
    // Returns a copy, because levels points into the local table, which is destroyed on return.
    return *levels;
}

void LogSkipped(std::string_view i_table, std::size_t i_index, std::string_view i_reason)
{
    engine::Console::Warning("DataManager: " + std::string(i_table) + " entry " + std::to_string(i_index) +
                             " skipped: " + std::string(i_reason));
}
} // namespace

void DataManager::Awake()
{
    m_publication = engine::Publish<DataManager>(this);
    m_levelData.reserve(kTableCapacity);
    m_goldData.reserve(kTableCapacity);
}

void DataManager::OnDestroy()
{
    m_publication.Reset();
}

bool DataManager::LoadData()
{
    // Both loads run before the results are combined; calling them inside the && would skip the
    // gold table whenever the level table failed.
    const bool levelsOk = LoadLevelTable();
    const bool goldOk = LoadGoldTable();
    return levelsOk && goldOk;
}

bool DataManager::LoadLevelTable()
{
    // Clearing first means an unreadable text leaves the table empty rather than holding the
    // previous load.
    m_levelData.clear();
    const std::optional<nlohmann::json> entries = ParseTable(LevelDataFile, "level");
    if (!entries)
    {
        return false;
    }
    bool allRead = true;
    for (std::size_t i = 0; i < entries->size(); ++i)
    {
        const std::optional<int> level = ReadInt((*entries)[i], "level");
        const std::optional<int> xp = ReadInt((*entries)[i], "xp");
        // Refusing negative XP keeps -1 free as GetLevelData's "not found" value. For a repeated
        // level, emplace keeps the first entry.
        if (!level || !xp || *xp < 0)
        {
            LogSkipped("level", i, "needs an integer \"level\" and a non-negative integer \"xp\"");
            allRead = false;
        }
        else if (!m_levelData.emplace(*level, *xp).second)
        {
            LogSkipped("level", i, "level " + std::to_string(*level) + " is already listed");
            allRead = false;
        }
    }
    return allRead;
}

bool DataManager::LoadGoldTable()
{
    m_goldData.clear();
    const std::optional<nlohmann::json> entries = ParseTable(GoldDataFile, "gold");
    if (!entries)
    {
        return false;
    }
    bool allRead = true;
    for (std::size_t i = 0; i < entries->size(); ++i)
    {
        const nlohmann::json& entry = (*entries)[i];
        const std::optional<int> level = ReadInt(entry, "level");
        const nlohmann::json* gold = engine::json::Find(entry, "gold");
        BigNumber amount;
        // The order matters: get_ref needs a string, so the null and type checks come first. A
        // failed parse can leave part of the number in amount, which is dropped with this
        // iteration.
        if (!level || gold == nullptr || !gold->is_string() ||
            !amount.CreateFromString(gold->get_ref<const std::string&>()))
        {
            LogSkipped("gold", i, "needs an integer \"level\" and a digit string \"gold\"");
            allRead = false;
        }
        else if (!m_goldData.emplace(*level, amount).second)
        {
            LogSkipped("gold", i, "level " + std::to_string(*level) + " is already listed");
            allRead = false;
        }
    }
    return allRead;
}

int DataManager::GetLevelData(int i_level) const
{
    const auto found = m_levelData.find(i_level);
    return found != m_levelData.end() ? found->second : -1;
}

// The reference points into the table, so it must not be used after LoadGoldTable clears it; copy
// the amount to keep it. Unknown levels share one static zero.
const BigNumber& DataManager::GetGoldData(int i_level) const
{
    static const BigNumber s_zero;
    const auto found = m_goldData.find(i_level);
    if (found == m_goldData.end())
    {
        engine::Console::Warning("DataManager: no gold amount for dish level " + std::to_string(i_level));
        return s_zero;
    }
    return found->second;
}
