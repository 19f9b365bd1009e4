#include <iostream>

#include "engine/backend/HeadlessRunner.h"

int main()
{
    // Until the game's scenes exist, the app starts the headless engine with no scene and steps it briefly.
    engine::backend::HeadlessRunner runner;
    std::cout << "Skillet Stack: no scene is registered yet; running the engine without one." << std::endl;
    runner.StepFrames(60);
    runner.Quit();
    return 0;
}
