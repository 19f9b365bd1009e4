#include "game/presentation/BlockerController.h"

engine::Event<bool> BlockerController::OnBlock;
