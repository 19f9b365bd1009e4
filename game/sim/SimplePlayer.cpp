/*
 * Plays the merge board through the headless runner, turning what the board and the popups show
 * into touches, presses and frames. Play alternates one decision in Think with a pause of
 * m_iThinkFrames, and Think ends at the first action that applies, so a later choice is reached
 * only when the earlier ones had nothing to do. m_iFrames is the shared clock: Step raises it, and
 * i_end is an absolute count on it that Tap, Drag and TouchButton check before they put a finger
 * down. A gesture that does not fit is left out whole.
 */
#include "game/sim/SimplePlayer.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/board/TapButton.h"
#include "game/board/TileManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/LevelUpPopupController.h"
#include "game/popups/UnlockPopupController.h"
#include "game/sim/BoardLook.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreButtonController.h"
#include "game/store/StoreManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace
{
// One frame with the finger down and one after it is lifted. Tap and TouchButton take exactly this
// many steps, so the number must change with them.
constexpr int kTapFrames = 2;
// Touch, move, lift and one frame more: the four steps of Drag.
constexpr int kDragFrames = 4;
constexpr int kMaxBuysPerVisit = 10;

// The record of the dish on the cell; null when the cell holds none.
std::shared_ptr<ElementScript::ElementData> DishAt(const ElementManager& i_elements, LineRow i_cell)
{
    // A negative type stands for a free cell or one with no tile, so the dish is fetched only from
    // zero up.
    return i_elements.GetElementTypeAtTile(i_cell) >= 0 ? i_elements.GetElementAtTile(i_cell) : nullptr;
}

bool IsCovered(const ElementScript::ElementData& i_dish)
{
    return i_dish.state == ElementCoverState::Covered;
}

// Only what is shown can be pressed.
void Press(engine::GameObject* i_object)
{
    if (engine::Button* button =
            i_object != nullptr && i_object->activeInHierarchy() ? i_object->GetComponent<engine::Button>() : nullptr)
    {
        button->Press();
    }
}
} // namespace

// The pause is rounded to whole frames and is at least one: 0.5 s at frames of 0.02 s gives 25,
// while at 2 s the quotient 0.25 rounds to 0 and is raised to 1. Play needs that minimum, since a
// decision may use no frame and its loop could then spin without end. i_fFrame must be above zero.
SimplePlayer::SimplePlayer(engine::backend::HeadlessRunner& io_runner, float i_fFrame)
    : m_runner(io_runner), m_fFrame(i_fFrame),
      m_iThinkFrames(std::max(1, static_cast<int>(std::lround(kThinkSeconds / i_fFrame)))),
      m_tutorial(io_runner, i_fFrame)
{
}

// An action's frames come on top of the pause: a tap with a pause of 25 frames takes 27. Step
// returning false cuts the pause short at the end of the span.
void SimplePlayer::Play(std::int64_t i_frames)
{
    const std::int64_t end = m_iFrames + i_frames;
    while (m_iFrames < end)
    {
        Think(end);
        for (int i = 0; i < m_iThinkFrames && Step(end); ++i)
        {
        }
    }
}

bool SimplePlayer::Step(std::int64_t i_end)
{
    if (m_iFrames >= i_end)
    {
        return false;
    }
    m_runner.Step(m_fFrame);
    ++m_iFrames;
    return true;
}

void SimplePlayer::Think(std::int64_t i_end)
{
    if (ClosePopup(i_end) || m_tutorial.Think(m_iFrames, i_end))
    {
        return;
    }
    // CoveredDish, EqualPair and Shop use the board without a null check of their own, so this
    // test must stay ahead of them.
    if (ElementManager::Instance() == nullptr || m_offers.Think())
    {
        return;
    }
    if (const auto cell = CoveredDish())
    {
        Tap(*cell, i_end);
        return;
    }
    if (const auto pair = EqualPair())
    {
        Drag(pair->first, pair->second, i_end);
        return;
    }
    // The item is judged here by what the panel would show; Shop asks again by the live buttons
    // once it has opened the store.
    if (ElementManager::Instance()->HasEmptySpace() && AffordableItem(false) != nullptr)
    {
        Shop(i_end);
        return;
    }
    if (TapButton* spawner = TapButton::Instance(); spawner != nullptr && !spawner->IsFull())
    {
        Press(&spawner->gameObject());
    }
}

