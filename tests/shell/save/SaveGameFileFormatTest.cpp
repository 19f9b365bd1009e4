/*
 * Pins the slot format from both ends. A record with one string, one integer and one float is
 * serialised through a scrambler whose random source is fixed, and the bytes must equal a stored
 * golden file. The golden bytes then go into slot 0, where a newly started SaveGameSystem has to
 * load them into an equal record. Version and clock are set to known values first, since both end
 * up in the stream.
 */
#include "SaveSlotFiles.h"
#include "core/storage/BinSerializationUtils.h"
#include "core/storage/HashObfuscator.h"
#include "core/storage/ScramblingKeys.h"
#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "shell/save/SaveGameSystem.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Brisko::Toolbox::Serialization::HashObfuscator;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using Quellmoor::Features::SaveSystem::SaveGameData;
using Quellmoor::Features::SaveSystem::SaveGameSystem;

std::string GoldenPath()
{
    return std::string(SKILLET_TEST_FIXTURES) + "/save/SaveGame.golden.dat";
}

// A random source that hands out a fixed stream value, so the scrambled bytes are pinned.
HashObfuscator::RandomSource Fixed(std::uint64_t i_value)
{
    // Byte i takes bits 8 * (i % 8) and up, so the lowest byte comes first and the pattern repeats
    // every 8 bytes: 0x0123456789ABCDEF gives EF CD AB 89 67 45 23 01, then EF again. Each request
    // starts over at the low byte.
    return [i_value](std::span<std::uint8_t> o_bytes)
    {
        for (std::size_t i = 0; i < o_bytes.size(); ++i)
        {
            o_bytes[i] = static_cast<std::uint8_t>(i_value >> (8 * (i % 8)));
        }
        return true;
    };
}

class SaveGameFileFormat : public test::EngineFixture
{
protected:
    // Listeners and the application version are static state, so they are put back here or the
    // next test would inherit them.
    ~SaveGameFileFormat() override
    {
        InstantMessageSystem::ClearAllListeners();
        engine::Application::ResetToDefaults();
    }

    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
};

// A slot is the record's stream scrambled with the app save master key: pinned byte for byte, and
// read back by the system from a slot file.
TEST_F(SaveGameFileFormat, SlotMatchesTheGoldenFile)
{
    engine::Application::SetVersion("1.4.0");
    SaveGameData data;
    data.AddSaveElement<std::string>("VideoSettings/Quality", "high");
    data.AddSaveElement<std::int32_t>("Count", 12);
    data.AddSaveElement<float>("Ratio", 0.5f);
    HashObfuscator scrambler(ScramblingKeys::AppSaveMasterKey(), Fixed(0x0123456789ABCDEFull));
    bool bOk = false;
    auto bytes = BinSerializationUtils::SerialiseObjectToBytes(data, &scrambler, bOk);
    ASSERT_TRUE(bOk);
    // With the variable set, the golden file is rewritten from the bytes just made, so the
    // comparison below then matches by construction. Set it only for an intended format change.
    if (std::getenv("SKILLET_WRITE_GOLDEN") != nullptr)
    {
        ASSERT_TRUE(engine::Files::WriteAllBytes(GoldenPath(), *bytes));
    }
    auto golden = engine::Files::ReadAllBytes(GoldenPath());
    ASSERT_TRUE(golden);
    EXPECT_EQ(*bytes, *golden);

    ASSERT_TRUE(engine::Files::CreateDirectories(SaveGameSystem::SaveFolderPath()));
    // No index file is written, so the load has to find slot 0 without one.
    ASSERT_TRUE(engine::Files::WriteAllBytes(shell_test::SlotPath(0), *golden));
    auto& system = engine::GameObject::Create("Global").AddComponent<SaveGameSystem>();
    system.Init();
    ASSERT_TRUE(m_console.Contains("Loaded ok."));
    EXPECT_EQ(system.GetSaveData()->GetSaveContents(), data.GetSaveContents());
    EXPECT_EQ(system.GetSaveData()->GetFirstPlayedDate(), engine::FakeDeviceClock::DefaultStart());
    EXPECT_EQ(system.GetSaveData()->GetAppVersionString(), "1.4.0");
    for (const auto& entry : m_console.Entries())
    {
        EXPECT_EQ(entry.m_sLine.find(std::to_string(ScramblingKeys::AppSaveMasterKey())), std::string::npos)
            << "the key is never logged";
    }

    // Flipping the lowest bit gives a key that differs in a single bit. bOk is still true from the
    // serialisation, so the call itself has to turn it false.
    HashObfuscator otherKey(ScramblingKeys::AppSaveMasterKey() ^ 1);
    (void)BinSerializationUtils::DeserialiseObjectFromBytes<SaveGameData>(*golden, &otherKey, bOk);
    EXPECT_FALSE(bOk) << "another key reads as foreign";
}
} // namespace
