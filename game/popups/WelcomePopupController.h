#pragma once

#include "ads/service/AdRequest.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/economy/BigNumber.h"

// Pays the gold the board would have made while the player was away, on the game's start and on every
// return from the background: the time since the profile's exit time, capped at MaxMinutes, times the
// production rate. From MinMinutes away (with the tutorial done) a popup shows the amount and offers a
// rewarded advert that doubles it; every start and return ends in one settlement.
class WelcomePopupController : public engine::Component
{
    ENGINE_COMPONENT(WelcomePopupController, "WelcomePopupController")

public:
    // Set on the scene.
    engine::ObjectRef<engine::GameObject> Group;
    engine::ObjectRef<engine::Text> EarningText;
    engine::ObjectRef<engine::Text> DoubleDescriptionText;
    engine::ObjectRef<engine::Text> DoubleAmountText;
    engine::ObjectRef<engine::Button> DoubleButton;
    float MinMinutes = 5.0f;
    float MaxMinutes = 120.0f;

    void GameStarted();
    void DoublePressed();
    void ClosePopup();
    // The settlement: pays the doubled amount on a finished advert, else the plain one.
    void RewardAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result);

    bool IsShown() const { return Group && Group->activeSelf(); }
    const BigNumber& Earnings() const { return m_earnings; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine CheckAdsAvailable();
    static void SetEnabled(engine::Text* i_pText, bool i_bEnabled);

    bool m_gameStarted = false;
    bool m_fromBackground = false;
    BigNumber m_earnings;
    BigNumber m_doubleEarnings;
    bool m_adsShowing = false;
    engine::Subscription m_gameInitialised;
};