std::optional<LineRow> SimplePlayer::CoveredDish() const
{
    const ElementManager& elements = *ElementManager::Instance();
    for (int index = 0; index < ElementManager::MAX_PER_ROW * ElementManager::MAX_PER_LINE; ++index)
    {
        const LineRow cell(index / ElementManager::MAX_PER_ROW, index % ElementManager::MAX_PER_ROW);
        const auto dish = DishAt(elements, cell);
        if (dish != nullptr && IsCovered(*dish) && dish->coverType != ElementCoverType::Mystery)
        {
            return cell;
        }
    }
    return std::nullopt;
}

// Finds the pair in one pass. For levels 5, 2, 5, 2 the third cell makes a pair of level 5 and the
// fourth replaces it with the pair of level 2. A pair of the same level does not replace the one
// held, so of three equal dishes the first two are used.
std::optional<std::pair<LineRow, LineRow>> SimplePlayer::EqualPair() const
{
    const ElementManager& elements = *ElementManager::Instance();
    // The first uncovered dish of each level, and the lowest level that has a second one.
    std::map<int, LineRow> first;
    std::optional<std::pair<LineRow, LineRow>> best;
    int bestLevel = 0;
    for (int index = 0; index < ElementManager::MAX_PER_ROW * ElementManager::MAX_PER_LINE; ++index)
    {
        const LineRow cell(index / ElementManager::MAX_PER_ROW, index % ElementManager::MAX_PER_ROW);
        const auto dish = DishAt(elements, cell);
        // A dish of the top level has nothing to merge into: with a LevelCount of 40, level 39 is
        // skipped and 38 still pairs.
        if (dish == nullptr || IsCovered(*dish) || dish->level + 1 >= elements.LevelCount())
        {
            continue;
        }
        const int level = dish->level;
        const auto found = first.find(level);
        if (found == first.end())
        {
            first.emplace(level, cell);
        }
        else if (!best || level < bestLevel)
        {
            // The later cell comes first, so Drag moves that dish onto the one found earlier.
            best = std::make_pair(cell, found->second);
            bestLevel = level;
        }
    }
    return best;
}

StoreAssetScript* SimplePlayer::AffordableItem(bool i_bByButton) const
{
    const StoreManager* store = StoreManager::Instance();
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (store == nullptr || profile == nullptr)
    {
        return nullptr;
    }
    // Levels from the top: the dearest dish the wallet allows.
    for (int level = PlayerProfile::m_maxEltLevel; level >= 1; --level)
    {
        StoreAssetScript* item = store->GetTitledStoreAsset(level);
        if (item == nullptr || !item->BuyButton)
        {
            continue;
        }
        // With the store closed the player goes by what the panel would show. The wallet comparison is the
        // dearest test, so it comes last.
        const bool shown =
            item->ShownGroup && item->ShownGroup->activeSelf() && item->BuyButton->gameObject().activeSelf();
        if ((i_bByButton ? item->BuyButton->IsInteractable() : shown) &&
            BoardLook::WorthACell(*ElementManager::Instance(), level) && profile->Wallet() >= item->Price)
        {
            return item;
        }
    }
    return nullptr;
}

