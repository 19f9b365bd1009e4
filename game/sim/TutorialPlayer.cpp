#include "game/sim/TutorialPlayer.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/FTUEManager.h"

#include <optional>

namespace
{
using FTUEState = FTUEManager::FTUEState;

bool IsCoveredDishAt(LineRow i_cell)
{
    const ElementManager* elements = ElementManager::Instance();
    const ElementScript* dish = elements != nullptr ? elements->GetElementScriptAt(i_cell) : nullptr;
    return dish != nullptr && dish->IsCovered();
}

bool IsUncoveredDishAt(LineRow i_cell)
{
    const ElementManager* elements = ElementManager::Instance();
    const ElementScript* dish = elements != nullptr ? elements->GetElementScriptAt(i_cell) : nullptr;
    return dish != nullptr && !dish->IsCovered();
}

bool IsShown(const engine::ObjectRef<engine::GameObject>& i_object)
{
    return i_object && i_object->activeInHierarchy();
}
} // namespace

engine::Vector2 CellOnScreen(LineRow i_cell)
{
    const engine::Camera* camera = engine::Camera::main();
    const TileManager* tiles = TileManager::Instance();
    if (camera == nullptr || tiles == nullptr)
    {
        return {};
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint(tiles->GetTilePositionAtIndex(i_cell));
    return {screen.x, screen.y};
}

TutorialPlayer::TutorialPlayer(engine::backend::HeadlessRunner& io_runner, float i_fFrame)
    : m_runner(io_runner), m_fFrame(i_fFrame)
{
}

bool TutorialPlayer::Think(std::int64_t& io_frames, std::int64_t i_end)
{
    const FTUEManager* tutorial = FTUEManager::Instance();
    if (tutorial == nullptr)
    {
        return false;
    }
    switch (tutorial->State())
    {
    case FTUEState::Welcome:
        if (IsShown(tutorial->FTUENextButton))
        {
            TouchButton(tutorial->FTUENextButton.Get(), io_frames, i_end);
        }
        return true;
    case FTUEState::FirstTap:
    case FTUEState::SecondTap:
    {
        const LineRow cell =
            tutorial->State() == FTUEState::FirstTap ? FTUEManager::FirstDishCell() : FTUEManager::SecondDishCell();
        if (IsCoveredDishAt(cell))
        {
            TapCell(cell, io_frames, i_end);
        }
        return true;
    }
    case FTUEState::Merge:
        if (IsUncoveredDishAt(FTUEManager::FirstDishCell()) && IsUncoveredDishAt(FTUEManager::SecondDishCell()))
        {
            DragCell(FTUEManager::SecondDishCell(), FTUEManager::FirstDishCell(), io_frames, i_end);
        }
        return true;
    case FTUEState::DishTap:
        if (IsShown(tutorial->DishButton))
        {
            TouchButton(tutorial->DishButton.Get(), io_frames, i_end);
        }
        return true;
    case FTUEState::CompleteFirstPart:
        return false;
    case FTUEState::StoreOpen:
        if (IsShown(tutorial->StoreButton))
        {
            TouchButton(tutorial->StoreButton.Get(), io_frames, i_end);
        }
        return true;
    case FTUEState::StorePurchase:
        PressBuyButton();
        Step(io_frames, i_end);
        return true;
    case FTUEState::Inactive:
    case FTUEState::CompleteStorePart:
    case FTUEState::CleanFTUE:
    case FTUEState::Wait:
    case FTUEState::Noof:
        break;
    }
    // Between steps: the next one comes by itself.
    return true;
}

bool TutorialPlayer::Step(std::int64_t& io_frames, std::int64_t i_end)
{
    if (io_frames >= i_end)
    {
        return false;
    }
    m_runner.Step(m_fFrame);
    ++io_frames;
    return true;
}

void TutorialPlayer::TapCell(LineRow i_cell, std::int64_t& io_frames, std::int64_t i_end)
{
    if (io_frames + kTapFrames > i_end)
    {
        return;
    }
    m_runner.TouchBegin(CellOnScreen(i_cell));
    Step(io_frames, i_end);
    m_runner.TouchEnd();
    Step(io_frames, i_end);
}

void TutorialPlayer::DragCell(LineRow i_from, LineRow i_to, std::int64_t& io_frames, std::int64_t i_end)
{
    if (io_frames + kDragFrames > i_end)
    {
        return;
    }
    m_runner.TouchBegin(CellOnScreen(i_from));
    Step(io_frames, i_end);
    m_runner.TouchMove(CellOnScreen(i_to));
    Step(io_frames, i_end);
    m_runner.TouchEnd();
    Step(io_frames, i_end);
    // The merged dishes are destroyed at the frame's end.
    Step(io_frames, i_end);
}

void TutorialPlayer::TouchButton(const engine::GameObject* i_button, std::int64_t& io_frames, std::int64_t i_end)
{
    const auto* rect = i_button != nullptr ? i_button->GetComponent<engine::RectTransform>() : nullptr;
    const std::optional<engine::Vector2> screen =
        rect != nullptr ? engine::RectTransformUtility::ScreenCentre(*rect) : std::nullopt;
    if (!screen || io_frames + kTapFrames > i_end)
    {
        return;
    }
    m_runner.TouchBegin(*screen);
    Step(io_frames, i_end);
    m_runner.TouchEnd();
    Step(io_frames, i_end);
}

void TutorialPlayer::PressBuyButton() const
{
    // The button under the step's finger, else the first one the wallet allows.
    const FTUEManager* tutorial = FTUEManager::Instance();
    const engine::GameObject* fingerParent =
        tutorial != nullptr && tutorial->FTUEPopupFinger ? tutorial->FTUEPopupFinger->parent() : nullptr;
    if (engine::Button* button = fingerParent != nullptr ? fingerParent->GetComponent<engine::Button>() : nullptr;
        button != nullptr && button->IsInteractable())
    {
        button->Press();
        return;
    }
    const StoreManager* store = StoreManager::Instance();
    const engine::GameObject* content = store != nullptr && store->StoreContent ? store->StoreContent.Get() : nullptr;
    for (std::size_t i = 0; content != nullptr && i < content->childCount(); ++i)
    {
        const auto* item = content->GetChild(i)->GetComponent<StoreAssetScript>();
        if (item != nullptr && item->BuyButton && item->BuyButton->IsInteractable())
        {
            item->BuyButton->Press();
            return;
        }
    }
}
