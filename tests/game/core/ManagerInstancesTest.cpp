/*
 * Checks which object each manager's static Instance() answers when there is more than one. Inside
 * one world the newest component takes over, and its destruction leaves null. Between worlds the
 * outcome differs: a second world has its own managers, and the first world's are answered again
 * once it has ended.
 */
#include "CoreWorld.h"
#include "game/economy/DataManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/InputManager.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// The order is fixed, so equal indices in two lists stand for the same manager type.
std::vector<const engine::Component*> PublishedManagers()
{
    return {PlayerProfile::Instance(), DataManager::Instance(),   ElementManager::Instance(),
            TileManager::Instance(),   StoreManager::Instance(),  TapButton::Instance(),
            GameManager::Instance(),   CameraManager::Instance(), InputManager::Instance()};
}

// In a running core scene a second T takes over the static instance, and once it is destroyed the
// instance reads null (the first one does not come back).
template <class T>
void ExpectTheNewcomerTakesOver()
{
    SCOPED_TRACE(T::StaticTypeName());
    test::TempDataFolder folder;
    test::CoreWorld world;
    ASSERT_NE(T::Instance(), nullptr);
    T& newcomer = engine::GameObject::Create("second").AddComponent<T>();
    EXPECT_EQ(T::Instance(), &newcomer);
    engine::Destroy(newcomer.gameObject());
    // The instance is checked after a frame has passed over the destroyed object.
    world.Step();
    EXPECT_EQ(T::Instance(), nullptr);
}
} // namespace

TEST(GameManagerInstances, ASecondManagerTakesOverAndADestroyedOneReadsNull)
{
    // Each call makes its own folder and world, so the null instance left by one does not reach
    // the next.
    ExpectTheNewcomerTakesOver<PlayerProfile>();
    ExpectTheNewcomerTakesOver<DataManager>();
    ExpectTheNewcomerTakesOver<ElementManager>();
    ExpectTheNewcomerTakesOver<TileManager>();
    ExpectTheNewcomerTakesOver<StoreManager>();
    ExpectTheNewcomerTakesOver<TapButton>();
    ExpectTheNewcomerTakesOver<GameManager>();
    ExpectTheNewcomerTakesOver<CameraManager>();
    ExpectTheNewcomerTakesOver<InputManager>();
}

TEST(GameManagerInstances, TwoWorldsInOneProcessKeepTheirOwnManagers)
{
    test::TempDataFolder folder;
    test::CoreWorld first;
    const std::vector<const engine::Component*> firstManagers = PublishedManagers();
    {
        // Starts while the first world is still alive and ends with this scope, before the final
        // comparison.
        test::CoreWorld second;
        const std::vector<const engine::Component*> secondManagers = PublishedManagers();
        for (std::size_t i = 0; i < secondManagers.size(); ++i)
        {
            EXPECT_NE(secondManagers[i], nullptr) << i;
            EXPECT_NE(secondManagers[i], firstManagers[i]) << i;
        }
    }
    EXPECT_EQ(PublishedManagers(), firstManagers);
}