void SimplePlayer::Shop(std::int64_t i_end)
{
    // Open, wait for the buy buttons' wallet check, buy while the wallet and the board allow, close: each a touch,
    // the list dragged until the item shows.
    const auto settle = static_cast<int>(std::ceil(StoreAssetScript::kBuyCheckInterval / m_fFrame)) + 1;
    // A full visit is reckoned before the first touch: opening, ten purchases and closing at two
    // frames each make 24, on top of settle. Settle rounds up and adds one: a check interval of 1
    // s at frames of 0.4 s would give 3 + 1 = 4.
    if (m_iFrames + settle + (kMaxBuysPerVisit + 2) * kTapFrames > i_end)
    {
        return;
    }
    auto* opener = engine::FindObjectOfType<StoreButtonController>();
    StoreManager* store = StoreManager::Instance();
    if (opener == nullptr || store == nullptr || !store->Group || !opener->gameObject().activeInHierarchy())
    {
        return;
    }
    TouchButton(opener->gameObject(), i_end);
    for (int i = 0; i < settle; ++i)
    {
        Step(i_end);
    }
    // Room is asked for again before each purchase, since the last one may have filled the final
    // free cell.
    for (int buys = 0; buys < kMaxBuysPerVisit && ElementManager::Instance()->HasEmptySpace(); ++buys)
    {
        StoreAssetScript* item = AffordableItem(true);
        if (item == nullptr)
        {
            break;
        }
        // A popup over the store (a level-up) takes the touch: the visit ends.
        const std::uint32_t bought = item->PurchaseCount;
        m_tutorial.TouchStoreButton(*item->BuyButton, m_iFrames, i_end);
        // An unchanged count means the touch bought nothing; going on could pick the same item
        // again until the limit.
        if (item->PurchaseCount == bought)
        {
            break;
        }
    }
    if (const engine::GameObject* close =
            store->Group && store->Group->activeSelf() ? store->Group->FindChild("CloseButton") : nullptr)
    {
        TouchButton(*close, i_end);
    }
}

// True means a popup with a close button was found, even when the span had no room for the touch.
// Think then ends its round, and a popup still open is met again in the next.
bool SimplePlayer::ClosePopup(std::int64_t i_end)
{
    // The new-food popup lies over the level-up popup: the one on top first, as a player sees them.
    const engine::GameObject* group = nullptr;
    if (const auto* unlock = engine::FindObjectOfType<UnlockPopupController>();
        unlock != nullptr && unlock->Group && unlock->Group->activeSelf())
    {
        group = unlock->Group.Get();
    }
    else if (const auto* levelUp = engine::FindObjectOfType<LevelUpPopupController>();
             levelUp != nullptr && levelUp->IsShown())
    {
        group = levelUp->Group.Get();
    }
    const engine::GameObject* close = group != nullptr ? group->FindChild("CloseButton") : nullptr;
    if (close == nullptr)
    {
        return false;
    }
    TouchButton(*close, i_end);
    return true;
}

void SimplePlayer::TouchButton(const engine::GameObject& i_button, std::int64_t i_end)
{
    const auto* rect = i_button.GetComponent<engine::RectTransform>();
    const std::optional<engine::Vector2> screen =
        rect != nullptr ? engine::RectTransformUtility::ScreenCentre(*rect) : std::nullopt;
    // Both tests come before TouchBegin, so a button with no screen position, or a span with one
    // frame left, leaves no finger down.
    if (!screen || m_iFrames + kTapFrames > i_end)
    {
        return;
    }
    m_runner.TouchBegin(*screen);
    Step(i_end);
    m_runner.TouchEnd();
    Step(i_end);
}

engine::Vector2 SimplePlayer::ScreenOf(LineRow i_cell) const
{
    return CellOnScreen(i_cell);
}

void SimplePlayer::Tap(LineRow i_cell, std::int64_t i_end)
{
    if (m_iFrames + kTapFrames > i_end)
    {
        return;
    }
    m_runner.TouchBegin(ScreenOf(i_cell));
    Step(i_end);
    m_runner.TouchEnd();
    Step(i_end);
}

// All four frames must be there at the start: with three left nothing is touched and Play lets
// them pass.
void SimplePlayer::Drag(LineRow i_from, LineRow i_to, std::int64_t i_end)
{
    if (m_iFrames + kDragFrames > i_end)
    {
        return;
    }
    // Each position is taken through the camera of the frame that reads it: the camera may be gliding.
    m_runner.TouchBegin(ScreenOf(i_from));
    Step(i_end);
    m_runner.TouchMove(ScreenOf(i_to));
    Step(i_end);
    m_runner.TouchEnd();
    Step(i_end);
    // The merged dishes are destroyed at the frame's end.
    Step(i_end);
}
