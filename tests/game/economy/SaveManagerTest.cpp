/*
 * Tests the storage layer alone: scrambling, saving, loading and moving a broken save folder
 * aside. Records are written through SaveData into a temporary data folder and read back with
 * LoadData, and the raw bytes are compared where the format itself matters. The failure tests
 * damage a file or limit its size, then check what is left on disk and what reached the console. A
 * missing file is a normal case and stays silent, while an unreadable one moves the whole folder.
 */
#include "game/economy/SaveManager.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "game/economy/AnalyticsProfile.h"
#include "support/ConsoleCapture.h"
#include "support/FileSizeLimit.h"
#include "support/TempDataFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using AnalyticsData = AnalyticsProfile::AnalyticsData;
using StoreCounts = std::map<std::int32_t, std::uint32_t>;

// The digits go through CreateFromString, whose result is checked so that a mistyped amount fails
// here and not in a later comparison.
AnalyticsData MakeTotals(const char* i_spent, const char* i_earned)
{
    AnalyticsData data;
    EXPECT_TRUE(data.GoldSpentInLevel.CreateFromString(i_spent));
    EXPECT_TRUE(data.GoldEarnedInLevel.CreateFromString(i_earned));
    return data;
}

// A file that can't be read gives an empty vector. Two missing files would therefore compare
// equal, which is why the tests assert that the first result isn't empty.
std::vector<std::uint8_t> Bytes(const std::string& i_path)
{
    return engine::Files::ReadAllBytes(i_path).value_or(std::vector<std::uint8_t>{});
}

std::string Fixture(const char* i_name)
{
    return std::string(SKILLET_TEST_FIXTURES) + "/economy/" + i_name;
}

using test::FileSizeLimit;
} // namespace

TEST(SaveManager, ScramblingIsItsOwnInverseWithTheKeyLeastSignificantByteFirst)
{
    // Exclusive-or with zero leaves the key itself, so the scrambled zeros show the key stream. 17
    // bytes cover two full rounds of eight and the first byte of a third, which proves that the
    // key repeats.
    std::vector<std::uint8_t> zeros(17, 0);
    SaveManager::Encryption::EzPzXOREncrypty(zeros);
    const std::vector<std::uint8_t> key = {0xF6, 0x03, 0x8A, 0xE5, 0x27, 0x9C, 0x1D, 0x4B};
    EXPECT_EQ(std::vector<std::uint8_t>(zeros.begin(), zeros.begin() + 8), key);
    EXPECT_EQ(std::vector<std::uint8_t>(zeros.begin() + 8, zeros.begin() + 16), key);
    EXPECT_EQ(zeros[16], key[0]);

    std::vector<std::uint8_t> data = {1, 2, 3, 250, 99};
    const std::vector<std::uint8_t> original = data;
    SaveManager::Encryption::EzPzXOREncrypty(data);
    EXPECT_NE(data, original);
    SaveManager::Encryption::EzPzXOREncrypty(data);
    EXPECT_EQ(data, original);
}

TEST(SaveManager, RoundTripIsByteIdentical)
{
    test::TempDataFolder folder;
    const std::string path = folder / "SaveData/analytics.bin";
    EXPECT_EQ(SaveManager::FilePath(SaveManager::ANALYTICS_BIN), path);

    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN,
                                      MakeTotals("1050", "123456789012345678901234567890")));
    const std::vector<std::uint8_t> first = Bytes(path);
    ASSERT_FALSE(first.empty());

    std::optional<AnalyticsData> loaded = SaveManager::LoadData<AnalyticsData>(path);
    ASSERT_TRUE(loaded);
    // The text is made of full groups of three digits, so 1050 comes back as 001|050.
    EXPECT_EQ(loaded->GoldSpentInLevel.FormatToString(), "001050");
    EXPECT_EQ(loaded->GoldEarnedInLevel.FormatToString(), "123456789012345678901234567890");

    // Saving what was loaded must give the same bytes, so nothing is lost or reordered on the way
    // through memory.
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, *loaded));
    EXPECT_EQ(Bytes(path), first);

    // The store counts are a bare dictionary at the root.
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, StoreCounts{{1, 3}, {5, 0}}));
    // The zero count for key 5 must come back as an entry and not be dropped.
    EXPECT_EQ(SaveManager::LoadData<StoreCounts>(folder / "SaveData/store.bin"), (StoreCounts{{1, 3}, {5, 0}}));
}

