/*
 * Lets the adapter load, show and destroy a placement without knowing its ad format.
 */
#pragma once

#include "ads/admob/GoogleAdMobPlacementSettingsStructure.h"
#include "engine/kits/admob/AdMobKit.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature
{
// The adapter's object for one placement of the file.
class IAdPlacement
{
public:
    // Virtual so that deleting through this interface runs the format's destructor, where
    // KitAdPlacement clears the kit object's events.
    virtual ~IAdPlacement() = default;
    [[nodiscard]] virtual AdPlacementSettings& GetSettings() = 0;
    [[nodiscard]] virtual bool IsAdLoaded() const = 0;
    // In KitAdPlacement true means the load was started; its outcome arrives later as an event.
    virtual bool LoadAd(const engine::kits::admob::AdRequest& i_request) = 0;
    virtual bool ShowAdIfLoaded() = 0;
    virtual void Destroy() = 0;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature
