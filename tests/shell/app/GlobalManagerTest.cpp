/*
 * Tests the root object that brings up the app's managers, and the build labels shown to the
 * player. Adding GlobalManager to an object and stepping a frame starts it; it takes over a save
 * system that is already attached and creates a run of other managers in a fixed order, which the
 * tests read back from the log. Further tests cover a repeated Init, a second root object, the
 * save written on quitting and the session start event. BuildInfo is tested apart from the engine
 * fixture, with text files in a temporary folder.
 */
#include "shell/app/GlobalManager.h"

#include "ads/app/QuellmoorAdManager.h"
#include "ads/livetuning/QuellmoorRuleManager.h"
#include "ads/livetuning/QuellmoorStatManager.h"
#include "ads/livetuning/RuleManager.h"
#include "ads/livetuning/StatManager.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/telemetry/Analytics.h"
#include "engine/io/Resources.h"
#include "shell/app/HalvexManager.h"
#include "shell/app/SKUManager.h"
#include "shell/save/SaveGameSystem.h"
#include "shell/scenes/QuellmoorSceneManager.h"
#include "shell/sprites/SpriteProviderManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
using Quellmoor::Features::SaveSystem::SaveGameSystem;
using Quellmoor::Global::BuildInfo;
using Quellmoor::Global::GlobalManager;

class GlobalManagerTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    // The EngineFixture base is constructed before this member, so the object is created within
    // the fixture's engine.
    engine::GameObject& m_root = engine::GameObject::Create("GlobalManager");

    std::vector<std::string> CreationLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_console.Lines(engine::ELogType::Log))
        {
            if (line.find("Creating ") != std::string::npos)
            {
                // Cuts off whatever the log puts before "Creating ", so the expected lists need
                // only the message itself.
                lines.push_back(line.substr(line.find("Creating ")));
            }
        }
        return lines;
    }
};

TEST_F(GlobalManagerTest, InitCreatesTheManagersInOrderAndRegistersTheTwoSubsystems)
{
    // A manager already on the root object is used, not replaced.
    auto& attachedSave = m_root.AddComponent<SaveGameSystem>();
    // Added after the save system, so that the root object finds one in place when it starts.
    auto& root = m_root.AddComponent<GlobalManager>();
    Step();

    ASSERT_TRUE(root.IsInitialised());
    // The whole list is compared, so a missing, additional or reordered manager fails. The save
    // system and the sprite provider are absent from it although the root object has both.
    EXPECT_EQ(CreationLines(), (std::vector<std::string>{
                                   "Creating behaviour subsystem of type QuellmoorTimeManager",
                                   "Creating behaviour subsystem of type QuellmoorConnectivityManager",
                                   "Creating generic subsystem of type PopupLog",
                                   "Creating generic subsystem of type RuleLog",
                                   "Creating generic subsystem of type QuellmoorStatManager",
                                   "Creating generic subsystem of type QuellmoorRuleManager",
                                   "Creating behaviour subsystem of type HalvexManager",
                                   "Creating behaviour subsystem of type QuellmoorAdManager",
                                   "Creating behaviour subsystem of type QuellmoorAnalyticsManager",
                                   "Creating behaviour subsystem of type QuellmoorAppAttributionManager",
                                   "Creating behaviour subsystem of type QuellmoorSceneManager",
                                   "Creating behaviour subsystem of type SessionManager",
                               }));
    EXPECT_EQ(root.GetSaveGameSystem(), &attachedSave);
    // A second component here would mean that the attached save system was used but another was
    // created as well.
    EXPECT_EQ(m_root.GetComponents<SaveGameSystem>().size(), 1u);
    ASSERT_NE(root.GetSpriteProviderManager(), nullptr);
    // The order counts: the sprite provider comes first, then the save system. Only the save
    // system is also in the list of updated subsystems.
    EXPECT_EQ(root.GetActiveSubSystems(),
              (std::vector<Quellmoor::Global::IGlobalSubSystem*>{root.GetSpriteProviderManager(), &attachedSave}));
    EXPECT_EQ(root.GetUpdatedSubSystems(), (std::vector<Quellmoor::Global::IGlobalSubSystem*>{&attachedSave}));

    // The root's getter and the class's own static access must lead to the same object, or callers
    // would work on different state.
    EXPECT_EQ(root.GetAdManager(), Quellmoor::Services::Ads::QuellmoorAdManager::Get());
    EXPECT_EQ(root.GetAnalyticsManager(), Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get());
    EXPECT_EQ(root.GetSceneManager(), QuellmoorSceneManager::Get());
    EXPECT_NE(root.GetHalvexManager(), nullptr);
    EXPECT_NE(root.GetTimeManager(), nullptr);
    EXPECT_NE(root.GetConnectivityManager(), nullptr);
    EXPECT_NE(root.GetSessionManager(), nullptr);
    EXPECT_NE(root.GetAppAttributionManager(), nullptr);
    // The root hands out the derived type, so it is cast to the base before the addresses are
    // compared.
    EXPECT_EQ(&Brisko::Services::Rules::RuleManager::Get(),
              static_cast<Brisko::Services::Rules::RuleManager*>(root.GetRuleManager()));
    EXPECT_EQ(Brisko::Services::Rules::StatManager::GetInstance(),
              static_cast<Brisko::Services::Rules::StatManager*>(root.GetStatManager()));
    // These four getters still return null after a complete Init, so their callers have to check
    // the result.
    EXPECT_EQ(root.GetSafeAreaManager(), nullptr);
    EXPECT_EQ(root.GetDeviceCapabilityManager(), nullptr);
    EXPECT_EQ(root.GetVideoSettingsManager(), nullptr);
    EXPECT_EQ(root.GetDeviceConfigData(), nullptr);
    EXPECT_NE(attachedSave.GetSaveData(), nullptr) << "Init loaded the app save file";

    // The build-type subsystem is not one the root object looks for.
    EXPECT_EQ(m_root.GetComponent<Quellmoor::Global::SKUManager>(), nullptr);
    // The subsystem can be asked for the build type without being attached to the root object.
    EXPECT_EQ(Quellmoor::Global::SKUManager().GetBuildType(), Quellmoor::Global::SKUManager::EBuildType::FullGame);

    // A second Init changes nothing.
    m_console.Clear();
    // The console was cleared just before, so any creation line found now would come from this
    // second call. The subsystem count staying at two shows that nothing was registered twice.
    root.Init();
    EXPECT_TRUE(CreationLines().empty());
    EXPECT_EQ(root.GetActiveSubSystems().size(), 2u);
}

