#pragma once

#include "ads/service/AdTypes.h"
#include "core/services/ServiceIdentifiers.h"

#include <functional>
#include <memory>
#include <string>

namespace Brisko::Services::Ads::AdsModelLayer
{
// One show or load request, shared by the manager, the adapter and the result. Construction
// turns the provider "Invalid" into "Any" and an empty placement into "default"; the setters
// store what they are given.
class AdRequest
{
public:
    static constexpr const char* kDefaultPlacementID = "default";

    AdRequest(std::string i_decisionPointID, EAdType i_eAdType);
    AdRequest(std::string i_decisionPointID, const ServicesFoundation::ServiceProviderID& i_adServiceID,
              EAdType i_eAdType, std::string i_adPlacementID);

    void Init(std::string i_decisionPointID, const ServicesFoundation::ServiceProviderID& i_adServiceID,
              EAdType i_eAdType, std::string i_adPlacementID);

    [[nodiscard]] const std::string& GetDecisionPointID() const { return m_decisionPointID; }
    [[nodiscard]] const ServicesFoundation::ServiceProviderID& GetAdServiceID() const { return m_adServiceID; }
    [[nodiscard]] EAdType GetAdType() const { return m_eAdType; }
    [[nodiscard]] const std::string& GetAdPlacementID() const { return m_adPlacementID; }

    void SetAdType(EAdType i_eAdType) { m_eAdType = i_eAdType; }
    void SetAdPlacementID(std::string i_adPlacementID) { m_adPlacementID = std::move(i_adPlacementID); }

private:
    std::string m_decisionPointID;
    ServicesFoundation::ServiceProviderID m_adServiceID{"Any"};
    EAdType m_eAdType = EAdType::Invalid;
    std::string m_adPlacementID;
};

using AdRequestPtr = std::shared_ptr<AdRequest>;

// How a shown advert ended; holds the very request that was shown.
class AdResult
{
public:
    AdResult(AdRequestPtr i_request, EAdResultOutcome i_eOutcome, std::string i_adProviderID,
             std::string i_adProviderVersion, std::string i_adPluginSDKVersion, std::string i_adProviderErrorString,
             bool i_bAdWasClicked, bool i_bPlayerLeftApplication);

    [[nodiscard]] const AdRequestPtr& GetOriginalRequest() const { return m_request; }
    [[nodiscard]] EAdResultOutcome GetOutcome() const { return m_eOutcome; }
    [[nodiscard]] bool IsOutcome(EAdResultOutcome i_eOutcome) const { return m_eOutcome == i_eOutcome; }
    [[nodiscard]] bool WasAdClicked() const { return m_bAdWasClicked; }
    [[nodiscard]] bool DidPlayerLeaveApplication() const { return m_bPlayerLeftApplication; }
    // Read through the request: Invalid and "" without one.
    [[nodiscard]] EAdType GetAdType() const;
    [[nodiscard]] std::string GetAdPlacementID() const;
    [[nodiscard]] const std::string& GetAdProviderID() const { return m_adProviderID; }
    [[nodiscard]] const std::string& GetAdProviderVersion() const { return m_adProviderVersion; }
    [[nodiscard]] const std::string& GetAdPluginSDKVersion() const { return m_adPluginSDKVersion; }
    [[nodiscard]] const std::string& GetAdProviderErrorString() const { return m_adProviderErrorString; }

private:
    AdRequestPtr m_request;
    EAdResultOutcome m_eOutcome;
    std::string m_adProviderID;
    std::string m_adProviderVersion;
    std::string m_adPluginSDKVersion;
    std::string m_adProviderErrorString;
    bool m_bAdWasClicked;
    bool m_bPlayerLeftApplication;
};

using AdResultPtr = std::shared_ptr<AdResult>;

// Receives the result of a show. The manager calls the caller's on the main thread; an adapter
// may call the manager's from any thread.
using OnAdReturnedCallback = std::function<void(const AdResultPtr&)>;
} // namespace Brisko::Services::Ads::AdsModelLayer
