/*
 * Leads a new player through the tutorial as a state machine driven by one coroutine. The routine
 * runs the step for m_state; until the last one, a step shows what to do and goes to Wait, and a
 * handler for a game event or a button moves on. It does so either by setting m_nextState, which
 * the routine takes over after a delay, or by setting m_state, which the routine finds at the end
 * of a frame. The profile keeps one completed flag for the first part and one for the store part,
 * so a later start resumes at the store part or removes the tutorial.
 */
#include "game/tutorial/FTUEManager.h"

#include "engine/log/Console.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ElementManager.h"
#include "game/board/ElementScript.h"
#include "game/board/TapButton.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/GameManager.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/BigNumber.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/UnlockPopupController.h"
#include "game/presentation/UiLayout.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreManager.h"

#include <string>

namespace
{
using FTUEState = FTUEManager::FTUEState;

void SetShown(const engine::ObjectRef<engine::GameObject>& i_object, bool i_bShown)
{
    if (i_object)
    {
        i_object->SetActive(i_bShown);
    }
}

std::string CellText(LineRow i_cell)
{
    return "(" + std::to_string(i_cell.line) + ", " + std::to_string(i_cell.row) + ")";
}

// Shifts the object's anchored position by the fractions of its own size.
void ShiftBySize(engine::GameObject& io_object, float i_fX, float i_fY)
{
    // Without a RectTransform the size is zero and the object stays put. A 100 x 100 finger
    // shifted by 0.25 and -0.7 moves by 25 in x and by -70 in y.
    const auto* rect = io_object.GetComponent<engine::RectTransform>();
    const engine::Vector2 size = rect != nullptr ? rect->sizeDelta() : engine::Vector2{};
    engine::Vector3 local = io_object.transform().localPosition();
    local.x += i_fX * size.x;
    local.y += i_fY * size.y;
    io_object.transform().SetLocalPosition(local);
}
} // namespace

void FTUEManager::Awake()
{
    m_publication = engine::Publish<FTUEManager>(this);
    m_gameInit = GameManager::OnGameInitialised.Subscribe([this] { GameInit(); });
}

void FTUEManager::OnDestroy()
{
    // Steps still waiting hold subscriptions too: none may outlive the tutorial.
    m_gameInit.Reset();
    m_revealed.Reset();
    m_merged.Reset();
    m_unlockClose.Reset();
    m_created.Reset();
    m_dishTapped.Reset();
    m_goldAdded.Reset();
    m_storeOpened.Reset();
    m_purchase.Reset();
    m_publication.Reset();
}

// Step numbers run from 1 for the welcome to 9 for the end of the store part. The parameters are
// set ahead of the event they belong to.
void FTUEManager::SendFTUEEvent(std::string_view i_stepName, int i_step)
{
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetStringParameter("MeasureId_FTUE_NAME", i_stepName);
    analytics.SetIntegerParameter("MeasureId_FTUE_STEP", i_step);
    analytics.SendEvent("EventId_FtueStep");
}

void FTUEManager::GameInit()
{
    // Without a profile the player counts as new, at level 1.
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile != nullptr && profile->FTUEFirstCompleted())
    {
        SetShown(TopGroup, true);
        SetShown(BottomGroup, true);
        // The first part is done: the store part is next unless it is done too, in which case the
        // routine destroys the tutorial on its first pass.
        m_state = profile->FTUEStoreCompleted() ? FTUEState::CleanFTUE : FTUEState::CompleteFirstPart;
    }
    else
    {
        SetShown(TopGroup, false);
        SetShown(BottomGroup, false);
        const int level = profile != nullptr ? profile->TileLevel() : 1;
        IGameAnalytics& analytics = GameAnalytics::Get();
        analytics.SetStringParameter("MeasureId_PROGRESS_CHANNEL", "LEVEL");
        analytics.SetStringParameter("MeasureId_PROGRESS_STEP_NAME", std::to_string(level));
        analytics.SetIntegerParameter("MeasureId_PROGRESS_STEP_ORDER", level);
        analytics.SendEvent("EventId_PlayerProgression");
        m_state = FTUEState::Welcome;
    }
    StartCoroutine(StartFTUERoutine());
}