TEST_F(GlobalManagerTest, ASecondRootObjectDestroysItselfAndTheFirstStaysTheInstance)
{
    auto& first = m_root.AddComponent<GlobalManager>();
    Step();
    // An ObjectRef compares equal to null once its object is destroyed; a plain pointer would
    // dangle after the next Step.
    const engine::ObjectRef<GlobalManager> second =
        &engine::GameObject::Create("Another").AddComponent<GlobalManager>();
    Step();
    EXPECT_EQ(GlobalManager::Instance(), &first);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(first.IsInitialised());
}

TEST_F(GlobalManagerTest, QuitShutsTheSubsystemsDownSoTheAppSaveFileIsWritten)
{
    m_root.AddComponent<GlobalManager>();
    Step();
    m_runner.Quit();
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Save"));
    // The folder alone is not enough: an empty one would mean that it was made but no save was
    // written.
    EXPECT_FALSE(std::filesystem::is_empty(m_folder / "Save"));
}

// Every event the analytics manager builds, by name.
class BuiltEventNames final : public Brisko::Services::Analytics::IAnalyticEventBuildListener
{
public:
    void AnalyticEventWasBuilt(Brisko::Services::Analytics::AnalyticEvent& i_event) override
    {
        // Only the name is copied, so the recorder does not depend on how long the event lives.
        m_names.push_back(i_event.GetName());
    }
    std::vector<std::string> m_names;
};

TEST_F(GlobalManagerTest, TheSessionStartEventGoesOutThroughTheTelemetryFront)
{
    // This manager and the telemetry component are attached ahead of the root object, so both are
    // there when it starts.
    m_root.AddComponent<Quellmoor::Services::Analytics::QuellmoorAnalyticsManager>();
    m_root.AddComponent<Brisko::Services::Telemetry::Analytics>();
    auto& root = m_root.AddComponent<GlobalManager>();
    Step();
    auto names = std::make_shared<BuiltEventNames>();
    // Registered after the first Step, so events built during start-up do not appear among the
    // names.
    root.GetAnalyticsManager()->Register_AnalyticEventBuildListener("test", names);
    root.SendSessionStartAnalyticEvent(false);
    root.SendSessionStartAnalyticEvent(true);
    Step();
    // Both values of the flag build an event of the same name, so the two calls leave two equal
    // entries.
    EXPECT_EQ(names->m_names, (std::vector<std::string>{"sess_start", "sess_start"}));
}

class BuildInfoTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_folder;
    // Read when the fixture is constructed, before the test body changes the folder, so the
    // destructor can put the old one back.
    std::string m_previous = engine::Resources::Folder();
    ~BuildInfoTest() override { engine::Resources::SetFolder(m_previous); }

    void Ship(const std::string& i_name, const std::string& i_text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // InitBuildInfo reads it.
        std::ofstream(m_folder / (i_name + ".txt")) << i_text;
    }
};

TEST_F(BuildInfoTest, ReadsTheTrimmedResourcesOrKeepsTheDefaults)
{
    // The temporary data folder doubles as the resources folder here. It is still empty, so the
    // first BuildInfo finds neither text file.
    engine::Resources::SetFolder(m_folder.Path());
    BuildInfo missing;
    missing.InitBuildInfo();
    EXPECT_EQ(missing.BuildNumber(), "000");
    EXPECT_EQ(missing.ChangelistNumber(), "");
    // With no changelist number the comma and the blank after it stay in the label.
    EXPECT_EQ(missing.VersionLabel(), "V " + missing.AppVersion() + " (000, )");

    // The number is handled as text: the surrounding blanks and line end go, while the leading
    // zero of 042 stays.
    Ship(BuildInfo::kBuildNumberAssetName, "  042\r\n");
    Ship(BuildInfo::kCLNumberAssetName, "\t7781 \n");
    BuildInfo shipped;
    shipped.InitBuildInfo();
    EXPECT_EQ(shipped.BuildNumber(), "042");
    EXPECT_EQ(shipped.ChangelistNumber(), "7781");
    // The app version is taken from the object itself, so the expected text holds for any version;
    // the flags after the bracket are compared literally.
    EXPECT_EQ(shipped.GameVersion(), "V " + shipped.AppVersion() + " (042, 7781)  b:rel log:y env:dev f_env:prod");
}
} // namespace
