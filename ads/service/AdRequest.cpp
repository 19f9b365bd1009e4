/*
 * Builds advert requests with usable defaults and the results that refer back to them. Both
 * request constructors go through Init, so the same replacement of provider and placement applies
 * to each. A result shares ownership of its request and reads the advert type and placement from
 * it on demand.
 */
#include "ads/service/AdRequest.h"

namespace Brisko::Services::Ads::AdsModelLayer
{
using ServicesFoundation::ServiceProviderID;
using ServicesFoundation::ServiceProviderIDConstants;

AdRequest::AdRequest(std::string i_decisionPointID, EAdType i_eAdType)
{
    // The short form leaves the provider open and names the default placement outright.
    Init(std::move(i_decisionPointID), ServiceProviderIDConstants::ANY, i_eAdType, kDefaultPlacementID);
}

AdRequest::AdRequest(std::string i_decisionPointID, const ServiceProviderID& i_adServiceID, EAdType i_eAdType,
                     std::string i_adPlacementID)
{
    Init(std::move(i_decisionPointID), i_adServiceID, i_eAdType, std::move(i_adPlacementID));
}

void AdRequest::Init(std::string i_decisionPointID, const ServiceProviderID& i_adServiceID, EAdType i_eAdType,
                     std::string i_adPlacementID)
{
    m_decisionPointID = std::move(i_decisionPointID);
    // For example, a request made with INVALID is stored with ANY, while a specific provider id is
    // kept as given.
    m_adServiceID =
        i_adServiceID == ServiceProviderIDConstants::INVALID ? ServiceProviderIDConstants::ANY : i_adServiceID;
    m_eAdType = i_eAdType;
    m_adPlacementID = i_adPlacementID.empty() ? std::string(kDefaultPlacementID) : std::move(i_adPlacementID);
}

AdResult::AdResult(AdRequestPtr i_request, EAdResultOutcome i_eOutcome, std::string i_adProviderID,
                   std::string i_adProviderVersion, std::string i_adPluginSDKVersion,
                   std::string i_adProviderErrorString, bool i_bAdWasClicked, bool i_bPlayerLeftApplication)
    : m_request(std::move(i_request)), m_eOutcome(i_eOutcome), m_adProviderID(std::move(i_adProviderID)),
      m_adProviderVersion(std::move(i_adProviderVersion)), m_adPluginSDKVersion(std::move(i_adPluginSDKVersion)),
      m_adProviderErrorString(std::move(i_adProviderErrorString)), m_bAdWasClicked(i_bAdWasClicked),
      m_bPlayerLeftApplication(i_bPlayerLeftApplication)
{
}

EAdType AdResult::GetAdType() const
{
    // Read at call time, so a later SetAdType on the shared request also changes what the result
    // reports.
    return m_request ? m_request->GetAdType() : EAdType::Invalid;
}

std::string AdResult::GetAdPlacementID() const
{
    // Returned by value because without a request there is no stored string to refer to.
    return m_request ? m_request->GetAdPlacementID() : std::string();
}
} // namespace Brisko::Services::Ads::AdsModelLayer
