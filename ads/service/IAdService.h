/*
 * Sets out what an advert provider must offer, who hears about its progress, and how a rule is
 * asked for. An adapter is given its configuration and placement ids, is told to load an advert
 * for a placement, is asked whether one is available, and is then told to show it. Results return
 * by three routes: a callback for interstitials and reward videos, a listener for offerwalls, and
 * none for banners. Consent is passed in through separate calls.
 */
#pragma once

#include "ads/service/AdRequest.h"
#include "ads/service/AdTypes.h"
#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceMetaData.h"
#include "core/services/ServiceObjectRef.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brisko::Services::Ads::AdsModelLayer
{
using AdPlacementIDsByAdType = std::map<EAdType, std::set<std::string>>;

// Told of offerwall progress by the adapter showing one.
class IOfferwallListener
{
public:
    virtual ~IOfferwallListener() = default;
    virtual void OnOfferwallOpened() = 0;
    virtual void OnOfferwallClosed() = 0;
    // Credits arrive as an event of their own, apart from opening and closing, so code that grants
    // them should not wait for the close.
    virtual void OnOfferwallAwardedUserWithCredits(const AdResultPtr& i_result, int i_credits) = 0;
};

// Registered with the advert manager by its id; told on the main thread.
class IAdEventListener
{
public:
    virtual ~IAdEventListener() = default;
    [[nodiscard]] virtual std::string GetAdEventListenerID() = 0;
    virtual void OnAdShowStart(const AdRequestPtr& i_request) = 0;
    virtual void OnAdClosed(const AdResultPtr& i_result) = 0;
};

// An advert provider adapter. The manager calls everything on the main thread; the result
// callbacks of the two show calls may be called from any thread.
class IAdService
{
public:
    virtual ~IAdService() = default;
    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetAdServiceID() = 0;
    [[nodiscard]] virtual std::shared_ptr<ServicesFoundation::IServiceMetaData> GetAdServiceMetaData() = 0;
    virtual void AdService_Init(const ServicesFoundation::ServiceObjectRef& i_config) = 0;
    [[nodiscard]] virtual bool AdService_ShouldThisServiceBeInitialisedOnBoot() = 0;
    [[nodiscard]] virtual bool AdService_IsInitialised() = 0;
    // The list is passed by pointer, so an implementation has to cope with null as well as with an
    // empty list.
    virtual void AdService_SetAdPlacementIDs(EAdType i_eAdType,
                                             const std::vector<std::string>* i_adPlacementIDList) = 0;
    // The map also comes back as a pointer, so test it for null before reading.
    [[nodiscard]] virtual const AdPlacementIDsByAdType* AdService_GetAllAdPlacementIDs() = 0;
    [[nodiscard]] virtual bool AdService_HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID) = 0;
    [[nodiscard]] virtual bool AdService_IsAdTypeSupported(EAdType i_eAdType) = 0;
    [[nodiscard]] virtual bool AdService_IsBannerAdAvailable(const std::string& i_adPlacementID) = 0;
    [[nodiscard]] virtual bool AdService_IsRewardVideoAvailable(const std::string& i_adPlacementID) = 0;
    [[nodiscard]] virtual bool AdService_IsInterstitialAvailable(const std::string& i_adPlacementID) = 0;
    [[nodiscard]] virtual bool AdService_IsOfferwallAvailable(const std::string& i_adPlacementID) = 0;
    // Takes the advert type as a value, so a caller that holds an EAdType needs no switch over the
    // four questions above.
    [[nodiscard]] virtual bool AdService_IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID) = 0;
    // The load calls return nothing and take no callback; the availability questions above are how
    // this interface tells whether an advert is ready.
    virtual void AdService_LoadBanner(const std::string& i_adPlacementID) = 0;
    virtual void AdService_LoadInterstitial(const std::string& i_adPlacementID) = 0;
    virtual void AdService_LoadRewardVideo(const std::string& i_adPlacementID) = 0;
    virtual void AdService_LoadOfferwall(const std::string& i_adPlacementID) = 0;
    // One call both shows and hides, chosen by the flag, and it has neither a return value nor a
    // callback.
    virtual void AdService_ShowBanner(const AdRequestPtr& i_request, bool i_bShow) = 0;
    // The advert's result comes through the callback, not through the returned bool. State that
    // the callback shares with the main thread must be handed over or locked.
    virtual bool AdService_ShowInterstitial(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback) = 0;
    virtual bool AdService_ShowRewardVideo(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback) = 0;
    // Uses a listener in place of a single callback because opening, awarding and closing are
    // separate events. The pointer carries no ownership, so the listener has to outlive the
    // offerwall.
    virtual bool AdService_ShowOfferwall(const AdRequestPtr& i_request, IOfferwallListener* i_listener) = 0;
    virtual void AdService_SetAdRequestReference(const AdRequestPtr& i_request) = 0;
    virtual void AdService_SetBannerPosition(EBannerPosition i_ePosition) = 0;
    [[nodiscard]] virtual bool AdService_IsBannerShowing() = 0;
    virtual void AdService_SetOfferwallResultHandler(IOfferwallListener* i_handler) = 0;
    virtual void AdService_GiveGDPRConsent(bool i_bConsent) = 0;
    virtual void AdService_SetAdvertiserTrackingConsent(bool i_bTrackingAllowed) = 0;
};
} // namespace Brisko::Services::Ads::AdsModelLayer

namespace Brisko::Services::Ads::AdsRules
{
// The one question the advert service asks of a rule system.
class IRuleSystem
{
public:
    virtual ~IRuleSystem() = default;
    // Not const, so an implementation may change its own state while answering; don't assume that
    // asking twice has no effect.
    [[nodiscard]] virtual bool CheckRule(const std::string& i_ruleID) = 0;
};
} // namespace Brisko::Services::Ads::AdsRules