engine::Routine FTUEManager::StartFTUERoutine()
{
    co_await engine::WaitForEndOfFrame();
    while (true)
    {
        if (m_state == FTUEState::CleanFTUE)
        {
            engine::Destroy(gameObject());
            co_return;
        }
        if (m_state != FTUEState::Wait)
        {
            // No wait follows a step, so a step must leave m_state changed; one that kept it would
            // run again at once and the loop would never yield.
            RunStep();
            continue;
        }
        if (m_nextState == FTUEState::Noof)
        {
            // Handlers that set m_state directly are picked up here, a frame later.
            co_await engine::WaitForEndOfFrame();
            continue;
        }
        // Handlers that set m_nextState get this delay before the next step; setting Noof
        // afterwards marks the request as taken.
        co_await engine::WaitForSeconds(m_nextState == FTUEState::CompleteFirstPart ? kFirstPartWaitSeconds
                                                                                    : kWaitSeconds);
        m_state = m_nextState;
        m_nextState = FTUEState::Noof;
    }
}

void FTUEManager::RunStep()
{
    switch (m_state)
    {
    case FTUEState::Welcome:
        StepWelcome();
        return;
    case FTUEState::FirstTap:
        StepFirstTap();
        return;
    case FTUEState::SecondTap:
        StepSecondTap();
        return;
    case FTUEState::Merge:
        StepMerge();
        return;
    case FTUEState::DishTap:
        StepDishTap();
        return;
    case FTUEState::CompleteFirstPart:
        StepCompleteFirstPart();
        return;
    case FTUEState::StoreOpen:
        StepStoreOpen();
        return;
    case FTUEState::StorePurchase:
        StepStorePurchase();
        return;
    case FTUEState::CompleteStorePart:
        StepCompleteStorePart();
        return;
    case FTUEState::Inactive:
    case FTUEState::CleanFTUE:
    case FTUEState::Wait:
    case FTUEState::Noof:
        break;
    }
    // No step of its own: nothing is left to wait for.
    m_state = FTUEState::Wait;
}

// While a step waits, m_state says only Wait, so m_prevState is what tells handlers which step
// they answer, as ElementRevealed does for the two taps.
void FTUEManager::WaitIn(FTUEState i_state)
{
    m_prevState = i_state;
    m_state = FTUEState::Wait;
}

// Subscribes to nothing: OnNextPressed moves on from here.
void FTUEManager::StepWelcome()
{
    ShowPanelText("Welcome Chef!\nLet's start making some food!");
    SetShown(FTUENextButton, true);
    WaitIn(FTUEState::Welcome);
}

void FTUEManager::StepFirstTap()
{
    ShowPanelText("Tap to serve your dishes!");
    if (PlaceTutorialDish(FirstDishCell()))
    {
        PlaceFinger(0);
    }
    // Held through the second tap as well: StepSecondTap adds no subscription of its own, and
    // ElementRevealed drops this one after the second dish.
    m_revealed = ElementScript::OnElementRevealed.Subscribe([this] { ElementRevealed(); });
    WaitIn(FTUEState::FirstTap);
}

void FTUEManager::StepSecondTap()
{
    ShowPanelText("Now serve another one.");
    // Panel 0 goes in any case, while panel 1 comes up through PlaceFinger only when a dish stands
    // on the second cell.
    ShowPanel(0, false);
    if (PlaceTutorialDish(SecondDishCell()))
    {
        PlaceFinger(1);
    }
    WaitIn(FTUEState::SecondTap);
}

