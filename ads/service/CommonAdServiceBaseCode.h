#pragma once

#include "ads/service/IAdService.h"

namespace Brisko::Services::Ads::AdsModelLayer
{
// The placement bookkeeping an adapter owns: placement ids per advert type (each set always
// holds "default"), the adapter's provider id and the latest request handed over before a show.
class CommonAdServiceBaseCode
{
public:
    static constexpr const char* kLogTag = "AdServiceBase";

    // Once: one set holding "default" for Banner, Interstitial, Reward and Offerwall.
    void Init();
    [[nodiscard]] bool IsInitialised() const { return m_bIsBaseInitialised; }

    // A null list changes nothing; otherwise the type's set becomes "default" plus the ids.
    void SetAdPlacementIDs(EAdType i_eAdType, const std::vector<std::string>* i_adPlacementIDList);
    [[nodiscard]] const AdPlacementIDsByAdType& GetAllAdPlacementIDs() const { return m_adPlacementIDsByAdType; }
    [[nodiscard]] bool HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID) const;

    void SetServiceID(const ServicesFoundation::ServiceProviderID& i_id) { m_serviceProviderID = i_id; }
    [[nodiscard]] const ServicesFoundation::ServiceProviderID& GetServiceID() const { return m_serviceProviderID; }
    void SetAdRequestReference(AdRequestPtr i_request) { m_latestAdRequest = std::move(i_request); }
    [[nodiscard]] const AdRequestPtr& GetLatestAdRequest() const { return m_latestAdRequest; }

private:
    ServicesFoundation::ServiceProviderID m_serviceProviderID{"Invalid"};
    AdRequestPtr m_latestAdRequest;
    AdPlacementIDsByAdType m_adPlacementIDsByAdType;
    bool m_bIsBaseInitialised = false;
};
} // namespace Brisko::Services::Ads::AdsModelLayer
