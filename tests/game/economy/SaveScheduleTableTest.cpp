/*
 * Runs one shared schedule check over the game objects that own a save file. Each table row names
 * an owner, its file, a change that makes it want to save and the way to reach its schedule. The
 * test wraps the row in a probe of small callbacks, and SaveScheduleCheck uses them to step,
 * change, block, pause and quit the world. A new owner needs only a new row, as long as the world
 * or the test creates it.
 */
#include "../core/CoreWorld.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "game/economy/AnalyticsProfile.h"
#include "game/economy/SaveManager.h"
#include "support/ConsoleCapture.h"
#include "support/SaveScheduleCheck.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace
{
using Brisko::Toolbox::DeviceStorage::ESaveClock;
using Brisko::Toolbox::DeviceStorage::SaveSchedule;

BigNumber Gold(const char* i_text)
{
    BigNumber amount;
    amount.CreateFromString(i_text);
    return amount;
}

// Dereferences the instance unchecked, so the component must exist first. The test creates it
// before any row callback runs.
AnalyticsProfile& GoldRecord()
{
    return *AnalyticsProfile::Instance();
}

struct GameSaveRow
{
    test::SaveScheduleRow m_row;
    std::string_view m_file;
    std::function<void(test::CoreWorld&)> m_change;
    std::function<const SaveSchedule&(test::CoreWorld&)> m_schedule;
};

// Lets the test framework print a failing row in readable form.
std::ostream& operator<<(std::ostream& o_stream, const GameSaveRow& i_row)
{
    return o_stream << i_row.m_row;
}

// An interval of 0, as for the tiles and the store, means the save is due on the next frame. The
// schedule lambdas spell out their reference return type: without it they would return a copy, and
// the std::function would hand back a dangling reference.
const GameSaveRow kRows[] = {
    {{"board", ESaveClock::GameTime, ElementManager::SAVE_TIME, true, true},
     SaveManager::GRID_BIN,
     [](test::CoreWorld& io_world) {
         io_world.Elements().SetElementTypeAtTile(3, {2, 1});
     },
     [](test::CoreWorld& io_world) -> const SaveSchedule& { return io_world.Elements().GetSaveSchedule(); }},
    {{"tiles", ESaveClock::GameTime, 0.0f, false, true},
     SaveManager::TILE_BIN,
     [](test::CoreWorld& io_world) { io_world.Tiles().CreateTile(0, 0); },
     [](test::CoreWorld& io_world) -> const SaveSchedule& { return io_world.Tiles().GetSaveSchedule(); }},
    {{"store", ESaveClock::GameTime, 0.0f, false, false},
     SaveManager::STORE_BIN,
     [](test::CoreWorld& io_world) { io_world.Store().StorePurchaseDone(1); },
     [](test::CoreWorld& io_world) -> const SaveSchedule& { return io_world.Store().GetSaveSchedule(); }},
    {{"profile", ESaveClock::GameTime, PlayerProfile::SAVE_TIME, true, true},
     SaveManager::PROFILE_BIN,
     [](test::CoreWorld& io_world) { io_world.Profile().SetStoreViews(io_world.Profile().StoreViews() + 1); },
     [](test::CoreWorld& io_world) -> const SaveSchedule& { return io_world.Profile().GetSaveSchedule(); }},
    {{"per-level gold record", ESaveClock::GameTime, AnalyticsProfile::SAVE_TIME, true, true},
     SaveManager::ANALYTICS_BIN,
     [](test::CoreWorld&) { GoldRecord().GoldEarnedInLevel().Add(Gold("5")); },
     [](test::CoreWorld&) -> const SaveSchedule& { return GoldRecord().GetSaveSchedule(); }},
};

class GameSaveScheduleTable : public ::testing::TestWithParam<GameSaveRow>
{
protected:
    // The order matters: the temporary data folder is in place before the world is built and is
    // removed only after the world is gone.
    test::TempDataFolder m_folder;
    test::CoreWorld m_world;
    test::ConsoleCapture m_console{true};
};

// Every game owner of a save file: its interval (or next frame), pause, quit and the retry of a failed
// write on its clock with the back-off. The folder blocked by a file makes every write fail.
TEST_P(GameSaveScheduleTable, SavesOnItsScheduleAndRetriesAFailedWrite)
{
    const GameSaveRow& row = GetParam();
    engine::GameObject::Create("AnalyticsProfile").AddComponent<AnalyticsProfile>().LoadData();
    m_world.Step();
    // Both paths are worked out once, while the data folder is set, and captured by value in the
    // callbacks below.
    const std::string file = SaveManager::FilePath(row.m_file);
    const std::string folder = SaveManager::FolderPath();
    test::SaveOwnerProbe probe{
        .m_step = [this] { m_world.Step(); },
        // The file as the game would read it: after every save handed to the writer.
        .m_bSaved =
            [file]
        {
            SaveManager::WaitForSaves();
            return engine::Files::Exists(file);
        },
        .m_forget =
            [file]
        {
            // Without the wait, a save still under way could bring the file back after it was
            // removed.
            SaveManager::WaitForSaves();
            std::filesystem::remove(file);
        },
        .m_change = [this, &row] { row.m_change(m_world); },
        .m_blockWrites =
            [block = test::FolderBlocker(folder)](bool i_bBlock)
        {
            // Lets earlier saves finish first, so each write falls clearly before or after the
            // block is set or lifted.
            SaveManager::WaitForSaves();
            block(i_bBlock);
        },
        .m_schedule = [this, &row]() -> const SaveSchedule& { return row.m_schedule(m_world); },
        .m_pause = [this] { m_world.Runner().Pause(); },
        .m_resume = [this] { m_world.Runner().Resume(); },
        .m_quit = [this] { m_world.Quit(); },
    };
    test::SaveScheduleCheck(row.m_row, probe).All();
}

INSTANTIATE_TEST_SUITE_P(Owners, GameSaveScheduleTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<GameSaveRow>& i_info)
                         {
                             std::string name = i_info.param.m_row.m_owner;
                             // Test names may hold only letters, digits and underscores, so
                             // "per-level gold record" becomes "perlevelgoldrecord".
                             std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
                             return name;
                         });
} // namespace
