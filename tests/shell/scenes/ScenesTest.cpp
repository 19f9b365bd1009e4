/*
 * Tests moving between the app's scenes and the small screens that live in them. Scenes are
 * registered by name with empty builders, so each test creates the objects it needs itself. Scene
 * changes, start-up and destruction take effect as frames are stepped, so most checks follow a
 * Step or StepSeconds call. The list of open scenes comes from the app runner's report.
 */
#include "ads/app/QuellmoorAdManager.h"
#include "engine/device/Application.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "shell/app/AppRunner.h"
#include "shell/scenes/ConsentScreens.h"
#include "shell/scenes/QuellmoorSceneManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
std::vector<std::string> OpenScenes()
{
    return AppRunner::Report().m_openScenes;
}

class ScenesTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};

    // A scene has to be registered before it can be opened. The list of opened addresses is
    // static, so entries from an earlier test are dropped here.
    ScenesTest()
    {
        for (const char* name : {"SplashScene", "TOSScene", "CoreMaster", "MetaMaster", "main"})
        {
            engine::SceneManager::RegisterScene(name, [](engine::Scene) {});
        }
        engine::Application::ClearOpenedUrls();
    }

    // The switcher on a kept root object, made inside the first scene.
    QuellmoorSceneManager& Switcher(const char* i_scene)
    {
        // The scene is opened first so that the object is created inside it. DontDestroyOnLoad
        // then keeps the object through later scene changes; without it the switcher would go away
        // with the scene it leaves.
        m_runner.OpenScene(i_scene);
        engine::GameObject& root = engine::GameObject::Create("GlobalManager");
        engine::DontDestroyOnLoad(root);
        return root.AddComponent<QuellmoorSceneManager>();
    }
};

TEST_F(ScenesTest, SceneNamesCoverTheFiveIdsAndNothingElse)
{
    EXPECT_EQ(SceneNames::GetSceneNameFromSceneID(EScene::SplashScene), "SplashScene");
    EXPECT_EQ(SceneNames::GetSceneNameFromSceneID(EScene::TOSScene), "TOSScene");
    EXPECT_EQ(SceneNames::GetSceneNameFromSceneID(EScene::CoreMasterScene), "CoreMaster");
    EXPECT_EQ(SceneNames::GetSceneNameFromSceneID(EScene::MetaMasterScene), "MetaMaster");
    EXPECT_EQ(SceneNames::GetSceneNameFromSceneID(EScene::DevToolsScene), "DevTools");
    // 5 matches none of the ids. The lookup answers with an empty optional, and the loaded check
    // answers false instead of failing.
    EXPECT_EQ(SceneNames::GetSceneNameFromSceneID(static_cast<EScene>(5)), std::nullopt);
    EXPECT_FALSE(QuellmoorSceneManager::IsEngineSceneLoaded(static_cast<EScene>(5)));
}

TEST_F(ScenesTest, GoingToTheMainSceneLeavesCoreThenMetaAndKeepsTheRootObject)
{
    QuellmoorSceneManager& switcher = Switcher("SplashScene");
    EXPECT_EQ(switcher.GetCurrentInGameLocation(), EInGameLocation::SplashScene);
    switcher.GoToInGameLocation(EInGameLocation::MainScene);
    // The location changes as soon as it is asked for, while the scenes themselves are checked
    // only after a frame.
    EXPECT_EQ(switcher.GetCurrentInGameLocation(), EInGameLocation::MainScene);
    Step();
    // Both scenes are open together, core first, and the splash scene is gone.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"CoreMaster", "MetaMaster"}));
    EXPECT_EQ(QuellmoorSceneManager::Get(), &switcher);
    EXPECT_TRUE(QuellmoorSceneManager::IsEngineSceneLoaded(EScene::MetaMasterScene));
}

TEST_F(ScenesTest, OtherLocationsAreIgnoredAndOnlyMetaMasterCountsAsMain)
{
    QuellmoorSceneManager& switcher = Switcher("MetaMaster");
    // MetaMaster alone is enough to count as the main location, even with CoreMaster not open.
    EXPECT_EQ(switcher.CalcCurrentInGameLocation(), EInGameLocation::MainScene);
    switcher.GoToInGameLocation(EInGameLocation::SplashScene);
    switcher.GoToInGameLocation(EInGameLocation::Invalid);
    Step();
    // Neither request had any effect, even after a frame. The TOS scene below is a location the
    // switcher does go to, and it replaces the open scene.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"MetaMaster"}));
    switcher.GoToInGameLocation(EInGameLocation::TOSScene);
    Step();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"TOSScene"}));
    EXPECT_EQ(switcher.GetCurrentInGameLocation(), EInGameLocation::TOSScene);
}

TEST_F(ScenesTest, ThePolicyButtonOpensOnlyANonBlankAddress)
{
    auto& popup = engine::GameObject::Create("Popup").AddComponent<TOSConsentPopup>();
    // Two spaces make a string that is not empty, so the button has to look for visible characters
    // and not just at the length.
    popup.PrivacyUrl = "  ";
    popup.OnViewPolicyBtnPressed();
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    popup.PrivacyUrl = "https://policy.example/";
    popup.OnViewPolicyBtnPressed();
    EXPECT_EQ(engine::Application::OpenedUrls(), (std::vector<std::string>{"https://policy.example/"}));
}

TEST_F(ScenesTest, ASecondMetaManagerWarnsAndDestroysItself)
{
    auto& first = engine::GameObject::Create("Meta").AddComponent<MetaMasterSceneManager>();
    // An ObjectRef compares equal to null once its object is destroyed, which a plain pointer
    // would not do.
    const engine::ObjectRef<MetaMasterSceneManager> second =
        &engine::GameObject::Create("Meta2").AddComponent<MetaMasterSceneManager>();
    // The frame is needed for the managers to start and for the second one's destruction to take
    // effect.
    Step();
    EXPECT_EQ(MetaMasterSceneManager::Get(), &first);
    EXPECT_TRUE(first.IsInitialised());
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(m_console.Contains("Multiple MetaMasterSceneManager instances?"));
}

TEST_F(ScenesTest, TheOlderConsentScreenStoresItsPreferenceAndLoadsMainAfterASecond)
{
    m_runner.OpenScene("SplashScene");
    engine::GameObject& object = engine::GameObject::Create("GPDR");
    auto& screen = object.AddComponent<GPDRManager>();
    // Set before the first frame, because the screen works on the panel as time passes.
    screen.FadePanel = &engine::GameObject::Create("Fade");
    // 1.2 seconds leaves a margin over the one-second fade, after which the panel is switched off.
    m_runner.StepSeconds(1.2f);
    EXPECT_FALSE(screen.FadePanel->activeSelf());
    // Accepting stores the preference and shows the panel again at once; the main scene follows
    // only after another second has been stepped.
    screen.AcceptPressed();
    EXPECT_EQ(engine::Prefs::GetInt("GDPR"), 1);
    EXPECT_TRUE(engine::ObjectRef<engine::GameObject>(screen.FadePanel)->activeSelf());
    m_runner.StepSeconds(1.2f);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"main"}));
}
} // namespace
