#pragma once

#include "ads/app/EAdID.h"
#include "ads/service/AdRequest.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace Quellmoor::Services::Ads
{
// Would keep a banner of its advert id at the bottom of the screen; in this app it switches itself
// off (and hides any banner) as soon as it is initialised, so its routine never runs.
class AdBannerManager : public engine::Component
{
    ENGINE_COMPONENT(AdBannerManager, "Quellmoor.Services.Ads.AdBannerManager")

public:
    static constexpr float kManagerPollSeconds = 5.0f;
    static constexpr float kStartDelaySeconds = 3.0f;
    static constexpr float kRetrySeconds = 60.0f;

    void Init(EAdID i_eAdID);
    // Stops the routines and disables the component; outside teardown also hides the banner.
    void StopSelf(bool i_bInTeardown);
    void OnBannerAdReturned(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr&) {}
    engine::Routine ShowBannerRoutine();

    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] EAdID GetAdIDToUse() const { return m_eAdIDToUse; }

protected:
    void OnDestroy() override { StopSelf(true); }

private:
    EAdID m_eAdIDToUse = EAdID::Invalid;
    bool m_bInitialised = false;
};
} // namespace Quellmoor::Services::Ads