void FTUEManager::StepMerge()
{
    ShowPanelText("Identical foods can be merged.");
    ShowPanel(1, false);
    PlaceFinger(2);
    if (engine::Animator* animator = FTUEFinger ? FTUEFinger->GetComponent<engine::Animator>() : nullptr)
    {
        animator->SetTrigger("merge");
    }
    m_merged = ElementScript::OnElementMerged.Subscribe([this](int i_newLevel) { ElementMerged(i_newLevel); });
    // The merge alone does not end the step: ElementMerged tidies up and reports, and
    // UnlockPopupClose moves on to the dish tap.
    m_unlockClose = UnlockPopupController::OnUnlockPopupClose.Subscribe([this] { UnlockPopupClose(); });
    WaitIn(FTUEState::Merge);
}

void FTUEManager::StepDishTap()
{
    ShowPanelText("Tap to speed up your dishes!");
    PlaceFinger(3);
    if (engine::Animator* animator = FTUEFinger ? FTUEFinger->GetComponent<engine::Animator>() : nullptr)
    {
        animator->SetTrigger("click");
    }
    SetShown(BottomGroup, true);
    // Stays hidden through the rest of the first part, until StepStoreOpen shows it again.
    SetShown(StoreButton, false);
    SetShown(DishButton, true);
    if (TapButton* spawner = TapButton::Instance())
    {
        spawner->ResetTimer();
    }
    // The creation of an element ends the step, not the tap itself: ElementCreated is what moves
    // on.
    m_created = ElementManager::OnElementCreated.Subscribe([this] { ElementCreated(); });
    m_dishTapped = TapButton::OnTap.Subscribe([] {});
    WaitIn(FTUEState::DishTap);
}

void FTUEManager::StepCompleteFirstPart()
{
    PlayerProfile* profile = PlayerProfile::Instance();
    // A later start enters this step with the flag already set; the interface changes and the
    // analytics are then skipped, and only the wait for gold is set up.
    if (profile != nullptr && !profile->FTUEFirstCompleted())
    {
        ShowPanel(3, false);
        HideFinger();
        SetShown(BottomGroup, true);
        SetShown(TopGroup, true);
        HidePanelText();
        profile->SetFTUEFirstCompleted(true);
        SendFTUEEvent("InitialFTUE", 6);
        CoreNeighbours::Get().UploadAnalytics();
    }
    // The wallet is looked at only when gold is added, so a wallet that already holds enough waits
    // for the next addition.
    m_goldAdded = PlayerProfile::OnGoldAdded.Subscribe([this] { GoldAdded(); });
    WaitIn(FTUEState::CompleteFirstPart);
}

void FTUEManager::StepStoreOpen()
{
    ShowPanelText("Open the Store to purchase food.");
    ShowPanel(4, true);
    SetShown(FTUEFinger, true);
    if (FTUEFinger && StoreButton)
    {
        // Position first, shift second: the shift is added to the local position that SetPosition
        // has just given.
        FTUEFinger->transform().SetPosition(StoreButton->transform().position());
        ShiftBySize(*FTUEFinger, 0.25f, -0.7f);
    }
    SetShown(StoreButton, true);
    m_storeOpened = StoreManager::OnStoreOpen.Subscribe([this] { StoreOpened(); });
    WaitIn(FTUEState::StoreOpen);
}

void FTUEManager::StepStorePurchase()
{
    SetShown(FTUEPopupPanel, true);
    if (FTUEPopupPanelText)
    {
        FTUEPopupPanelText->SetText("Use your coins to purchase specific foods.");
    }
    if (engine::Button* button = StorePurchaseButton(); button != nullptr && FTUEPopupFinger)
    {
        SetShown(FTUEPopupFinger, true);
        // TutorialPlayer finds the button to press through this parent, so the finger must hang
        // directly on the button's object.
        FTUEPopupFinger->SetParent(&button->gameObject(), false);
        ShiftBySize(*FTUEPopupFinger, -0.1f, -0.6f);
    }
    else
    {
        engine::Console::Warning("FTUEManager: the store's second item holds no buy button; the purchase step "
                                 "shows no finger");
    }
    m_purchase = StoreAssetScript::OnBuyPressed.Subscribe([this](int i_level) { PurchaseAttempt(i_level); });
    WaitIn(FTUEState::StorePurchase);
}

