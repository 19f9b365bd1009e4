#pragma once

#include "ads/service/IAdService.h"
#include "core/services/ServiceAggregator.h"

namespace Brisko::Services::Ads
{
// The advert manager's registry of adapters: the shared aggregator keyed by each adapter's
// GetAdServiceID, plus the advert-specific walks. Main thread only.
class AdServiceAggregator : public ServicesFoundation::ServiceAggregator<AdsModelLayer::IAdService>
{
public:
    AdServiceAggregator();

    [[nodiscard]] bool HasAdServices() const { return HasServices(); }
    [[nodiscard]] AdsModelLayer::IAdService* GetAdService(const ServicesFoundation::ServiceProviderID& i_id) const
    {
        return GetService(i_id);
    }
    // Starts every adapter that is not initialised and asks to start on boot; the first one
    // started becomes primary when there was none.
    void InitBootTimeAdServices();
    // The same walk without the on-boot question.
    void InitAllUninitialisedAdServices();
    // True with no adapters.
    [[nodiscard]] bool AreAllAdServicesInitialised() const;
    // The first present adapter that reports itself initialised.
    [[nodiscard]] AdsModelLayer::IAdService* GetAnyInitialisedAdService() const;
    void GiveGDPRConsent(bool i_bConsent);
    void SetAdvertiserTrackingConsent(bool i_bTrackingAllowed);
};
} // namespace Brisko::Services::Ads
