/*
 * Tests the rotation between two save slots, where an index file names the slot of the last good
 * save. A save goes to the other slot and moves the index only if it succeeded; a load tries the
 * indexed slot first and then the other. The fixture's Save and Load play the owner's part: read
 * the index, ask for a file, do the work and, after a save, report the result.
 */
#include "core/storage/SlotStorageUtil.h"

#include "StorageTestTypes.h"
#include "core/storage/BinSerializationUtils.h"
#include "core/storage/HashObfuscator.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/io/Files.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{

using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Brisko::Toolbox::Serialization::HashObfuscator;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using Brisko::Toolbox::SlotStorage::SlotStorageIndex;
using Brisko::Toolbox::SlotStorage::SlotStorageUtil;
using storage_test::Record;

class SlotStorageUtilTest : public ::testing::Test
{
protected:
    // Declared before the paths, because their initializers use it.
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    std::string m_slot0 = m_folder / "Save/SaveGame0.dat";
    std::string m_slot1 = m_folder / "Save/SaveGame1.dat";
    std::string m_index = m_folder / "Save/SaveGameIndex.dat";
    HashObfuscator m_scrambler{ScramblingKeys::AppSaveMasterKey()};

    SlotStorageUtil Make() { return SlotStorageUtil(m_slot0, m_slot1, m_index); }

    // The owner's save protocol.
    bool Save(SlotStorageUtil& io_slots, std::int32_t i_count)
    {
        Record record;
        record.m_iCount = i_count;
        const bool written =
            BinSerializationUtils::SaveObjectToFile(record, io_slots.DetermineFileToSaveTo(), &m_scrambler);
        // Asking for the save file changes nothing; this call moves the index. It must get the
        // real result, or a failed write would make the index point at a bad slot.
        io_slots.OnSaveOccurred(written);
        return written;
    }

    // The owner's load protocol; -1 when neither slot reads.
    std::int32_t Load()
    {
        // A new object each time, so the answer depends on what is on disk and not on the state
        // kept by the saving object.
        SlotStorageUtil slots = Make();
        slots.TryToLoadIndexFile();
        std::string fallback;
        const std::string first = slots.DetermineFileToLoadFrom(fallback);
        bool success = false;
        Record record = BinSerializationUtils::LoadObjectFromFile<Record>(first, &m_scrambler, success);
        if (!success)
        {
            // The choice of the first file goes by index and presence, so that file can still turn
            // out unreadable. The other slot then gets its chance.
            record = BinSerializationUtils::LoadObjectFromFile<Record>(fallback, &m_scrambler, success);
        }
        return success ? record.m_iCount : -1;
    }

    void WriteIndex(std::int32_t i_index)
    {
        SlotStorageIndex index;
        index.SetIndex(i_index);
        // Written without a scrambler, unlike the slots.
        ASSERT_TRUE(BinSerializationUtils::SaveObjectToFile(index, m_index));
    }
};

TEST_F(SlotStorageUtilTest, RotatesFromTheFirstRunThroughTwoSaves)
{
    SlotStorageUtil slots = Make();
    // A missing index file counts as index 0. That is why the first load looks at slot 0 and the
    // first save goes to slot 1.
    EXPECT_EQ(slots.TryToLoadIndexFile().Index(), 0);
    std::string fallback;
    EXPECT_EQ(slots.DetermineFileToLoadFrom(fallback), m_slot0);
    EXPECT_EQ(fallback, m_slot1);
    EXPECT_EQ(Load(), -1);
    // Finding no files at all is a normal first run and logs no error.
    EXPECT_EQ(m_console.Count(engine::ELogType::Error), 0u);

    EXPECT_EQ(slots.DetermineFileToSaveTo(), m_slot1);
    ASSERT_TRUE(Save(slots, 1));
    EXPECT_TRUE(m_console.Contains("[SlotStorageUtil]: Saving - Slot index value = '1'"));
    EXPECT_EQ(Load(), 1);
    EXPECT_TRUE(m_console.Contains("[SlotStorageUtil]: Loading - Slot index value = '1'"));

    EXPECT_EQ(slots.DetermineFileToSaveTo(), m_slot0);
    ASSERT_TRUE(Save(slots, 2));
    EXPECT_EQ(Make().TryToLoadIndexFile().Index(), 0);
    EXPECT_EQ(Load(), 2);
}

