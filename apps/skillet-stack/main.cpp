#include "engine/backend/HeadlessRunner.h"
#include "engine/backend/desktop/DesktopRunner.h"
#include "game/board/ElementManager.h"
#include "game/core/CoreScene.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace
{
// A window when a display is there, unless --headless is asked.
bool WantsWindow(int i_argc, char** i_argv)
{
    for (int i = 1; i < i_argc; ++i)
    {
        if (std::string_view(i_argv[i]) == "--headless")
        {
            return false;
        }
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

template <class Runner>
bool OpenCore(Runner& io_runner)
{
    CoreScene::Register();
    CoreScene::PlaceProfileServices();
    if (!io_runner.OpenScene(CoreScene::kName))
    {
        std::cerr << "Skillet Stack: the core scene could not be opened." << std::endl;
        return false;
    }
    return true;
}
} // namespace

int main(int i_argc, char** i_argv)
{
    if (WantsWindow(i_argc, i_argv))
    {
        engine::backend::DesktopRunner window;
        if (window.IsOpen())
        {
            // Until the start-up sequence exists, the window opens the core scene on the player's data folder;
            // closing it quits (which saves).
            if (!OpenCore(window))
            {
                return 1;
            }
            window.Run();
            return 0;
        }
        std::cerr << "Skillet Stack: no window (" << window.error() << "); playing headless." << std::endl;
    }
    // Headless, the app plays a minute of game time and quits (which saves).
    engine::backend::HeadlessRunner runner;
    if (!OpenCore(runner))
    {
        return 1;
    }
    runner.StepSeconds(60.0f);
    const ElementManager* elements = ElementManager::Instance();
    const PlayerProfile* profile = PlayerProfile::Instance();
    std::cout << "Skillet Stack: core scene ran 60 s; dishes "
              << (elements != nullptr ? elements->GetElementAsArray().size() : 0) << ", gold "
              << (profile != nullptr ? profile->GetGoldForDisplay() : "-") << std::endl;
    runner.Quit();
    return 0;
}
