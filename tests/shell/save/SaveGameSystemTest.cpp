/*
 * Exercises the life of the save record through SaveGameSystem: first run, alternating slots,
 * damaged or older files, failed writes, storage bans and shutdown. Each test works in its own
 * temporary folder and reads results from three places: the record, the captured console and the
 * list of messages posted. Starting a second system in the same test stands for a relaunch,
 * because it loads whatever the earlier one left on disk. The first save goes to slot 1, later
 * ones alternate, and an index file names the newest good slot.
 */
#include "shell/save/SaveGameSystem.h"

#include "SaveSlotFiles.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
using Brisko::Toolbox::DeviceStorage::EStorageOperationType;
using Quellmoor::Features::SaveSystem::SaveElement;
using Quellmoor::Features::SaveSystem::SaveGameData;
using Quellmoor::Features::SaveSystem::SaveGameSystem;
using shell_test::SlotPath;

class SaveGameSystemTest : public test::EngineFixture
{
protected:
    // The listeners are added before any system exists, because LoadComplete is already posted
    // during Init.
    SaveGameSystemTest()
    {
        for (const char* key : {"LoadComplete", "PreSave", "SaveComplete"})
        {
            InstantMessageSystem::AddListener(key, Recorder(key), false);
        }
    }
    // The listeners hold a pointer to this fixture and write to m_messages. The destructor body
    // runs before the members are destroyed, so none can fire into a dead list.
    ~SaveGameSystemTest() override { InstantMessageSystem::ClearAllListeners(); }

    // A fresh system on its own object, initialised (so loaded) as the root object does it.
    SaveGameSystem& StartSystem()
    {
        // Earlier systems stay alive next to the new one, and their messages and log lines land in
        // the same lists. Tests clear those lists where it matters.
        auto& system = engine::GameObject::Create("Global").AddComponent<SaveGameSystem>();
        system.Init();
        return system;
    }

    InstantMessageSystem::InstantMessageListener Recorder(const std::string& i_key)
    {
        // The key is captured by value, since the string built from the loop's literal is gone
        // once AddListener returns. These messages carry no parameters, which the callback checks
        // on each post.
        return {this, this,
                [this, i_key](InstantMessageSystem::Parameters* i_params)
                {
                    EXPECT_EQ(i_params, nullptr);
                    m_messages.push_back(i_key);
                    return true;
                }};
    }

    std::int32_t Count(const SaveGameSystem& i_system) const
    {
        return i_system.GetSaveData()->GetSaveElement<std::int32_t>("Count");
    }

    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    std::vector<std::string> m_messages;
};

// With no slot on disk, Init makes an empty record at the current version. It starts dirty, so a
// later unforced save will write it.
TEST_F(SaveGameSystemTest, FirstRunCreatesANewDirtyRecordAndStillPostsLoadComplete)
{
    SaveGameSystem& system = StartSystem();

    EXPECT_TRUE(system.IsInitialised());
    ASSERT_NE(system.GetSaveData(), nullptr);
    EXPECT_TRUE(system.GetSaveData()->IsDirty());
    EXPECT_EQ(system.GetSaveData()->GetSaveGameVersion(), 27);
    EXPECT_TRUE(system.GetSaveData()->GetSaveContents().empty());
    EXPECT_TRUE(m_console.Contains("[SaveGameSystem]: Created new save data."));
    EXPECT_TRUE(m_console.Contains("looks like we're a new player."));
    // Exactly one message: making a new record does not save it, so no PreSave follows.
    EXPECT_EQ(m_messages, std::vector<std::string>{"LoadComplete"});
    // Init creates the folder even though nothing has been saved yet.
    EXPECT_TRUE(engine::Files::DirectoryExists(m_folder / "Save"));
    EXPECT_FALSE(system.LoadGame(true)) << "no file was read";
}

