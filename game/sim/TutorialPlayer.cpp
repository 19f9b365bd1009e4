/*
 * Plays the first-time tutorial by touch: Think looks at the tutorial's state and answers it with
 * a tap, a drag or a touch on a store button. Frames are run through Step, which counts each one
 * in the caller's counter and refuses to pass the given end. A gesture checks its whole frame cost
 * before the finger goes down, and one that does not fit is not begun, so no touch stays held when
 * the frames run out.
 */
#include "game/sim/TutorialPlayer.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/FTUEManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
using FTUEState = FTUEManager::FTUEState;

// An empty cell or a missing element manager gives false here and in IsUncoveredDishAt alike, so
// the two are not opposites: on an empty cell neither holds.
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
        // Only a dish still covered is tapped, so one that the tap has uncovered is left alone
        // while the state has not moved on yet.
        if (IsCoveredDishAt(cell))
        {
            TapCell(cell, io_frames, i_end);
        }
        return true;
    }
    case FTUEState::Merge:
        // Both dishes must be uncovered before the drag. Once they have merged, the second cell is
        // empty, the test fails and the drag is not repeated.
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
        if (const engine::Button* button = TutorialBuyButton())
        {
            TouchStoreButton(*button, io_frames, i_end);
        }
        else
        {
            // The items set their buy buttons interactable from a routine that runs in game time,
            // so a frame is spent here to let that time pass.
            Step(io_frames, i_end);
        }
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
    // With i_end at 100, a tap begun at 98 uses the last two frames and fits; at 99 it is refused,
    // because no frame would be left for the release.
    if (io_frames + kTapFrames > i_end)
    {
        return;
    }
    m_runner.TouchBegin(CellOnScreen(i_cell));
    Step(io_frames, i_end);
    m_runner.TouchEnd();
    Step(io_frames, i_end);
}

// Down, move, up and one more frame make up kDragFrames; a further Step here needs that constant
// raised too, or the check no longer covers the gesture.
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

engine::Button* TutorialPlayer::TutorialBuyButton()
{
    // The button under the step's finger, else the first one the wallet allows.
    const FTUEManager* tutorial = FTUEManager::Instance();
    // The tutorial's purchase step hangs the finger under the button it points at, so the finger's
    // parent leads back to that button.
    const engine::GameObject* fingerParent =
        tutorial != nullptr && tutorial->FTUEPopupFinger ? tutorial->FTUEPopupFinger->parent() : nullptr;
    if (engine::Button* button = fingerParent != nullptr ? fingerParent->GetComponent<engine::Button>() : nullptr;
        button != nullptr && button->IsInteractable())
    {
        return button;
    }
    const StoreManager* store = StoreManager::Instance();
    const engine::GameObject* content = store != nullptr && store->StoreContent ? store->StoreContent.Get() : nullptr;
    for (std::size_t i = 0; content != nullptr && i < content->childCount(); ++i)
    {
        const auto* item = content->GetChild(i)->GetComponent<StoreAssetScript>();
        if (item != nullptr && item->BuyButton && item->BuyButton->IsInteractable())
        {
            return item->BuyButton.Get();
        }
    }
    return nullptr;
}

void TutorialPlayer::TouchStoreButton(const engine::Button& i_button, std::int64_t& io_frames, std::int64_t i_end)
{
    // Each drag costs three frames, so at most 12 * 3 = 36 go into scrolling. The touch is tried
    // afterwards whatever ended the loop: the button in view, a list that no longer moves, too few
    // frames or the drag limit.
    for (int drag = 0; drag < kMaxScrollDrags && ScrollTowards(i_button, io_frames, i_end); ++drag)
    {
    }
    TouchButton(&i_button.gameObject(), io_frames, i_end);
}

bool TutorialPlayer::ScrollTowards(const engine::Button& i_button, std::int64_t& io_frames, std::int64_t i_end)
{
    const StoreManager* store = StoreManager::Instance();
    const engine::ScrollRect* scroll = store != nullptr ? store->ScrollArea.Get() : nullptr;
    const auto* viewport = scroll != nullptr ? scroll->GetComponent<engine::RectTransform>() : nullptr;
    const auto* rect = i_button.GetComponent<engine::RectTransform>();
    // While the tutorial's purchase step has vertical scrolling switched off, this returns false
    // at once and the button is touched where it stands.
    if (viewport == nullptr || rect == nullptr || !scroll->isActiveAndEnabled() || !scroll->vertical() ||
        io_frames + kScrollFrames > i_end)
    {
        return false;
    }
    const std::optional<engine::Vector2> target = engine::RectTransformUtility::ScreenCentre(*rect);
    const std::optional<engine::Vector2> middle = engine::RectTransformUtility::ScreenCentre(*viewport);
    if (!target || !middle)
    {
        return false;
    }
    // The list's canvas covers the screen at one pixel per unit.
    const float room =
        (engine::RectTransformUtility::Size(*viewport).y - engine::RectTransformUtility::Size(*rect).y) * 0.5f;
    // Example: a viewport 800 high centred at 500 and a button 100 high give a room of 350. With
    // the button at 100, away is 400, so it lies outside; move is cut to 320 and the finger goes
    // from 340 to 660, which brings the button to about 420, 80 from the middle and inside.
    const float away = middle->y - target->y;
    if (std::abs(away) <= room)
    {
        return false;
    }
    // The finger moves the list by the way the button is from the middle, at most most of the viewport at once.
    const float reach = engine::RectTransformUtility::Size(*viewport).y * 0.4f;
    const float move = std::clamp(away, -reach, reach);
    const float before = scroll->verticalNormalizedPosition();
    m_runner.TouchBegin({middle->x, middle->y - move * 0.5f});
    Step(io_frames, i_end);
    m_runner.TouchMove({middle->x, middle->y + move * 0.5f});
    Step(io_frames, i_end);
    m_runner.TouchEnd();
    Step(io_frames, i_end);
    // A list already at its end does not move, and false then stops the loop in TouchStoreButton
    // instead of spending the remaining drags.
    return scroll->verticalNormalizedPosition() != before;
}
