/*
 * Exchanges save slots with a .NET program in both directions. In one, the system saves a slot,
 * the test unscrambles it into a plain file and the peer prints what it reads. In the other, the
 * peer writes the plain file, the test scrambles it into slot 0 and the system loads it. Both
 * directions share the same scrambler key and the same plain file path in the temporary folder.
 */
#include "SaveSlotFiles.h"
#include "core/storage/HashObfuscator.h"
#include "core/storage/ScramblingKeys.h"
#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "shell/save/SaveGameSystem.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MonoPeer.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

// The app save slots against a real .NET runtime, over the record of fixtures/save/peer/SaveGamePeer.cs.
// The peer sees the plain stream: the test removes or adds the scrambling itself.
namespace
{
using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using Brisko::Toolbox::Serialization::HashObfuscator;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using Quellmoor::Features::SaveSystem::SaveElement;
using Quellmoor::Features::SaveSystem::SaveGameSystem;

class SaveGameFileMono : public test::MonoPeerTest<SaveGameFileMono>
{
public:
    // Public because the base template receives this class as its parameter and could not reach
    // protected members of it.
    static constexpr const char* kPeerName = "save-peer";
    static constexpr const char* kPeerSource = SKILLET_TEST_FIXTURES "/save/peer/SaveGamePeer.cs";

protected:
    ~SaveGameFileMono() override
    {
        InstantMessageSystem::ClearAllListeners();
        engine::Application::ResetToDefaults();
    }

    // Runs the peer with the verb and path joined by a space and returns the first line of its
    // output. If there is no newline, find gives npos and the whole output comes back. A non-zero
    // exit status is recorded as a failure here, but the test goes on.
    static std::string Run(const std::string& i_verb, const std::string& i_path)
    {
        const test::CommandResult run = Peer(i_verb + " " + i_path);
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    // Init loads at once, so slot files and the application version have to be in place before
    // this call.
    SaveGameSystem& StartSystem()
    {
        auto& system = engine::GameObject::Create("Global").AddComponent<SaveGameSystem>();
        system.Init();
        return system;
    }

    std::string PlainPath() const { return m_folder / "plain.bin"; }

    // Built first and destroyed last of these members. The destructor body runs before any of them
    // goes, so listeners are cleared while the runner still exists.
    engine::backend::HeadlessRunner m_runner;
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    HashObfuscator m_scrambler{ScramblingKeys::AppSaveMasterKey()};
};

TEST_F(SaveGameFileMono, RuntimeReadsTheSlotWeWrite)
{
    engine::Application::SetVersion("1.4.0");
    SaveGameSystem& system = StartSystem();
    // The elements are added in the order Quality, Count, Ratio, but the expected dump lists them
    // sorted by key. The negative count checks that the sign survives.
    system.GetSaveData()->AddSaveElement<std::string>("VideoSettings/Quality", "high");
    system.GetSaveData()->AddSaveElement<std::int32_t>("Count", -3);
    system.GetSaveData()->AddSaveElement<float>("Ratio", 0.5f);
    ASSERT_TRUE(system.SaveGame(false));

    // The first save of a new record goes to slot 1, not slot 0.
    auto bytes = engine::Files::ReadAllBytes(shell_test::SlotPath(1));
    ASSERT_TRUE(bytes);
    auto plain = m_scrambler.DecryptBytes(*bytes);
    ASSERT_TRUE(plain);
    // The dump shows dates as .NET ticks of 100 ns since year 1: the Unix epoch is
    // 621355968000000000, and 1735689600 seconds more give 638712864000000000.
    ASSERT_TRUE(engine::Files::WriteAllBytes(PlainPath(), *plain));
    // 2025-01-01 00:00:00 UTC, the headless clock.
    EXPECT_EQ(Run("dump", PlainPath()), "save 27 1.4.0 638712864000000000/Utc 638712864000000000/Utc "
                                        "Count=Int32:-3,Ratio=float:0.5,VideoSettings/Quality=String:high");
}

TEST_F(SaveGameFileMono, WeReadTheSlotTheRuntimeWrites)
{
    // The returned line is not needed; Run already checks the exit status, and the read below
    // stops the test if no file was written.
    Run("write", PlainPath());
    auto plain = engine::Files::ReadAllBytes(PlainPath());
    ASSERT_TRUE(plain);
    auto scrambled = m_scrambler.EncryptBytes(*plain);
    ASSERT_TRUE(scrambled);
    ASSERT_TRUE(engine::Files::CreateDirectories(SaveGameSystem::SaveFolderPath()));
    ASSERT_TRUE(engine::Files::WriteAllBytes(shell_test::SlotPath(0), *scrambled));

    SaveGameSystem& system = StartSystem();
    ASSERT_TRUE(m_console.Contains("Loaded ok.")) << m_console.Lines(engine::ELogType::Error).size();
    const auto& data = *system.GetSaveData();
    EXPECT_EQ(data.GetSaveGameVersion(), 27);
    EXPECT_EQ(data.GetAppVersionString(), "0.8.1");
    EXPECT_EQ(data.GetFirstPlayedDate(),
              *engine::DateTime::FromComponents(2023, 5, 6, 7, 8, 9, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(data.GetLastPlayedDate(),
              *engine::DateTime::FromComponents(2024, 1, 2, 3, 4, 5, 0, engine::DateTimeKind::Utc));
    // "Gone" is an element the runtime stored as null: it has to keep its key and load as
    // monostate, not be dropped.
    const std::map<std::string, SaveElement> expected = {
        {"Count", 41}, {"Gone", std::monostate{}}, {"Ratio", 0.75f}, {"VideoSettings/Quality", std::string("medium")}};
    EXPECT_EQ(data.GetSaveContents(), expected);
}
} // namespace