void FTUEManager::StepCompleteStorePart()
{
    // CleanFTUE instead of Wait makes the routine's next pass destroy the tutorial. The state
    // changes before CloseStore is called, because CloseStore leaves the panel open while the
    // tutorial is reported to be in its store purchase.
    m_state = FTUEState::CleanFTUE;
    m_prevState = FTUEState::CompleteStorePart;
    if (StoreManager* store = StoreManager::Instance())
    {
        store->CloseStore();
    }
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        profile->SetFTUEStoreCompleted(true);
    }
    SendFTUEEvent("StoreFTUE", 9);
    CoreNeighbours::Get().UploadAnalytics();
}

void FTUEManager::OnNextPressed()
{
    ReportInterface("NextButton", "FTUE");
    HideFinger();
    SetShown(FTUENextButton, false);
    // Set directly, so the first tap follows at the end of a frame without the delay that
    // m_nextState brings.
    m_state = FTUEState::FirstTap;
    SendFTUEEvent("Welcome", 1);
}

void FTUEManager::ElementRevealed()
{
    if (m_prevState == FTUEState::FirstTap)
    {
        HideFinger();
        m_nextState = FTUEState::SecondTap;
        SendFTUEEvent("FirstTap", 2);
    }
    else if (m_prevState == FTUEState::SecondTap)
    {
        HideFinger();
        m_nextState = FTUEState::Merge;
        m_revealed.Reset();
        SendFTUEEvent("SecondTap", 3);
    }
}

void FTUEManager::ElementMerged(int)
{
    if (m_prevState != FTUEState::Merge)
    {
        return;
    }
    HidePanelText();
    ShowPanel(2, false);
    HideFinger();
    // The merge has put the two dishes into one on the first cell: the second holds none.
    bool found = false;
    if (const ElementManager* elements = ElementManager::Instance())
    {
        for (const LineRow cell : {FirstDishCell(), SecondDishCell()})
        {
            if (ElementScript* dish = elements->GetElementScriptAt(cell))
            {
                dish->SetEnabled(true);
                found = true;
            }
        }
    }
    if (!found)
    {
        engine::Console::Warning("FTUEManager: no dish stands on the tutorial cells after the merge");
    }
    m_merged.Reset();
    SendFTUEEvent("Merge", 4);
}

void FTUEManager::UnlockPopupClose()
{
    HideFinger();
    m_state = FTUEState::DishTap;
    m_unlockClose.Reset();
}

void FTUEManager::ElementCreated()
{
    HideFinger();
    // This next state is the one for which the routine waits kFirstPartWaitSeconds instead of
    // kWaitSeconds.
    m_nextState = FTUEState::CompleteFirstPart;
    m_created.Reset();
    m_dishTapped.Reset();
    SendFTUEEvent("DishTap", 5);
}

void FTUEManager::GoldAdded()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    const ElementManager* elements = ElementManager::Instance();
    BigNumber needed;
    needed.CreateFromString(kStoreGold);
    // Gold and room on the board are both required, since an item requests its purchase only when
    // the board has an empty space. Until both hold, the subscription stays and each addition of
    // gold tries again.
    if (profile == nullptr || elements == nullptr || !profile->FTUEFirstCompleted() || !(profile->Wallet() >= needed) ||
        !elements->HasEmptySpace())
    {
        return;
    }
    m_goldAdded.Reset();
    m_state = FTUEState::StoreOpen;
}

void FTUEManager::StoreOpened()
{
    HideFinger();
    ShowPanel(4, false);
    HidePanelText();
    // Scrolling stays off until PurchaseAttempt, so the list cannot be dragged away from under the
    // finger.
    SetStoreScrolling(false);
    m_storeOpened.Reset();
    m_state = FTUEState::StorePurchase;
    SendFTUEEvent("StoreOpen", 7);
}

