/*
 * Runs the whole app simulation into a temporary data folder and compares its summary with what it
 * left on disk. The first test plays ten minutes as a new player and checks the scenes visited,
 * the tutorial steps, the exact set of files and the analytics events logged. The second plays the
 * same settings twice and expects equal summaries.
 */
#include "shell/sim/AppSimulation.h"

#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace
{
// Lists regular files only, relative to the folder and with forward slashes on any platform.
// Directory iteration has no defined order, so the list is sorted by character code: "Save/" comes
// before "SaveData/" because '/' is lower than 'D', and capitals come before small letters.
// Expected lists must follow that order.
std::vector<std::string> FilesIn(const std::string& i_folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(i_folder))
    {
        if (entry.is_regular_file())
        {
            files.push_back(std::filesystem::relative(entry.path(), i_folder).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the local analytics log, one JSON object per line. A file that cannot be read counts as
// empty, and lines that do not parse or are of another kind are skipped.
std::vector<nlohmann::json> KitEvents()
{
    std::vector<nlohmann::json> events;
    std::istringstream lines(
        engine::Files::ReadAllText(engine::kits::firebase::LocalFirebaseAnalyticsKit::FilePath()).value_or(""));
    for (std::string line; std::getline(lines, line);)
    {
        std::optional<nlohmann::json> parsed = engine::json::Parse(line);
        if (parsed && engine::json::GetString(*parsed, "kind", "") == "event")
        {
            events.push_back(std::move(*parsed));
        }
    }
    return events;
}

class AppSimulationTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
};

TEST_F(AppSimulationTest, TenMinutesLeaveWhatARealRunLeavesAndCountWhatTheKitReceived)
{
    SimulationSettings settings;
    settings.m_dGameSeconds = 600.0;
    const std::optional<AppSimulationSummary> summary = RunAppSimulation(settings);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->m_scenes, (std::vector<std::string>{"SplashScene", "TOSScene", "CoreMaster", "MetaMaster"}));
    EXPECT_GT(summary->m_game.m_iTileLevel, 1);
    // A new player: the terms, then the whole tutorial as its fingers ask, with no flag set by hand.
    EXPECT_EQ(summary->m_game.m_tutorialSteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The lists must be equal, so an additional file fails the test too. Saves alternate from slot
    // 1, so finding SaveGame1.dat without a slot 0 file means the app record was saved to one slot
    // only.
    EXPECT_EQ(FilesIn(m_folder.Path()), (std::vector<std::string>{
                                            "Analytics/analyticsData.dat",
                                            "AppAttribution/appAttributionMang.dat",
                                            "MeasureSetStorage/MeasureSetStore/MeasureSetStore.ser",
                                            "Save/SaveGame1.dat",
                                            "Save/SaveGameIndex.dat",
                                            "SaveData/analytics.bin",
                                            "SaveData/grid.bin",
                                            "SaveData/profile.bin",
                                            "SaveData/store.bin",
                                            "SaveData/tile.bin",
                                            "analytics-events.jsonl",
                                            "kits/attribution.jsonl",
                                            "prefs.json",
                                        }));

    const std::vector<nlohmann::json> events = KitEvents();
    EXPECT_EQ(static_cast<int>(events.size()), summary->m_game.m_iEventsSent);
    // A set holds each name once, so a count of 1 below means the event was sent at least once.
    std::set<std::string> names;
    for (const nlohmann::json& event : events)
    {
        names.insert(engine::json::GetString(event, "name", ""));
    }
    for (const char* name : {"client_device", "session_start", "core_started", "home_screen", "ui_interaction",
                             "level_up", "food_unlocked", "game_suspended", "game_ended"})
    {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    // Each level-up reports the per-level gold record: gold is always earned in a level, spent in some.
    int spentIn = 0;
    for (const nlohmann::json& event : events)
    {
        if (engine::json::GetString(event, "name", "") != "level_up")
        {
            continue;
        }
        const nlohmann::json* params = engine::json::Find(event, "params");
        // Stops the test before the null pointer would be dereferenced below.
        ASSERT_NE(params, nullptr);
        // The fallback is "0", so an event without the field fails just like one that reports no
        // gold.
        EXPECT_NE(engine::json::GetString(*params, "gold_earned", "0"), "0") << event.dump();
        // Counts the level-ups with any spending; an absent field counts as none. One such level
        // in the whole run is enough.
        spentIn += engine::json::GetString(*params, "gold_spent", "0") != "0" ? 1 : 0;
    }
    EXPECT_GT(spentIn, 0);
}

TEST_F(AppSimulationTest, TheSameSeedPlaysTheSameRoad)
{
    SimulationSettings settings;
    settings.m_dGameSeconds = 120.0;
    const std::optional<AppSimulationSummary> first = RunAppSimulation(settings);
    // Without this, two failed runs would compare as equal empty optionals.
    ASSERT_TRUE(first.has_value());
    // Gives the second run an empty data folder. In the old one it would find the first run's
    // saves and carry on from them instead of starting as a new player.
    test::TempDataFolder fresh;
    EXPECT_EQ(RunAppSimulation(settings), first);
}
} // namespace
