#include "engine/backend/desktop/DesktopRunner.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"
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

// The app's own road in a real window under a private X server: the terms screen drawn, accepted with a
// mouse click, the core scene after it.
namespace
{
using engine::backend::DesktopRunner;

bool CoreStarted()
{
    return GameManager::Instance() != nullptr && GameManager::Instance()->IsInitialised();
}

TEST(TermsWindow, AFreshFolderShowsTheTermsAndAClickOnAcceptOpensTheCore)
{
    test::XvfbServer server;
    if (!server.IsRunning())
    {
        GTEST_SKIP() << "no X server for the window test: " << server.error();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    std::filesystem::create_directories("desktop-shots");
    NetworkEndpoints::SetOverride(NetworkEndpoints::Unreachable());
    test::TempDataFolder folder;
    test::ConsoleCapture console{true};
    {
        engine::backend::DesktopSettings settings;
        settings.m_bVsync = false;
        DesktopRunner runner(settings);
        ASSERT_TRUE(runner.IsOpen()) << runner.error();
        AppRunner::Boot();
        ASSERT_TRUE(runner.OpenScene(SceneNames::SPLASH_SCENE));
        ASSERT_TRUE(runner.StepUntil(
            []
            {
                const engine::GameObject* accept = AppScenes::TermsAcceptButton();
                return accept != nullptr && accept->activeInHierarchy();
            },
            2000));
        runner.StepFrames(2);
        const engine::Button* accept = AppScenes::TermsAcceptButton()->GetComponent<engine::Button>();
        const auto& buttons = runner.composer().buttons();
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

        const engine::Vector2 centre{area->m_rect.m_fX + area->m_rect.m_fWidth * 0.5f,
                                     area->m_rect.m_fY + area->m_rect.m_fHeight * 0.5f};
        test::Click(runner, centre);
        ASSERT_TRUE(runner.StepUntil(CoreStarted, 600));
        EXPECT_TRUE(PlayerProfile::Instance()->GDPRConsent());
        runner.StepSeconds(0.5f);
        EXPECT_TRUE(
            engine::backend::desktop::WritePng(runner.TakeScreenshot(), "desktop-shots/11-core-from-terms.png"));
        runner.Quit();
    }
    NetworkEndpoints::SetOverride(std::nullopt);
}
} // namespace
