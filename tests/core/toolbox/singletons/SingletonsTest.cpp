/*
 * Pins down how the singleton bases find, create and forget their instance. The awake and enable
 * kinds only report a component that has announced itself, the on-demand and self-adding kinds
 * create one when asked, and the asset kind reads from the settings assets and keeps what it
 * found. The small types below give the bases something concrete to manage. Instances and flags
 * are static, so the tests reset those that could leak from one test into another.
 */
#include "core/toolbox/singletons/SingletonAsset.h"
#include "core/toolbox/singletons/SingletonAwakeBehaviour.h"
#include "core/toolbox/singletons/SingletonBehaviour.h"
#include "core/toolbox/singletons/SingletonEnableBehaviour.h"
#include "core/toolbox/singletons/SingletonSelfAddingBehaviour.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Brisko::Toolbox::Singletons;

namespace
{
class AwakeOne : public SingletonAwakeBehaviour<AwakeOne>
{
    ENGINE_COMPONENT(AwakeOne, "test.AwakeOne")
};

class EnableOne : public SingletonEnableBehaviour<EnableOne>
{
    ENGINE_COMPONENT(EnableOne, "test.EnableOne")
};

class OnDemand : public SingletonBehaviour<OnDemand>
{
    ENGINE_COMPONENT(OnDemand, "test.OnDemand")
};

class SelfAdding : public SingletonSelfAddingBehaviour<SelfAdding>
{
    ENGINE_COMPONENT(SelfAdding, "test.SelfAdding")
};

// StaticTypeName returns the same name that the asset is stored under and that the error text
// shows.
struct GameSettings : SingletonAsset<GameSettings>
{
    static constexpr std::string_view StaticTypeName() { return "GameSettings"; }
    int m_value = 0;
};

using SingletonsTest = test::EngineFixture;
} // namespace

TEST_F(SingletonsTest, AwakeInstanceIsTheLatestAndReadsNullOnceDestroyed)
{
    AwakeOne& first = engine::GameObject::Create("a").AddComponent<AwakeOne>();
    EXPECT_EQ(AwakeOne::Instance().Get(), &first);
    AwakeOne& second = engine::GameObject::Create("b").AddComponent<AwakeOne>();
    EXPECT_EQ(AwakeOne::Instance().Get(), &second);

    engine::Destroy(second.gameObject());
    Step();
    // The first component is still alive, but Instance does not fall back to it.
    EXPECT_EQ(AwakeOne::Instance(), nullptr);
}

TEST_F(SingletonsTest, DisablingAnyEnableSingletonClearsInstance)
{
    EnableOne& first = engine::GameObject::Create("a").AddComponent<EnableOne>();
    EnableOne& second = engine::GameObject::Create("b").AddComponent<EnableOne>();
    EXPECT_EQ(EnableOne::Instance().Get(), &second);
    // The first one is not the current instance, yet disabling it still clears Instance, although
    // the second stays enabled.
    first.SetEnabled(false);
    EXPECT_EQ(EnableOne::Instance(), nullptr);
}

TEST_F(SingletonsTest, OnDemandCreatesRootReusesItAndRefusesAfterQuit)
{
    test::ConsoleCapture console(true);
    // The quit flag is static and outlives an engine, so it is cleared here and again at the end,
    // after this test has set it.
    OnDemand::ResetApplicationQuitFlag();

    OnDemand* instance = OnDemand::Instance();
    ASSERT_NE(instance, nullptr);
    engine::GameObject* root = engine::GameObject::Find("__SingletonRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&instance->gameObject(), root);
    EXPECT_EQ(OnDemand::Instance(), instance);

    const engine::ObjectRef<OnDemand> first(instance);
    // Only the component is destroyed. Its root object stays, and the next Instance call adds the
    // new component to that same root.
    engine::Destroy(*instance);
    Step();
    OnDemand* again = OnDemand::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(first, nullptr); // the allocator may hand the new one the old address
    EXPECT_EQ(engine::ObjectRef<OnDemand>(again), again);
    EXPECT_EQ(&again->gameObject(), root);

    TheEngine().Quit();
    EXPECT_EQ(OnDemand::Instance(), nullptr);
    // A second refused call shows that the warning is logged per call, hence two equal lines.
    EXPECT_EQ(OnDemand::Instance(), nullptr);
    EXPECT_EQ(console.Lines(engine::ELogType::Warning),
              (std::vector<std::string>(
                  2, "[SingletonBehaviour]: Attempting to instantiate singleton after application quit. "
                     "Returning null.")));
    OnDemand::ResetApplicationQuitFlag();
}

TEST_F(SingletonsTest, SelfAddingFindsAnActiveOneOrCreatesItsObject)
{
    SelfAdding& placed = engine::GameObject::Create("placed").AddComponent<SelfAdding>();
    EXPECT_EQ(SelfAdding::Instance(), &placed);

    engine::Destroy(placed.gameObject());
    Step();
    SelfAdding* created = SelfAdding::Instance();
    ASSERT_NE(created, nullptr);
    // The created object is named after the type, without the "test." prefix of the component
    // name.
    EXPECT_EQ(created->gameObject().name(), "SelfAdding");
}

TEST(SingletonAsset, LogsEveryFailedReadThenKeepsTheLoadedAsset)
{
    test::ConsoleCapture console(true);
    // Both places must be emptied: the stored assets and the instance already cached by an earlier
    // read.
    engine::Resources::ClearSettingsAssets();
    GameSettings::ForgetInstance();
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    EXPECT_EQ(console.Lines(engine::ELogType::Error),
              (std::vector<std::string>(
                  2, "[SingletonAsset]: Could not find the GameSettings within the Resources folder!")));

    auto settings = std::make_shared<GameSettings>();
    settings->m_value = 4;
    engine::Resources::SetSettingsAsset<GameSettings>("GameSettings", settings);
    // The two failed reads were not remembered, so an asset set later is still found.
    EXPECT_EQ(GameSettings::Instance(), settings);
    engine::Resources::ClearSettingsAssets();
    // The cached pointer, not the resources table, answers now.
    EXPECT_EQ(GameSettings::Instance(), settings);
}