TEST_F(SaveGameSystemTest, SavesAlternateSlotsAndADamagedNewestSlotFallsBackToTheOther)
{
    SaveGameSystem& first = StartSystem();
    // Drops the LoadComplete from starting up, so that only the messages of the three saves are
    // compared.
    m_messages.clear();
    for (std::int32_t count : {1, 2, 3})
    {
        // Changing the element marks the record dirty again; without that, an unforced save would
        // be skipped.
        first.GetSaveData()->SetOrAddSaveElement("Count", count);
        ASSERT_TRUE(first.SaveGame(false));
    }
    // Slot 1, slot 0, slot 1: the index names slot 1, which holds 3; slot 0 holds 2.
    EXPECT_EQ(m_messages, (std::vector<std::string>{"PreSave", "SaveComplete", "PreSave", "SaveComplete", "PreSave",
                                                    "SaveComplete"}));
    EXPECT_TRUE(m_console.Contains("Saving to file:" + SlotPath(1)));
    EXPECT_EQ(Count(StartSystem()), 3);

    // Only the slot's content is spoiled. The index still names slot 1, so the load tries it first
    // and then turns to slot 0, which holds the save before, 2.
    ASSERT_TRUE(engine::Files::WriteAllText(SlotPath(1), "not a save file at all"));
    // The start above has already logged a successful load, which would satisfy the check below.
    m_console.Clear();
    SaveGameSystem& second = StartSystem();
    EXPECT_EQ(Count(second), 2);
    EXPECT_TRUE(m_console.Contains("Deserialization of file " + SlotPath(1) + " failed, trying with " + SlotPath(0)));
    EXPECT_TRUE(m_console.Contains("Loaded ok."));
    // A record recovered from the other slot counts as clean, like one read from the slot the
    // index names.
    EXPECT_FALSE(second.GetSaveData()->IsDirty());
}

TEST_F(SaveGameSystemTest, ARecordReadFromAFileIsCleanUntilAnElementChanges)
{
    SaveGameSystem& first = StartSystem();
    first.GetSaveData()->AddSaveElement("Count", 7);
    ASSERT_TRUE(first.SaveGame(false));
    EXPECT_FALSE(first.GetSaveData()->IsDirty());

    SaveGameSystem& second = StartSystem();
    EXPECT_TRUE(m_console.Contains("Loaded ok."));
    m_messages.clear();
    // False here means there was nothing to write, not that a write failed. The skip happens
    // before PreSave is posted, so listeners hear nothing.
    EXPECT_FALSE(second.SaveGame(false));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(second.SaveGame(true)) << "a forced save writes a clean record";
    // Adds 1 to the stored 7 and marks the record dirty, so the unforced save goes through and a
    // relaunch reads 8.
    second.GetSaveData()->UtilAdjustIntElement("Count", 1);
    EXPECT_TRUE(second.SaveGame(false));
    EXPECT_EQ(Count(StartSystem()), 8);
}

// The upgrade raises only the version number, from 20 to 27. Elements, first played date and the
// file's own app version string are carried over; "0.9" is the default of StoredSaveRecord.
TEST_F(SaveGameSystemTest, AnOlderVersionLoadsAsTheCurrentOneWithItsElementsUnchanged)
{
    shell_test::StoredSaveRecord<SaveElement> old;
    old.m_saveGameVersion = 20;
    old.m_saveContents = {{"VideoSettings/Quality", std::string("low")}, {"Count", 5}, {"Ratio", 0.25f}};
    ASSERT_TRUE(shell_test::WriteSlot(0, old));

    SaveGameSystem& system = StartSystem();
    const SaveGameData& data = *system.GetSaveData();
    EXPECT_EQ(data.GetSaveGameVersion(), 27);
    EXPECT_EQ(data.GetSaveContents(), old.m_saveContents);
    EXPECT_EQ(data.GetAppVersionString(), "0.9");
    EXPECT_EQ(data.GetFirstPlayedDate(), old.m_dateFirstPlayed);
    EXPECT_TRUE(m_console.Contains("Upgrading version 20 to 27"));
}

