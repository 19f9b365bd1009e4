/*
 * Exercises the sprite registry through providers that sit on game objects of their own. A test
 * initialises the fixture's registry, places its providers and steps the engine, so that their
 * Start can register them; lookups and group states are checked after that. A lookup names a group
 * and a sprite id, and the tests read the group's state and provider list to see registration and
 * removal take effect.
 */
#include "shell/sprites/SpriteProviderManager.h"

#include "engine/object/GameObject.h"
#include "shell/sprites/SpriteProvider_BehaviourSpriteList.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quellmoor::Toolbox::SpriteProviderUtils;
using Provider = SpriteProvider_BehaviourSpriteList;

class SpriteRegistryTest : public test::EngineFixture
{
protected:
    // A provider on its own object; it registers itself from its Start.
    Provider& Place(const std::string& i_id, std::vector<Provider::IDAndSprite> i_sprites,
                    ESpriteProviderGroup i_eGroup = ESpriteProviderGroup::Rewards)
    {
        // The provider is configured after it is added, which works because Start runs in a later
        // step: id, group and sprites are in place by the time it registers.
        auto& provider = engine::GameObject::Create(i_id).AddComponent<Provider>();
        provider.SetID(i_id);
        provider.SetGroup(i_eGroup);
        provider.SetSpriteList(std::move(i_sprites));
        return provider;
    }

    // Dereferences without a check, so it suits only a group the registry holds; an out-of-range
    // group gives null.
    SpriteProviderMulti& Rewards() { return *m_registry.GetSpriteProvider(ESpriteProviderGroup::Rewards); }

    engine::SpriteRef m_coin = engine::MakeSprite("coin");
    engine::SpriteRef m_gem = engine::MakeSprite("gem");
    engine::SpriteRef m_otherCoin = engine::MakeSprite("other coin");
    test::ConsoleCapture m_console{true};
    // Declared last, so it is destroyed before the capture, the sprites and the base fixture's
    // engine.
    SpriteProviderManager m_registry;
};

TEST_F(SpriteRegistryTest, LooksUpInRegistrationOrderIgnoringCaseAndRemovesByExactId)
{
    m_registry.Init();
    Provider& first = Place("Shop", {{"Coin", m_coin}, {"GEM", m_gem}});
    Provider& second = Place("Bonus", {{"coin", m_otherCoin}});
    Provider& empty = Place("Empty", {});
    Step();

    // "cOiN" matches an entry in both Shop and Bonus, so this shows which of the two wins.
    EXPECT_EQ(m_registry.GetSprite(ESpriteProviderGroup::Rewards, "cOiN"), m_coin) << "the first registered answers";
    EXPECT_EQ(m_registry.GetSprite(ESpriteProviderGroup::Rewards, "gem"), m_gem);
    EXPECT_EQ(m_registry.GetSprite(ESpriteProviderGroup::Rewards, "ruby"), nullptr);
    EXPECT_EQ(m_registry.GetSprite(ESpriteProviderGroup::Rewards, ""), nullptr);
    EXPECT_EQ(Rewards().GetState(), ESpriteProviderState::Loaded);
    EXPECT_EQ(empty.GetState(), ESpriteProviderState::NotLoaded) << "an empty provider never loads";
    // The empty provider is counted too, and it does not keep the group from being Loaded.
    ASSERT_EQ(Rewards().Providers().size(), 3u);

    m_registry.UnregisterProvider(ESpriteProviderGroup::Rewards, "shop");
    EXPECT_EQ(Rewards().Providers().size(), 3u) << "ids are compared exactly";
    m_registry.UnregisterProvider(ESpriteProviderGroup::Rewards, "Shop");
    EXPECT_EQ(first.GetState(), ESpriteProviderState::NotLoaded) << "removal by id unloads";
    // With Shop gone, the same id falls through to Bonus.
    EXPECT_EQ(m_registry.GetSprite(ESpriteProviderGroup::Rewards, "coin"), m_otherCoin);

    m_registry.UnregisterProvider(ESpriteProviderGroup::Rewards, "Bonus");
    m_registry.UnregisterProvider(ESpriteProviderGroup::Rewards, "Empty");
    EXPECT_TRUE(Rewards().Providers().empty());
    EXPECT_EQ(Rewards().GetState(), ESpriteProviderState::NotLoaded) << "an emptied group is not loaded";
    EXPECT_EQ(second.GetState(), ESpriteProviderState::NotLoaded);
}

TEST_F(SpriteRegistryTest, AProviderLeftAtTheDefaultGroupIsRefused)
{
    m_registry.Init();
    Provider& provider = Place("Unset", {{"coin", m_coin}}, ESpriteProviderGroup::Count);
    Step();

    EXPECT_EQ(provider.GetState(), ESpriteProviderState::NotLoaded);
    EXPECT_TRUE(Rewards().Providers().empty());
    // Count and -1 lie just past either end of the groups, and both give null.
    EXPECT_EQ(m_registry.GetSprite(ESpriteProviderGroup::Count, "coin"), nullptr);
    EXPECT_EQ(m_registry.GetSpriteProvider(static_cast<ESpriteProviderGroup>(-1)), nullptr);
}

TEST_F(SpriteRegistryTest, AProviderWaitsForTheRegistryAndLeavesItWhenDestroyed)
{
    Provider& provider = Place("Shop", {{"coin", m_coin}});
    // Several frames pass without a registry, so the provider has to keep waiting; after Init a
    // single step registers it.
    StepFrames(3);
    EXPECT_EQ(SpriteProviderManager::Instance(), nullptr);
    EXPECT_EQ(provider.GetState(), ESpriteProviderState::NotLoaded);

    m_registry.Init();
    EXPECT_EQ(SpriteProviderManager::Instance(), &m_registry);
    Step();
    EXPECT_EQ(m_registry.GetSprite(ESpriteProviderGroup::Rewards, "coin"), m_coin);

    engine::Destroy(provider.gameObject());
    Step();
    EXPECT_TRUE(Rewards().Providers().empty());
    EXPECT_EQ(Rewards().GetState(), ESpriteProviderState::NotLoaded);
}

TEST_F(SpriteRegistryTest, ASecondRegistryTakesOver)
{
    m_registry.Init();
    SpriteProviderManager second;
    // The latest Init takes the static instance while the earlier registry is still alive.
    second.Init();
    EXPECT_EQ(SpriteProviderManager::Instance(), &second);
}
} // namespace
