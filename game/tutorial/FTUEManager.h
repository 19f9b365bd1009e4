#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/board/LineRow.h"

#include <string_view>
#include <vector>

// The first-time tutorial of the core scene. Its first part welcomes the player, places two dishes on fixed
// cells to uncover, has them merged, waits for the new-food popup to close and for one dish from the spawner;
// its store part begins once the wallet holds 3000 gold while a cell is free and waits for the store to open
// and a buy button to be pressed. The profile records each part as done. One routine runs the steps; each
// step subscribes the handlers it waits for and they unsubscribe when it ends. State is the last step
// entered; production, dish input, the spawner and the store read it (through the board's and the core loop's
// neighbours) while a tutorial exists. After both parts the tutorial destroys its object.
class FTUEManager : public engine::Component
{
    ENGINE_COMPONENT(FTUEManager, "FTUEManager")

public:
    enum class FTUEState : int
    {
        Inactive = 0,
        Welcome,
        FirstTap,
        SecondTap,
        Merge,
        DishTap,
        CompleteFirstPart,
        StoreOpen,
        StorePurchase,
        CompleteStorePart,
        CleanFTUE,
        Wait,
        Noof,
    };

    static constexpr int kFocusPanels = 5;
    static constexpr float kWaitSeconds = 1.0f;
    static constexpr float kFirstPartWaitSeconds = 0.15f;
    static constexpr std::string_view kStoreGold = "3000";
    static constexpr std::string_view kFingerPos = "FingerPos";

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static FTUEManager* Instance() { return engine::Published<FTUEManager>(); }

    // The last state whose step ran; Noof before the first.
    FTUEState State() const { return m_prevState; }
    static LineRow FirstDishCell() { return {2, 2}; }
    static LineRow SecondDishCell() { return {2, 1}; }

    // The welcome step's button.
    void OnNextPressed();
    // Reports one step: its name and number, then "EventId_FtueStep".
    static void SendFTUEEvent(std::string_view i_stepName, int i_step);

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> TopGroup;
    engine::ObjectRef<engine::GameObject> BottomGroup;
    engine::ObjectRef<engine::GameObject> DishButton;
    engine::ObjectRef<engine::GameObject> StoreButton;
    // Carries an animator with the triggers "merge" and "click".
    engine::ObjectRef<engine::GameObject> FTUEFinger;
    engine::ObjectRef<engine::GameObject> FTUEPopupFinger;
    // 0 first dish, 1 second dish, 2 merge, 3 spawner, 4 store button; each with a child "FingerPos".
    std::vector<engine::ObjectRef<engine::GameObject>> FocusPanel;
    engine::ObjectRef<engine::GameObject> FTUEPanel;
    engine::ObjectRef<engine::Text> FTUEPanelText;
    engine::ObjectRef<engine::GameObject> FTUEPopupPanel;
    engine::ObjectRef<engine::Text> FTUEPopupPanelText;
    engine::ObjectRef<engine::GameObject> FTUENextButton;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine StartFTUERoutine();
    // Runs the step of m_state: it either waits (m_prevState its state, m_state Wait) or moves m_state on.
    void RunStep();
    void StepWelcome();
    void StepFirstTap();
    void StepSecondTap();
    void StepMerge();
    void StepDishTap();
    void StepCompleteFirstPart();
    void StepStoreOpen();
    void StepStorePurchase();
    void StepCompleteStorePart();
    void WaitIn(FTUEState i_state);

    void GameInit();
    void ElementRevealed();
    void ElementMerged(int i_newLevel);
    void UnlockPopupClose();
    void ElementCreated();
    void GoldAdded();
    void StoreOpened();
    void PurchaseAttempt(int i_level);

    // A level-0 covered dish on the cell, its component disabled (no production); false (and a warning) when
    // the cell took none.
    bool PlaceTutorialDish(LineRow i_cell);
    void PlaceFinger(int i_panel);
    void HideFinger();
    void ShowPanel(int i_panel, bool i_bShown);
    void ShowPanelText(std::string_view i_text);
    void HidePanelText();
    void SetStoreScrolling(bool i_bOn);
    // The buy button the popup finger points at: the first button in the store content's second child.
    engine::Button* StorePurchaseButton() const;

    engine::ServiceToken m_publication;

    FTUEState m_state = FTUEState::Inactive;
    FTUEState m_nextState = FTUEState::Noof;
    FTUEState m_prevState = FTUEState::Noof;

    engine::Subscription m_gameInit;
    engine::Subscription m_revealed;
    engine::Subscription m_merged;
    engine::Subscription m_unlockClose;
    engine::Subscription m_created;
    engine::Subscription m_dishTapped;
    engine::Subscription m_goldAdded;
    engine::Subscription m_storeOpened;
    engine::Subscription m_purchase;
};
