#include <iostream>

int main()
{
    std::cout << "Skillet Stack: the game's scenes are not built yet; the engine started with no scene." << std::endl;
    return 0;
}