TEST_F(SlotStorageUtilTest, PicksTheSlotToLoadByIndexAndPresence)
{
    // The indexed slot comes first if it exists, otherwise the other one if that exists. An index
    // of 5 is treated like 1, and with no slot at all index 0 stays with slot 0. For example, {1,
    // true, false} has no slot 1, so slot 0 is tried first and slot 1 becomes the fallback.
    const struct
    {
        std::int32_t m_index; // -1: no index file
        bool m_bSlot0;
        bool m_bSlot1;
        bool m_bFirstIsSlot1;
    } cases[] = {
        {0, true, true, false},  {0, true, false, false}, {0, false, true, true},  {0, false, false, false},
        {1, true, true, true},   {1, false, true, true},  {1, true, false, false}, {5, true, true, true},
        {5, true, false, false}, {-1, true, true, false},
    };
    for (const auto& test : cases)
    {
        // Empties the folder so that no file of the previous case affects this one.
        engine::Files::DeleteRecursive(m_folder / "Save");
        engine::Files::CreateDirectories(m_folder / "Save");
        if (test.m_index >= 0)
        {
            WriteIndex(test.m_index);
        }
        if (test.m_bSlot0)
        {
            // Not a readable record, which is enough here: just the presence of the file counts in
            // this choice.
            engine::Files::WriteAllText(m_slot0, "x");
        }
        if (test.m_bSlot1)
        {
            engine::Files::WriteAllText(m_slot1, "x");
        }
        SlotStorageUtil slots = Make();
        slots.TryToLoadIndexFile();
        std::string fallback;
        const std::string first = slots.DetermineFileToLoadFrom(fallback);
        EXPECT_EQ(first, test.m_bFirstIsSlot1 ? m_slot1 : m_slot0) << test.m_index << test.m_bSlot0 << test.m_bSlot1;
        EXPECT_EQ(fallback, test.m_bFirstIsSlot1 ? m_slot0 : m_slot1);
    }
}

TEST_F(SlotStorageUtilTest, AnIndexOfFiveSavesToSlotZeroAndFlipsToZero)
{
    WriteIndex(5);
    SlotStorageUtil slots = Make();
    EXPECT_EQ(slots.TryToLoadIndexFile().Index(), 5);
    // Loading takes 5 as slot 1, so the save must go to slot 0 to leave that slot alone. The index
    // then becomes 0, and not a number next to 5.
    EXPECT_EQ(slots.DetermineFileToSaveTo(), m_slot0);
    ASSERT_TRUE(Save(slots, 3));
    EXPECT_EQ(Make().TryToLoadIndexFile().Index(), 0);
}

TEST_F(SlotStorageUtilTest, AFailedSaveKeepsTheLastGoodSlot)
{
    SlotStorageUtil slots = Make();
    slots.TryToLoadIndexFile();
    ASSERT_TRUE(Save(slots, 1)); // slot 1, index 1

    // The next write fails (a folder stands where slot 0 would go): the index stays on slot 1,
    // so the save after it still leaves slot 1 alone.
    engine::Files::CreateDirectories(m_slot0);
    EXPECT_FALSE(Save(slots, 2));
    EXPECT_EQ(Make().TryToLoadIndexFile().Index(), 1);
    EXPECT_EQ(Load(), 1);
    // The target has not moved either: the next attempt goes to slot 0 again.
    EXPECT_EQ(slots.DetermineFileToSaveTo(), m_slot0);

    // With the folder gone, the same slot can be written, and the load below finds the new record
    // there.
    engine::Files::DeleteRecursive(m_slot0);
    ASSERT_TRUE(Save(slots, 3));
    EXPECT_EQ(Load(), 3);
}

TEST_F(SlotStorageUtilTest, ASlotSealedUnderAnotherKeyFallsBackCleanly)
{
    SlotStorageUtil slots = Make();
    slots.TryToLoadIndexFile();
    ASSERT_TRUE(Save(slots, 1)); // slot 1
    ASSERT_TRUE(Save(slots, 2)); // slot 0, index 0
    HashObfuscator foreign(ScramblingKeys::AppSaveMasterKey() ^ 0x10);
    Record record;
    record.m_iCount = 7;
    // Overwrites slot 0, which the index names, so Load has to try this file first.
    ASSERT_TRUE(BinSerializationUtils::SaveObjectToFile(record, m_slot0, &foreign));
    // Drops the output of the saves, so that the count below covers just this Load. It expects one
    // error for slot 0 and none for the fallback to slot 1.
    m_console.Clear();
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(m_console.Count(engine::ELogType::Error), 1u);
}

} // namespace
