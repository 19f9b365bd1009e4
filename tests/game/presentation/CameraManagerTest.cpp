/*
 * Checks that the camera fits the unlocked tiles and when it is allowed to move. A new tile does
 * not move it at once: the view waits for the level-up popup's close event and then glides,
 * whereas the start and a prestige set it directly. The last test covers the tablet check from
 * screen size and density.
 */
#include "game/presentation/CameraManager.h"

#include "../core/CoreWorld.h"
#include "engine/device/Screen.h"
#include "game/popups/LevelUpPopupController.h"
#include "game/presentation/DeviceType.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{
class CameraManagerTest : public ::testing::Test
{
protected:
    float Size() const { return m_world.Camera().orthographicSize(); }
    engine::Vector3 Position() const { return m_world.Camera().transform().position(); }

    test::TempDataFolder m_folder;
    test::CoreWorld m_world;
};
} // namespace

TEST_F(CameraManagerTest, TheDefaultTilesAreFittedAtOnce)
{
    EXPECT_FLOAT_EQ(Size(), 4.0f);
    EXPECT_EQ(Position(), (engine::Vector3{2.0f, -2.5f, -10.0f}));

    // The offset is added to the height when the camera is set up again: -2.5 plus 1.5 gives -1.0.
    CameraManager::Instance()->CameraOffset = 1.5f;
    CameraManager::Instance()->InitCamera();
    EXPECT_EQ(Position(), (engine::Vector3{2.0f, -1.0f, -10.0f}));
}

TEST_F(CameraManagerTest, AnUnlockGlidesOnceThePopupHasClosed)
{
    m_world.Tiles().CreateTile(5, 2);
    m_world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Size(), 4.0f);
    EXPECT_TRUE(CameraManager::Instance()->IsCameraUpdateBlocked());

    LevelUpPopupController::OnLevelUpPopupClose.Raise();
    m_world.Step(0.125f);
    EXPECT_NEAR(Size(), 4.25f, 1e-4f);
    m_world.Step(0.125f);
    EXPECT_NEAR(Size(), 4.5f, 1e-4f);
    // The size grew by 0.25 in each 0.125 seconds, so the whole unit from 4 to 5 takes 0.5
    // seconds. This step brings the total to 0.55, just past the end.
    m_world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Size(), 5.0f);
    EXPECT_EQ(Position(), (engine::Vector3{2.0f, -3.5f, -10.0f}));
}

TEST_F(CameraManagerTest, ThePopupCloseUnlocksATileBeforeTheCameraIsReleased)
{
    m_world.Profile().SetTileLevel(2);
    LevelUpPopupController::OnLevelUpPopupClose.Raise();
    // Which of the three cells opens is left free, so they are counted together.
    const int unlocked = static_cast<int>(
        std::ranges::count_if(std::vector<int>{21, 22, 23}, [&](int i_cell)
                              { return m_world.Tiles().Data().grid[static_cast<std::size_t>(i_cell)] != 0; }));
    EXPECT_EQ(unlocked, 1);
    EXPECT_FALSE(CameraManager::Instance()->IsCameraUpdateBlocked());
    m_world.StepSeconds(1.0f);
    // The view moved down from -2.5, so the new tile was already there when the camera was
    // released.
    EXPECT_EQ(Position(), (engine::Vector3{2.0f, -3.0f, -10.0f}));
}

TEST_F(CameraManagerTest, APrestigeJumpsBackToTheDefaultTiles)
{
    m_world.Tiles().CreateTile(5, 2);
    LevelUpPopupController::OnLevelUpPopupClose.Raise();
    m_world.StepSeconds(1.0f);
    ASSERT_FLOAT_EQ(Size(), 5.0f);

    bool ended = false;
    engine::Subscription prestige = PlayerProfile::OnPrestigeEnded.Subscribe([&] { ended = true; });
    m_world.Profile().PrestigePlayer();
    ASSERT_TRUE(m_world.Runner().StepUntil([&] { return ended; }, 10));
    EXPECT_FLOAT_EQ(Size(), 4.0f);
    EXPECT_EQ(Position(), (engine::Vector3{2.0f, -2.5f, -10.0f}));
    // A second more shows that no glide is left over to pull the size away again.
    m_world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Size(), 4.0f);
}

TEST(DeviceType, IsTabletAboveSixAndAHalfInches)
{
    struct Case
    {
        int m_iWidth;
        int m_iHeight;
        float m_fDpi;
        bool m_bTablet;
    };
    // The diagonal in pixels over the density gives about 5.0 inches for the first case and 2560 /
    // 264, about 9.7, for the second. A density of zero gives no usable size and must count as no
    // tablet.
    for (const Case& c :
         {Case{1080, 1920, 440.0f, false}, Case{1536, 2048, 264.0f, true}, Case{1536, 2048, 0.0f, false}})
    {
        engine::Screen::SetSize(c.m_iWidth, c.m_iHeight);
        engine::Screen::SetDpi(c.m_fDpi);
        EXPECT_EQ(DeviceType::IsTablet(), c.m_bTablet) << c.m_iWidth << "x" << c.m_iHeight << "@" << c.m_fDpi;
    }
    // The screen values are static and would otherwise carry over into later tests.
    engine::Screen::ResetToDefaults();
}