// The press alone ends the step, whatever the item's level and whether or not the board has room
// for the dish.
void FTUEManager::PurchaseAttempt(int)
{
    SetShown(FTUEPopupFinger, false);
    if (FTUEPopupPanelText)
    {
        FTUEPopupPanelText->SetText("");
    }
    SetShown(FTUEPopupPanel, false);
    SetStoreScrolling(true);
    m_purchase.Reset();
    m_state = FTUEState::CompleteStorePart;
    SendFTUEEvent("Purchase", 8);
}

bool FTUEManager::PlaceTutorialDish(LineRow i_cell)
{
    GameManager* game = GameManager::Instance();
    const ElementManager* elements = ElementManager::Instance();
    ElementScript* dish = nullptr;
    if (game != nullptr && elements != nullptr && game->SpawnElementAt(i_cell, ElementCoverType::Normal, 0))
    {
        dish = elements->GetElementScriptAt(i_cell);
    }
    if (dish == nullptr)
    {
        engine::Console::Warning("FTUEManager: no tutorial dish could be placed on " + CellText(i_cell) +
                                 "; the step shows no finger and waits");
        return false;
    }
    // Switched off from here until the merge, when ElementMerged switches on the dish it finds on
    // the tutorial cells.
    dish->SetEnabled(false);
    return true;
}

void FTUEManager::PlaceFinger(int i_panel)
{
    ShowPanel(i_panel, true);
    SetShown(FTUEFinger, true);
    // An index outside FocusPanel is ignored, and a panel with no finger position leaves the
    // finger shown where it last was.
    if (i_panel < 0 || static_cast<std::size_t>(i_panel) >= FocusPanel.size() || !FTUEFinger)
    {
        return;
    }
    const engine::ObjectRef<engine::GameObject>& panel = FocusPanel[static_cast<std::size_t>(i_panel)];
    if (const engine::GameObject* position = panel ? panel->FindChild(kFingerPos) : nullptr)
    {
        FTUEFinger->transform().SetPosition(position->transform().position());
    }
}

void FTUEManager::HideFinger()
{
    SetShown(FTUEFinger, false);
}

void FTUEManager::ShowPanel(int i_panel, bool i_bShown)
{
    if (i_panel >= 0 && static_cast<std::size_t>(i_panel) < FocusPanel.size())
    {
        SetShown(FocusPanel[static_cast<std::size_t>(i_panel)], i_bShown);
    }
}

void FTUEManager::ShowPanelText(std::string_view i_text)
{
    SetShown(FTUEPanel, true);
    if (FTUEPanelText)
    {
        FTUEPanelText->SetText(std::string(i_text));
    }
}

void FTUEManager::HidePanelText()
{
    if (FTUEPanelText)
    {
        FTUEPanelText->SetText("");
    }
    SetShown(FTUEPanel, false);
}

// TutorialPlayer reads the same vertical flag and does not drag the list while it is off.
void FTUEManager::SetStoreScrolling(bool i_bOn)
{
    StoreManager* store = StoreManager::Instance();
    if (store != nullptr && store->ScrollArea)
    {
        store->ScrollArea->SetVertical(i_bOn);
    }
}

engine::Button* FTUEManager::StorePurchaseButton() const
{
    const StoreManager* store = StoreManager::Instance();
    const engine::GameObject* content = store != nullptr && store->StoreContent ? store->StoreContent.Get() : nullptr;
    // Child 1 is the second item, so at least two children are needed; with fewer, the purchase
    // step logs a warning and goes on without a finger.
    const engine::GameObject* item = content != nullptr && content->childCount() > 1 ? content->GetChild(1) : nullptr;
    return item != nullptr ? item->GetComponentInChildren<engine::Button>() : nullptr;
}
