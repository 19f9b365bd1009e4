/*
 * Checks that the save format is understood by a real .NET runtime in both directions. One test
 * saves records through SaveManager, unscrambles the files and compares the text a Mono peer
 * program prints for them. The other has the peer write the records, scrambles them into the save
 * folder and loads them through SaveManager. Both directions use the same sample values, so a
 * change to a record's layout has to be made on both sides.
 */
#include "engine/io/Files.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/economy/AnalyticsProfile.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/SaveManager.h"
#include "support/MonoPeer.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

// The save files against a real .NET runtime: Mono's BinaryFormatter reads the records we write (once
// unscrambled) and we load the records it writes (once scrambled), over the types of peer/SavePeer.cs.
namespace
{
namespace fs = std::filesystem;
using StoreCounts = std::map<std::int32_t, std::uint32_t>;

BigNumber Amount(const char* i_text)
{
    BigNumber amount;
    amount.CreateFromString(i_text);
    return amount;
}

// Passes itself to the base as a template argument and names the peer program and its source in
// the two constants below.
class SaveFilesMono : public test::MonoPeerTest<SaveFilesMono>
{
public:
    static constexpr const char* kPeerName = "save-peer";
    static constexpr const char* kPeerSource = SKILLET_TEST_FIXTURES "/economy/peer/SavePeer.cs";

protected:
    // The runtime's view of a save file we wrote.
    std::string Dump(std::string_view i_savefile) const
    {
        std::vector<std::uint8_t> bytes = *engine::Files::ReadAllBytes(SaveManager::FilePath(i_savefile));
        // Scrambling is an exclusive-or with a repeating key, so the same call that scrambles a
        // file also restores it.
        SaveManager::Encryption::EzPzXOREncrypty(bytes);
        const std::string plain = (PeerFolder() / "plain.bin").string();
        // An EXPECT and not an ASSERT: a fatal assertion returns without a value, which a function
        // returning a string can't do.
        EXPECT_TRUE(engine::Files::WriteAllBytes(plain, bytes));
        const test::CommandResult run = Peer("dump " + plain);
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        // Keeps the first line only. If the output has no line break, find returns npos and substr
        // keeps the whole text.
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    // A record the runtime wrote, scrambled into the save file.
    void WriteFromRuntime(const char* i_kind, std::string_view i_savefile) const
    {
        const std::string plain = (PeerFolder() / "runtime.bin").string();
        const test::CommandResult run = Peer(std::string("write ") + i_kind + " " + plain);
        ASSERT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        std::vector<std::uint8_t> bytes = *engine::Files::ReadAllBytes(plain);
        SaveManager::Encryption::EzPzXOREncrypty(bytes);
        // The folder must be made by hand, because the file is written directly and not through
        // SaveData.
        ASSERT_TRUE(engine::Files::CreateDirectories(SaveManager::FolderPath()));
        ASSERT_TRUE(engine::Files::WriteAllBytes(SaveManager::FilePath(i_savefile), bytes));
    }

    test::TempDataFolder m_folder;
};
} // namespace

TEST_F(SaveFilesMono, RuntimeReadsEveryFileWeWrite)
{
    PlayerProfile::ProfileData profile;
    profile.experience = 7;
    profile.tileLevel = 12;
    profile.elementLevel = 15;
    // The amount is stored in groups of three digits, lowest first: 999|001|050 becomes U:50, K:1,
    // M:999 in the dump.
    profile.wallet = Amount("999001050");
    profile.exitTime = *engine::DateTime::FromComponents(2026, 12, 27, 10, 30, 0, 0, engine::DateTimeKind::Utc);
    profile.coinDoublerTime = 90.5f;
    profile.prestigeCount = 2;
    profile.ftueFirstCompleted = true;
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::PROFILE_BIN, profile));
    EXPECT_EQ(Dump(SaveManager::PROFILE_BIN), "profile 1 7 12 15 [U:50,K:1,M:999] 2026-12-27T10:30:00.0000000Z Utc "
                                              "90.5 0 True True 2 False True False False");

    AnalyticsProfile::AnalyticsData analytics;
    // Only the earned total is set. The untouched one dumps as an empty list, while 3000000 keeps
    // its zero groups below M:3.
    analytics.GoldEarnedInLevel = Amount("3000000");
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, analytics));
    EXPECT_EQ(Dump(SaveManager::ANALYTICS_BIN), "analytics [] [U:0,K:0,M:3]");

    TileManager::TileData tiles;
    // The dump prints one digit a cell, so the ones stand at positions 11 and 22, counted from
    // zero.
    tiles.grid[11] = tiles.grid[22] = 1;
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::TILE_BIN, tiles));
    EXPECT_EQ(Dump(SaveManager::TILE_BIN), "tile 0000000000010000000000100000000000000000");

    ElementManager::GridData grid;
    grid.grid[11] = 4;
    // In the dump, 11 is the cell and the 4 after the equals sign is its value in grid. After the
    // colon come the element's own fields in the order given here.
    grid.gridElement[11] =
        ElementScript::ElementData{4, ElementCoverType::Better3, {2, 1}, ElementCoverState::Uncovered};
    grid.grid[12] = -1;
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::GRID_BIN, grid));
    EXPECT_EQ(Dump(SaveManager::GRID_BIN), "grid 38 11=4:4,Better3,2,1,Uncovered");

    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, StoreCounts{{1, 4}, {5, 1}}));
    EXPECT_EQ(Dump(SaveManager::STORE_BIN), "store 1:4 5:1");
}