TEST(SaveManager, GoldenFileKeepsItsFormat)
{
    test::TempDataFolder folder;
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN,
                                      MakeTotals("1050", "999000000001")));
    // The stored fixture pins the exact bytes. A change to the writer that breaks this comparison
    // changes the format of files already saved.
    const std::vector<std::uint8_t> golden = Bytes(Fixture("analytics.bin"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Bytes(folder / "SaveData/analytics.bin"), golden);

    std::optional<AnalyticsData> loaded = SaveManager::LoadData<AnalyticsData>(Fixture("analytics.bin"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GoldEarnedInLevel.FormatToUI(), "999B");
}

TEST(SaveManager, MissingFileChangesNothing)
{
    test::TempDataFolder folder;
    // A healthy neighbour file is put in the folder, so the test can tell that a missing file
    // doesn't cause the folder to be moved.
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, StoreCounts{{1, 2}}));
    test::ConsoleCapture console(true);
    EXPECT_FALSE(SaveManager::LoadData<AnalyticsData>(folder / "SaveData/analytics.bin"));
    EXPECT_TRUE(engine::Files::Exists(folder / "SaveData/store.bin"));
    EXPECT_EQ(console.Count(), 0u);
}

namespace
{
// The moved-aside copies of the save folder beside it.
std::vector<std::filesystem::path> BrokenCopies(const test::TempDataFolder& i_folder)
{
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(i_folder.Path()))
    {
        // The prefix includes the dash, so the live SaveData folder and others such as
        // SaveData.old are not counted.
        if (entry.path().filename().string().starts_with("SaveData.broken-"))
        {
            copies.push_back(entry.path());
        }
    }
    return copies;
}
} // namespace

TEST(SaveManager, UnreadableFilesMoveTheWholeFolderAside)
{
    struct Case
    {
        const char* m_what;
        std::vector<std::uint8_t> m_bytes;
    };
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(42);
    std::vector<std::uint8_t> noise(300);
    for (std::uint8_t& byte : noise)
    {
        byte = static_cast<std::uint8_t>(random());
    }
    // A real stream of another record type, scrambled as a save is.
    test::TempDataFolder scratch;
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, StoreCounts{{1, 2}}));
    const std::vector<std::uint8_t> otherType = Bytes(scratch / "SaveData/store.bin");
    std::vector<std::uint8_t> truncated = otherType;
    // Half of a real stream starts correctly and then ends too early, unlike the noise, which is
    // wrong from the start.
    truncated.resize(truncated.size() / 2);

    const Case cases[] = {
        {"random bytes", noise}, {"another record type", otherType},   {"a cut-off stream", truncated},
        {"an empty file", {}},   {"a file longer than the limit", {}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh data folder, which becomes the current one, so copies from
        // earlier cases don't disturb the count below.
        test::TempDataFolder folder;
        ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, StoreCounts{{1, 2}}));
        ASSERT_TRUE(engine::Files::WriteAllBytes(folder / "SaveData/analytics.bin", c.m_bytes));
        if (std::string_view(c.m_what) == "a file longer than the limit")
        {
            // The file is stretched to one byte over the limit on disk, without building a buffer
            // of that size in memory.
            std::filesystem::resize_file(folder / "SaveData/analytics.bin", SaveManager::MAX_FILE_BYTES + 1);
        }

        test::ConsoleCapture console(true);
        EXPECT_FALSE(SaveManager::LoadData<AnalyticsData>(folder / "SaveData/analytics.bin")) << c.m_what;
        EXPECT_FALSE(engine::Files::DirectoryExists(folder / "SaveData")) << c.m_what;
        const std::vector<std::filesystem::path> copies = BrokenCopies(folder);
        ASSERT_EQ(copies.size(), 1u) << c.m_what;
        // The healthy store file travels with the broken one and can still be loaded from the
        // copy, so moving the folder leaves its contents unchanged.
        EXPECT_EQ(SaveManager::LoadData<StoreCounts>(copies[0] / "store.bin"), (StoreCounts{{1, 2}})) << c.m_what;
        EXPECT_EQ(console.Count(engine::ELogType::Warning), 1u) << c.m_what;
        EXPECT_TRUE(console.Contains("analytics.bin is unreadable")) << c.m_what;
        EXPECT_TRUE(console.Contains("moved to " + copies[0].string())) << c.m_what;
    }
}

