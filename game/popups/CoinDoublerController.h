#pragma once

#include "ads/service/AdRequest.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"

#include <string>

// The popup that sells doubler hours for a rewarded advert: each finished advert adds HoursPerDouble
// hours to the profile's doubler clock. The advert is offered while less than AllowedNumber doublings
// (less an hour) are left and the advert service may show it, checked on opening and every second.
class CoinDoublerController : public engine::Component
{
    ENGINE_COMPONENT(CoinDoublerController, "CoinDoublerController")

public:
    // Raised after a finished advert added doubler time.
    static engine::Event<> OnFastCoin;

    // Set on the scene.
    engine::ObjectRef<engine::Button> DoubleButton;
    engine::ObjectRef<engine::Image> BarProgress;
    engine::ObjectRef<engine::Text> TimeLeftText;
    int HoursPerDouble = 4;
    int AllowedNumber = 3;

    void OpenPopup();
    void ClosePopup();
    void DoublePressed();
    void UpdatePopup();
    void RewardAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result);

    // t seconds as "hh:mm:ss", with "d." in front from a day on.
    static std::string FormatTimeLeft(float i_fSeconds);

protected:
    void OnEnable() override;

private:
    engine::Routine CheckForAdsRoutine();
};