TEST_F(SaveFilesMono, WeLoadEveryFileTheRuntimeWrites)
{
    WriteFromRuntime("profile", SaveManager::PROFILE_BIN);
    auto profile = SaveManager::LoadData<PlayerProfile::ProfileData>(SaveManager::FilePath(SaveManager::PROFILE_BIN));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->tileLevel, 12);
    // Compared digit for digit with FormatToString, since the display text would hide the lower
    // groups.
    EXPECT_EQ(profile->wallet.FormatToString(), "999001050");
    // The kind and the hour together show that the time comes back as UTC, unshifted by a local
    // time zone.
    EXPECT_EQ(profile->exitTime.Kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(profile->exitTime.Hour(), 10);
    EXPECT_EQ(profile->coinDoublerTime, 90.5f);
    EXPECT_FALSE(profile->sfxOn);
    EXPECT_EQ(profile->prestigeCount, 2u);
    EXPECT_TRUE(profile->ftueFirstCompleted);

    WriteFromRuntime("analytics", SaveManager::ANALYTICS_BIN);
    auto analytics =
        SaveManager::LoadData<AnalyticsProfile::AnalyticsData>(SaveManager::FilePath(SaveManager::ANALYTICS_BIN));
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->GoldEarnedInLevel.FormatToUI(), "3M");

    WriteFromRuntime("tile", SaveManager::TILE_BIN);
    auto tiles = SaveManager::LoadData<TileManager::TileData>(SaveManager::FilePath(SaveManager::TILE_BIN));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->grid[22], 1);

    WriteFromRuntime("grid", SaveManager::GRID_BIN);
    auto grid = SaveManager::LoadData<ElementManager::GridData>(SaveManager::FilePath(SaveManager::GRID_BIN));
    ASSERT_TRUE(grid);
    // The element is optional for a cell, so its presence is asserted before the lines below
    // dereference it.
    ASSERT_TRUE(grid->gridElement[11]);
    EXPECT_EQ(grid->gridElement[11]->coverType, ElementCoverType::Better3);
    EXPECT_EQ(grid->gridElement[11]->gridPos, LineRow(2, 1));
    // The negative marker must survive as a signed number.
    EXPECT_EQ(grid->grid[12], -1);

    WriteFromRuntime("store", SaveManager::STORE_BIN);
    EXPECT_EQ(SaveManager::LoadData<StoreCounts>(SaveManager::FilePath(SaveManager::STORE_BIN)),
              (StoreCounts{{1, 4}, {5, 1}}));
}