TEST(SaveManager, OnlyTheLatestMovedAsideFolderIsKept)
{
    test::TempDataFolder folder;
    // An older copy that the first reset must remove. SaveData.old only resembles one and has to
    // stay.
    ASSERT_TRUE(engine::Files::CreateDirectories(folder / "SaveData.broken-20200101-000000"));
    ASSERT_TRUE(engine::Files::CreateDirectories(folder / "SaveData.old"));
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, StoreCounts{{1, 2}}));
    test::ConsoleCapture console(true);
    SaveManager::ResetSaveFolder();
    // Different counts mark the second folder: finding 3 and 4 in the one remaining copy shows
    // that the later one was kept.
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, StoreCounts{{3, 4}}));
    SaveManager::ResetSaveFolder();

    const std::vector<std::filesystem::path> copies = BrokenCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(SaveManager::LoadData<StoreCounts>(copies[0] / "store.bin"), (StoreCounts{{3, 4}}));
    EXPECT_TRUE(engine::Files::DirectoryExists(folder / "SaveData.old"));
    // One message for each of the two resets that moved a folder.
    EXPECT_EQ(console.Count(), 2u);

    // With no save folder there is nothing to move and nothing to say.
    SaveManager::ResetSaveFolder();
    EXPECT_EQ(BrokenCopies(folder), copies);
    EXPECT_EQ(console.Count(), 2u);
}

TEST(SaveManager, FailedSaveKeepsThePreviousFile)
{
    test::TempDataFolder folder;
    const std::string path = folder / "SaveData/analytics.bin";
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, MakeTotals("7", "8")));

    test::ConsoleCapture console(true);
    {
        // 16 bytes are too few for the record, so the write breaks off. The block ends the limit's
        // life before the file is loaded and checked again.
        const FileSizeLimit limit(16);
        EXPECT_FALSE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, MakeTotals("9", "9")));
    }
    EXPECT_TRUE(console.Contains("saving /analytics.bin failed"));

    std::optional<AnalyticsData> loaded = SaveManager::LoadData<AnalyticsData>(path);
    ASSERT_TRUE(loaded);
    // 7 is the earlier total and 9 the failed one, so this tells which version is on disk.
    EXPECT_EQ(loaded->GoldSpentInLevel.FormatToUI(), "7");
    // No temp file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "SaveData"), {}), 1);
}

TEST(SaveManager, ResetMovesALinkWithoutFollowingIt)
{
    test::TempDataFolder folder;
    test::TempDataFolder outside;
    ASSERT_TRUE(engine::Files::WriteAllText(outside / "keep.txt", "precious"));
    std::filesystem::create_directory_symlink(outside.Path(), folder / "SaveData");
    {
        // TempDataFolder points the data folder at the newest instance; go back to the first.
        engine::DataFolder::SetPath(folder.Path());
        SaveManager::ResetSaveFolder();
    }
    // symlink_status looks at the link itself. A plain exists call would follow it and also report
    // false for a link whose target is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "SaveData")));
    EXPECT_TRUE(engine::Files::Exists(outside / "keep.txt"));
    const std::vector<std::filesystem::path> copies = BrokenCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(copies[0])) << "the link itself is moved";
}
