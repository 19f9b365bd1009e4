#include "engine/backend/HeadlessRunner.h"
#include "game/board/ElementManager.h"
#include "game/core/CoreScene.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"

#include <iostream>

int main()
{
    // Until the start-up sequence exists, the app opens the core scene headless on the player's data
    // folder, plays a minute of game time and quits (which saves).
    engine::backend::HeadlessRunner runner;
    CoreScene::Register();
    CoreScene::PlaceProfileServices();
    if (!runner.OpenScene(CoreScene::kName))
    {
        std::cerr << "Skillet Stack: the core scene could not be opened." << std::endl;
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
