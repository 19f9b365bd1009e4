/*
 * Checks how scenes are opened, listed, found, made active and unloaded by name. SetUp registers
 * three scenes, each of which creates one root object when it loads, so a test can tell from the
 * objects which scenes are really there. Load requests are queued and carried out by the next
 * step, so the tests look at the scene list both before and after it.
 */
#include "engine/object/SceneManager.h"

#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class SceneManagerTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        for (const char* name : {"Splash", "Core", "Meta"})
        {
            // The loader runs later than this loop, so it captures the name pointer by value; the
            // pointer stays valid because it refers to a string literal. The order of registration
            // matters too: Meta comes third, and a test expects its build index to be 2.
            engine::SceneManager::RegisterScene(name, [name](engine::Scene)
                                                { engine::GameObject::Create(std::string(name) + " root"); });
        }
    }

    static std::vector<std::string> OpenScenes()
    {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        {
            names.push_back(engine::SceneManager::GetSceneAt(i).name());
        }
        return names;
    }
};

TEST_F(SceneManagerTest, SingleThenAdditiveInOneFrameLeavesBothInRequestOrder)
{
    m_runner.OpenScene("Splash");

    engine::SceneManager::LoadScene("Core", engine::LoadSceneMode::Single);
    engine::SceneManager::LoadScene("Meta", engine::LoadSceneMode::Additive);
    // Requested scenes are listed at once but not yet loaded, and Splash stays open until the
    // step, when the single load replaces it.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Splash", "Core", "Meta"}));
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Core").isLoaded());
    Step();

    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Core", "Meta"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Core");
    EXPECT_EQ(engine::GameObject::Find("Splash root"), nullptr);
    ASSERT_NE(engine::GameObject::Find("Meta root"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Meta root")->scene().name(), "Meta");
}

TEST_F(SceneManagerTest, FindsScenesByNameAndPathAndSwitchesTheActiveOne)
{
    m_runner.OpenScene("Core");
    m_runner.OpenScene("Meta", engine::LoadSceneMode::Additive);

    const engine::Scene meta = engine::SceneManager::GetSceneByPath("Scenes/Meta");
    EXPECT_EQ(meta, engine::SceneManager::GetSceneByName("Meta"));
    EXPECT_EQ(meta.buildIndex(), 2);
    EXPECT_EQ(meta.rootCount(), 1);
    EXPECT_TRUE(engine::SceneManager::SetActiveScene(meta));

    // Core was opened first, so the new object lands in Meta only because Meta was made the active
    // scene.
    EXPECT_EQ(engine::GameObject::Create("new").scene(), meta);
}

TEST_F(SceneManagerTest, RefusesUnknownScenesAndUnloadingTheLastOne)
{
    test::ConsoleCapture console(true);
    m_runner.OpenScene("Core");

    EXPECT_FALSE(engine::SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(engine::SceneManager::LoadSceneAsync("Nowhere").IsValid());
    const engine::AsyncOperation unload = engine::SceneManager::UnloadSceneAsync("Core");
    EXPECT_FALSE(unload.IsValid());
    // An invalid operation reads as done, so a loop waiting on isDone ends even when the unload
    // was refused.
    EXPECT_TRUE(unload.isDone());
    Step();

    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Core"}));
    // Three requests are refused but two errors are expected in total, so a refusal cannot be
    // assumed to log exactly one error.
    EXPECT_EQ(console.Count(engine::ELogType::Error), 2u);
}

} // namespace
