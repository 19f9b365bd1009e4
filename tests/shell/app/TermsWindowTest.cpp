/*
 * Plays one long scenario through the desktop runner, from the splash scene to the tutorial's
 * spawner step, with mouse events aimed at places worked out from the composer's drawn areas or
 * from board cells. Each stage builds on the one before, and waits are bounded in frames, so a
 * stage that never comes fails the test instead of hanging it. The runner lives in an inner block:
 * it is destroyed before the endpoint override is lifted and before the data folder and the X
 * server go. Screenshots are written along the way to desktop-shots.
 */
#include "engine/backend/desktop/DesktopRunner.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/board/TapButton.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/sim/TutorialPlayer.h"
#include "game/tutorial/FTUEManager.h"
#include "shell/app/AppRunner.h"
#include "shell/app/AppScenes.h"
#include "shell/app/NetworkSettings.h"
#include "shell/scenes/SceneNames.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"
#include "support/WindowMouse.h"
#include "support/XvfbServer.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

// The app's own road in a real window under a private X server: the terms screen drawn, accepted with a
// mouse click, the core scene after it.
namespace
{
using engine::backend::DesktopRunner;

// Polled from the terms screen on, when there may be no GameManager yet, so the pointer is tested
// first. An instance alone is not enough, since it can exist before it is initialised.
bool CoreStarted()
{
    return GameManager::Instance() != nullptr && GameManager::Instance()->IsInitialised();
}

TEST(TermsWindow, AFreshFolderShowsTheTermsAndAClickOnAcceptOpensTheCore)
{
    test::XvfbServer server;
    // A machine without an X server skips the test and does not fail it.
    if (!server.IsRunning())
    {
        GTEST_SKIP() << "no X server for the window test: " << server.error();
    }
    // Set before the runner is built, because SDL reads the driver name when its audio starts; the
    // dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The socket path does not exist, so nothing in the process reaches a real session bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    std::filesystem::create_directories("desktop-shots");
    // In place before Boot, so endpoints loaded during startup already come from the override and
    // not from a file or the defaults.
    NetworkEndpoints::SetOverride(NetworkEndpoints::Unreachable());
    // A new folder holds no stored consent, which is what makes the terms screen appear.
    test::TempDataFolder folder;
    test::ConsoleCapture console{true};
    {
        engine::backend::DesktopSettings settings;
        // Without vsync the frames are not held to the display's refresh rate, so the long waits
        // below run faster.
        settings.m_bVsync = false;
        DesktopRunner runner(settings);
        ASSERT_TRUE(runner.IsOpen()) << runner.error();
        AppRunner::Boot();
        ASSERT_TRUE(runner.OpenScene(SceneNames::SPLASH_SCENE));
        // The button is null until its screen is built, and it counts only when its parents are
        // active as well. The wait gives up after 2000 frames.
        ASSERT_TRUE(runner.StepUntil(
            []
            {
                const engine::GameObject* accept = AppScenes::TermsAcceptButton();
                return accept != nullptr && accept->activeInHierarchy();
            },
            2000));
        // The composer's lists describe drawn frames, so a button that has just become active
        // needs frames before it can be found there.
        runner.StepFrames(2);
        const engine::Button* accept = AppScenes::TermsAcceptButton()->GetComponent<engine::Button>();
        const auto& buttons = runner.composer().buttons();
        // Matched by component address and not by name, so another button with the same label
        // cannot be picked.
        const auto area = std::find_if(buttons.begin(), buttons.end(),
                                       [accept](const engine::backend::desktop::ButtonArea& i_area)
                                       { return i_area.m_button.Get() == accept; });
        ASSERT_NE(area, buttons.end()) << "the accept button is not drawn";
        // The button shows its label.
        const auto& items = runner.composer().items();
        EXPECT_NE(std::find_if(items.begin(), items.end(),
                               [](const engine::backend::desktop::DrawItem& i_item)
                               { return i_item.m_sName == "Accept"; }),
                  items.end());
        EXPECT_TRUE(engine::backend::desktop::WritePng(runner.TakeScreenshot(), "desktop-shots/10-terms.png"));

        // The middle of the drawn rectangle: with x 100 and width 200 the click lands at x 200. It
        // is copied out before the click, since later frames may rebuild the list that the
        // iterator points into.
        const engine::Vector2 centre{area->m_rect.m_fX + area->m_rect.m_fWidth * 0.5f,
                                     area->m_rect.m_fY + area->m_rect.m_fHeight * 0.5f};
        test::Click(runner, centre);
        ASSERT_TRUE(runner.StepUntil(CoreStarted, 600));
        // The consent must be stored in the profile by the click, not merely let the app move on.
        EXPECT_TRUE(PlayerProfile::Instance()->GDPRConsent());
        runner.StepSeconds(0.5f);
        EXPECT_TRUE(
            engine::backend::desktop::WritePng(runner.TakeScreenshot(), "desktop-shots/11-core-from-terms.png"));

        // The tutorial's first steps with the mouse: its next button, a click on each dish it points at, the
        // drag of the second onto the first, the close of the new-food popup the merge brings up.
        const FTUEManager* tutorial = FTUEManager::Instance();
        ASSERT_NE(tutorial, nullptr);
        // Steps until the tutorial reports the given state and returns false after 600 frames. The
        // state is read again on every frame.
        const auto inStep = [&](FTUEManager::FTUEState i_state)
        { return runner.StepUntil([&] { return tutorial->State() == i_state; }, 600); };
        // Clicks the middle of a button as it is drawn now, and returns false when it is not among
        // the drawn areas. The list is read after the two frames, never before them, so that it
        // matches the screen.
        const auto clickButton = [&](const engine::GameObject& i_object)
        {
            runner.StepFrames(2);
            const auto& areas = runner.composer().buttons();
            const auto hit = std::find_if(areas.begin(), areas.end(),
                                          [&](const engine::backend::desktop::ButtonArea& i_area)
                                          { return i_area.m_button.Get() == i_object.GetComponent<engine::Button>(); });
            if (hit == areas.end())
            {
                return false;
            }
            test::Click(runner, {hit->m_rect.m_fX + hit->m_rect.m_fWidth * 0.5f,
                                 hit->m_rect.m_fY + hit->m_rect.m_fHeight * 0.5f});
            return true;
        };
        // Turns a board cell into a mouse position. The subtraction flips the y axis: with a
        // camera 1000 pixels high, a cell at y 300 is clicked at y 700. It is worked out anew on
        // each call, so it follows the camera.
        const auto logicalOf = [](LineRow i_cell)
        {
            const engine::Vector2 screen = CellOnScreen(i_cell);
            return engine::Vector2{screen.x, static_cast<float>(engine::Camera::main()->pixelHeight()) - screen.y};
        };
        const LineRow first = FTUEManager::FirstDishCell();
        const LineRow second = FTUEManager::SecondDishCell();
        ASSERT_TRUE(runner.StepUntil([&] { return tutorial->FTUENextButton->activeInHierarchy(); }, 600));
        ASSERT_TRUE(clickButton(*tutorial->FTUENextButton));
        ASSERT_TRUE(inStep(FTUEManager::FTUEState::FirstTap));
        test::Click(runner, logicalOf(first));
        ASSERT_TRUE(inStep(FTUEManager::FTUEState::SecondTap));
        test::Click(runner, logicalOf(second));
        ASSERT_TRUE(inStep(FTUEManager::FTUEState::Merge));
        runner.StepSeconds(0.5f);
        // The drag is a press on the second dish, four moves and a release on the first. Each move
        // covers a quarter of the way: from x 100 to x 300 the stops are 150, 200, 250 and 300.
        // The last one is already on the target, so the release adds no jump.
        test::Mouse(runner, SDL_MOUSEBUTTONDOWN, logicalOf(second));
        for (int step = 1; step <= 4; ++step)
        {
            const engine::Vector2 from = logicalOf(second);
            const engine::Vector2 to = logicalOf(first);
            const float share = static_cast<float>(step) / 4.0f;
            test::Mouse(runner, SDL_MOUSEMOTION, {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
        }
        test::Mouse(runner, SDL_MOUSEBUTTONUP, logicalOf(first));
        runner.StepSeconds(0.5f);
        // The merge puts its result on the cell where the drag ended and frees the cell it came
        // from.
        EXPECT_EQ(ElementManager::Instance()->GetElementTypeAtTile(first), 1);
        EXPECT_EQ(ElementManager::Instance()->GetElementTypeAtTile(second), ElementManager::kFree);
        ASSERT_TRUE(runner.StepUntil(
            []
            {
                // Looked up by name on each frame, because the popup may not exist yet; the child
                // path is only followed once it does.
                const engine::GameObject* popup = engine::GameObject::Find("NewFoodPopup");
                const engine::GameObject* close = popup != nullptr ? popup->FindChild("Group/CloseButton") : nullptr;
                return close != nullptr && close->activeInHierarchy();
            },
            600));
        // Dereferences both lookups without a check, which relies on the wait just above having
        // found them.
        ASSERT_TRUE(clickButton(*engine::GameObject::Find("NewFoodPopup")->FindChild("Group/CloseButton")));
        EXPECT_TRUE(inStep(FTUEManager::FTUEState::DishTap));
        // The focus ring goes round the spawner and its countdown's bubble, crossing neither.
        runner.StepSeconds(0.5f);
        // Searches from the back, so when several items share a kind and a name the one drawn last
        // is taken. Gives no value when nothing matches.
        const auto drawnRect = [&](engine::backend::desktop::DrawItem::EKind i_eKind, const std::string& i_name)
        {
            const auto& drawn = runner.composer().items();
            const auto found = std::find_if(drawn.rbegin(), drawn.rend(),
                                            [&](const engine::backend::desktop::DrawItem& i_item)
                                            { return i_item.m_eKind == i_eKind && i_item.m_sName == i_name; });
            return found != drawn.rend() ? std::optional(found->m_rect) : std::nullopt;
        };
        const auto ring = drawnRect(engine::backend::desktop::DrawItem::EKind::Art, "ftue_focus");
        // A text item is found by the words it shows, so the countdown's text must be read with no
        // frame stepped since the items were drawn; a tick in between would change the name.
        const auto countdown =
            drawnRect(engine::backend::desktop::DrawItem::EKind::Text, TapButton::Instance()->TimerText->text());
        ASSERT_TRUE(ring.has_value());
        ASSERT_TRUE(countdown.has_value());
        // Together the four comparisons say that the ring's rectangle encloses the countdown's
        // text on every side; touching edges pass.
        EXPECT_LE(ring->m_fX, countdown->m_fX);
        EXPECT_LE(ring->m_fY, countdown->m_fY);
        EXPECT_GE(ring->m_fX + ring->m_fWidth, countdown->m_fX + countdown->m_fWidth);
        EXPECT_GE(ring->m_fY + ring->m_fHeight, countdown->m_fY + countdown->m_fHeight);
        EXPECT_TRUE(
            engine::backend::desktop::WritePng(runner.TakeScreenshot(), "desktop-shots/11-tutorial-spawner-step.png"));
        runner.Quit();
    }
    // The runner is gone by now, so lifting the override cannot send the running app to real
    // servers.
    NetworkEndpoints::SetOverride(std::nullopt);
}
} // namespace