TEST_F(SaveGameSystemTest, ASlotWithAnElementOfAnotherTypeIsRefusedAsDamaged)
{
    // The stream has the right type name and layout, but its one value is a double, which the
    // system's element type does not accept. The whole slot is refused, not just that element, and
    // with no other slot to try the load ends in a new record.
    shell_test::StoredSaveRecord<std::variant<std::monostate, double>> foreign;
    foreign.m_saveContents = {{"Ratio", 0.5}};
    ASSERT_TRUE(shell_test::WriteSlot(0, foreign));

    SaveGameSystem& system = StartSystem();
    EXPECT_TRUE(m_console.Contains("Created new save data."));
    EXPECT_TRUE(system.GetSaveData()->GetSaveContents().empty());
}

TEST_F(SaveGameSystemTest, AFailedWriteKeepsTheIndexAndTheDirtyFlagAndAnswersFalse)
{
    SaveGameSystem& system = StartSystem();
    system.GetSaveData()->AddSaveElement("Count", 1);
    ASSERT_TRUE(system.SaveGame(false));
    // Slot 1 now holds 1 and the record in memory holds 2, unsaved.
    system.GetSaveData()->SetSaveElement("Count", 2);
    // The next save goes to slot 0; a folder in its place makes the write fail.
    ASSERT_TRUE(engine::Files::CreateDirectories(SlotPath(0) + "/blocked"));
    // Cleared so that only the failing save is judged; the first save has logged and posted its
    // own success.
    m_messages.clear();
    m_console.Clear();

    EXPECT_FALSE(system.SaveGame(false));
    EXPECT_TRUE(system.GetSaveData()->IsDirty());
    EXPECT_FALSE(m_console.Contains("Saved ok."));
    // PreSave is posted before the write and SaveComplete only after it succeeds, so a PreSave
    // listener cannot count on a SaveComplete.
    EXPECT_EQ(m_messages, std::vector<std::string>{"PreSave"});
    ASSERT_TRUE(engine::Files::DeleteRecursive(SlotPath(0)));
    EXPECT_EQ(Count(StartSystem()), 1) << "the index still names the last good slot";
    // The record stayed dirty after the failure, so an unforced save is enough. It writes 2 to
    // slot 0 and moves the index there, which is why the next start reads 2.
    EXPECT_TRUE(system.SaveGame(false)) << "the next save retries the same slot";
    EXPECT_EQ(Count(StartSystem()), 2);
}

TEST_F(SaveGameSystemTest, BannedReadsLoadNothingAndBannedWritesSaveNothing)
{
    auto& gate = engine::GameObject::Create("Storage").AddComponent<DeviceStorageManager>();
    gate.Init(nullptr);
    const EStorageOperationType both[] = {EStorageOperationType::Read, EStorageOperationType::Write};
    // The ban has to be in place before the system starts, because Init is what reads. The same
    // name and operations lift it again below.
    gate.BanOps("test", both);

    SaveGameSystem& system = StartSystem();
    // A banned read leaves the system uninitialised with no record and no LoadComplete, unlike a
    // first run, which gets a new record. Even a forced save is then refused.
    EXPECT_FALSE(system.IsInitialised());
    EXPECT_EQ(system.GetSaveData(), nullptr);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(system.SaveGame(true));

    gate.UnBanOps("test", both);
    // The answer is false because no file was read, yet the call makes a new record and completes
    // the initialisation. That record is dirty, so the unforced save below writes slot 1.
    EXPECT_FALSE(system.LoadGame(false));
    EXPECT_TRUE(system.IsInitialised());
    EXPECT_TRUE(system.SaveGame(false));
    EXPECT_TRUE(engine::Files::Exists(SlotPath(1)));
}

// A new record is dirty even without elements, so the shutdown sequence writes it to slot 1
// without any SaveGame call from the test.
TEST_F(SaveGameSystemTest, PreShutdownSavesADirtyRecord)
{
    SaveGameSystem& system = StartSystem();
    system.PreShutdown();
    system.Shutdown();
    EXPECT_TRUE(engine::Files::Exists(SlotPath(1)));
    EXPECT_TRUE(m_console.Contains("PreShutdown()"));
    EXPECT_TRUE(m_console.Contains("Shutdown()"));
}
} // namespace
