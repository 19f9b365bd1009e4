/*
 * Turns the tutorial's current step into yes-or-no answers for the systems it holds back. Each
 * query fetches the step through one helper, and several compare it by the declaration order of
 * FTUEState, so reordering those values changes the answers.
 */
#include "game/tutorial/TutorialGate.h"

#include "game/tutorial/FTUEManager.h"

#include <optional>

namespace
{
using FTUEState = FTUEManager::FTUEState;

std::optional<FTUEState> Step()
{
    const FTUEManager* tutorial = FTUEManager::Instance();
    return tutorial != nullptr ? std::optional<FTUEState>(tutorial->State()) : std::nullopt;
}
} // namespace

bool TutorialGate::BeforeFirstPartEnd()
{
    const auto step = Step();
    return step && *step < FTUEState::CompleteFirstPart;
}

bool TutorialGate::AfterFirstPartEnd()
{
    const auto step = Step();
    return step && *step > FTUEState::CompleteFirstPart;
}

bool TutorialGate::BeforeMerge()
{
    const auto step = Step();
    return step && *step < FTUEState::Merge;
}

// CompleteFirstPart lies between two held stretches: DishTap (5) holds, CompleteFirstPart (6)
// frees, StoreOpen (7) holds again.
bool TutorialGate::HoldsSpawner()
{
    const auto step = Step();
    return step &&
           (*step < FTUEState::CompleteFirstPart || *step == FTUEState::StoreOpen || *step == FTUEState::StorePurchase);
}

bool TutorialGate::InStorePurchase()
{
    const auto step = Step();
    return step && *step == FTUEState::StorePurchase;
}

bool TutorialGate::FromStorePurchase()
{
    const auto step = Step();
    return step && *step >= FTUEState::StorePurchase;
}
