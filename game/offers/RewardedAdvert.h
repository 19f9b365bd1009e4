#pragma once

#include "ads/app/EAdID.h"
#include "ads/service/AdRequest.h"
#include "engine/routine/Routine.h"

// The advert road the game's rewarded offers share, through the app's advert manager.
class RewardedAdvert
{
public:
    // The advert manager is up and may show the advert now (asked afresh; it may start a load).
    [[nodiscard]] static bool MayShow(Quellmoor::Services::Ads::EAdID i_eAdID);
    // Asks for the advert; true when it started, and the callback then follows on a later frame. The
    // game's sounds are silenced only when it started (a refused advert has no result to restore them).
    static bool Show(Quellmoor::Services::Ads::EAdID i_eAdID,
                     Brisko::Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback, bool i_bSilence = true);
    static void RestoreSounds();
    // Ends once the advert may show, asking once a second of game time; sends "EventId_AdsNotAvailable"
    // first when it may not show at the start. Awaited by an offer's availability routine.
    static engine::Routine WaitUntilAvailable(Quellmoor::Services::Ads::EAdID i_eAdID);
};
