/*
 * Serves banner, interstitial and rewarded adverts by tracking each load and show as a record
 * keyed by placement ID, from the request until a kit event or a timeout ends it. The stores
 * holding those records are optionals that start empty, so initialisation has to come before loads
 * and shows. Kit events come back through the handlers, which update the records and the showing
 * flags that the query methods read. A rewarded show needs two events to settle, so it has its own
 * set of fields and a short wait. Offerwalls are refused throughout.
 */
#pragma once

#include "ads/admob/AdProgressStores.h"
#include "ads/admob/GoogleAdMobBaseConfigSettings.h"
#include "ads/admob/GoogleAdMobPlacementSettingsStructure.h"
#include "ads/admob/IAdPlacement.h"
#include "ads/admob/KitEventInbox.h"
#include "ads/admob/LoggerModule.h"
#include "ads/service/CommonAdServiceBaseCode.h"
#include "ads/service/IAdService.h"
#include "engine/event/Event.h"
#include "engine/kits/admob/AdMobKit.h"
#include "engine/object/Component.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
namespace AdFormats
{
// Forward declarations are enough here because the header only passes pointers to these types. A
// source file that calls their members has to include the header of that format.
class BannerAdPlacement;
class InterstitialAdPlacement;
class RewardAdPlacement;
} // namespace AdFormats

// The AdMob advert adapter: a scene component added to its hook's object. It reads its
// placements from the placement file at AdService_Init, starts the kit and serves banners,
// interstitials and rewarded adverts through it.
//
// Threads: the kit may report on its own threads. Initialisation completion only sets the
// atomic state; every advert event is posted to the inbox and handled at the start of the
// adapter's frame update, so the stores and the settlement fields are main-thread only.
class GoogleAdMobBase : public engine::Component, public Services::Ads::AdsModelLayer::IAdService
{
    ENGINE_COMPONENT(GoogleAdMobBase, "Brisko.ServiceProviders.TavrikAdaptersGoogleAdMob.GoogleAdMobBase")

public:
    using AdRequestPtr = Services::Ads::AdsModelLayer::AdRequestPtr;
    using AdResultPtr = Services::Ads::AdsModelLayer::AdResultPtr;
    using EAdType = Services::Ads::AdsModelLayer::EAdType;
    using EAdResultOutcome = Services::Ads::AdsModelLayer::EAdResultOutcome;
    using OnAdReturnedCallback = Services::Ads::AdsModelLayer::OnAdReturnedCallback;

    // These IDs stand in when a caller gives no placement ID. They replace only an absent
    // optional; an ID that is given is used as it is.
    static constexpr const char* kDefaultBannerAd = "DefaultBannerAd";
    static constexpr const char* kDefaultInterstitialAd = "DefaultInterstitialAd";
    static constexpr const char* kDefaultRewardAd = "DefaultRewardAd";
    // Real seconds the rewarded outcome waits for the other of its close and reward events.
    static constexpr float kRewardOutcomeWaitSeconds = 1.5f;
    // A load the kit never answers is failed after this many unscaled seconds.
    static constexpr double kLoadRecordTimeoutSeconds = 60.0;

    GoogleAdMobBase() = default;
    GoogleAdMobBase(const GoogleAdMobBase&) = delete;
    // Kit callbacks may still be pending when this runs, which is why the init state and the inbox
    // are held by shared pointers and not as plain members.
    ~GoogleAdMobBase() override;

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetAdServiceID() override;
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetAdServiceMetaData() override;
    void AdService_Init(const Services::ServicesFoundation::ServiceObjectRef& i_config) override;
    [[nodiscard]] bool AdService_ShouldThisServiceBeInitialisedOnBoot() override;
    // Reads the atomic directly and not through the inbox, so the answer can turn true between two
    // calls in the same frame. Initialising still counts as not initialised.
    [[nodiscard]] bool AdService_IsInitialised() override { return *m_eInitState == EInitState::Initialised; }
    void AdService_SetAdPlacementIDs(EAdType i_eAdType, const std::vector<std::string>* i_adPlacementIDList) override;
    [[nodiscard]] const Services::Ads::AdsModelLayer::AdPlacementIDsByAdType* AdService_GetAllAdPlacementIDs() override;
    [[nodiscard]] bool AdService_HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsAdTypeSupported(EAdType i_eAdType) override;
    [[nodiscard]] bool AdService_IsBannerAdAvailable(const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsRewardVideoAvailable(const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsInterstitialAvailable(const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsOfferwallAvailable(const std::string&) override { return false; }
    [[nodiscard]] bool AdService_IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID) override;
    void AdService_LoadBanner(const std::string& i_adPlacementID) override;
    void AdService_LoadInterstitial(const std::string& i_adPlacementID) override;
    void AdService_LoadRewardVideo(const std::string& i_adPlacementID) override;
    // Creates no load record, so AdService_IsOfferwallBeingLoaded stays false after this call.
    void AdService_LoadOfferwall(const std::string&) override {}
    void AdService_ShowBanner(const AdRequestPtr& i_request, bool i_bShow) override;
    bool AdService_ShowInterstitial(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback) override;
    bool AdService_ShowRewardVideo(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback) override;
    // Refuses at once without touching the request or the listener, so a caller must act on the
    // false return and not wait for a listener call.
    bool AdService_ShowOfferwall(const AdRequestPtr&, Services::Ads::AdsModelLayer::IOfferwallListener*) override
    {
        return false;
    }
    void AdService_SetAdRequestReference(const AdRequestPtr& i_request) override;
    void AdService_SetBannerPosition(Services::Ads::AdsModelLayer::EBannerPosition i_ePosition) override;
    // Answers for banners as a whole. AdService_IsBannerAdBeingShown is the one to ask about a
    // single placement.
    [[nodiscard]] bool AdService_IsBannerShowing() override { return m_bBannerShowing; }
    void AdService_SetOfferwallResultHandler(Services::Ads::AdsModelLayer::IOfferwallListener*) override {}
    // Kept and passed to the kit with every request: non-personalised until consent is given.
    void AdService_GiveGDPRConsent(bool i_bConsent) override { m_bGDPRConsentGiven = i_bConsent; }
    // The value is dropped: no field changes, and the requests made for the kit are the same for
    // true and false.
    void AdService_SetAdvertiserTrackingConsent(bool) override {}

    [[nodiscard]] virtual std::string GetAdServiceName();

    [[nodiscard]] bool AdService_IsBannerAdBeingLoaded(const std::optional<std::string>& i_adPlacementID) const;
    [[nodiscard]] bool AdService_IsInterstitialBeingLoaded(const std::optional<std::string>& i_adPlacementID) const;
    [[nodiscard]] bool AdService_IsRewardVideoBeingLoaded(const std::optional<std::string>& i_adPlacementID) const;
    [[nodiscard]] bool AdService_IsOfferwallBeingLoaded(const std::optional<std::string>&) const { return false; }
    // Tests the store first because it is empty until set up, and reading an empty optional is
    // undefined; until then the answer is false. With no ID, the lookup is for "DefaultBannerAd".
    // The store is given just the ID and not the advert type, so the caller must pass a banner's
    // ID for the answer to be about a banner.
    [[nodiscard]] bool AdService_IsBannerAdBeingShown(const std::optional<std::string>& i_adPlacementID) const
    {
        return m_inProgressAdShowStore &&
               m_inProgressAdShowStore->HasEntryWithAdPlacementID(i_adPlacementID.value_or(kDefaultBannerAd));
    }
    // Works like the banner check, with "DefaultInterstitialAd" as the fallback ID.
    [[nodiscard]] bool AdService_IsInterstitialBeingShown(const std::optional<std::string>& i_adPlacementID) const
    {
        return m_inProgressAdShowStore &&
               m_inProgressAdShowStore->HasEntryWithAdPlacementID(i_adPlacementID.value_or(kDefaultInterstitialAd));
    }
    [[nodiscard]] bool AdService_IsRewardVideoBeingShown(const std::optional<std::string>& i_adPlacementID) const;
    [[nodiscard]] bool AdService_IsOfferwallBeingShown(const std::optional<std::string>&) const { return false; }
    [[nodiscard]] bool AdService_IsAdBeingLoaded(EAdType i_eAdType,
                                                 const std::optional<std::string>& i_adPlacementID) const;
    [[nodiscard]] bool AdService_IsAdBeingShown(EAdType i_eAdType,
                                                const std::optional<std::string>& i_adPlacementID) const;
    // Reads a flag instead of the show store, so it needs no placement ID and can be called before
    // the stores exist.
    [[nodiscard]] bool AdService_IsAnyRewardVideoBeingShown() const { return m_bRewardAdShowing; }
    [[nodiscard]] bool AdService_IsAnyInterstitialBeingShown() const { return m_bInterstitialAdShowing; }
    [[nodiscard]] bool ShouldWeOnlyUseGoogleAdMobTestAdUnits() const { return false; }

    // The adapter's map shares ownership of the placements, so the pointer is borrowed: don't
    // delete it or keep it beyond the adapter's life.
    [[nodiscard]] GoogleAdMobPlacementsFeature::IAdPlacement* GetPlacementInstanceByID(const std::string& i_ID) const;
    [[nodiscard]] AdFormats::RewardAdPlacement* GetRewardAdPlacementInstanceByID(const std::string& i_ID) const;
    [[nodiscard]] AdFormats::BannerAdPlacement* GetBannerAdPlacementInstanceByID(const std::string& i_ID) const;
    [[nodiscard]] AdFormats::InterstitialAdPlacement*
    GetInterstitialAdPlacementInstanceByID(const std::string& i_ID) const;
    // Gives one definite ID for lookups: no value becomes "DefaultBannerAd", while "Shop" stays
    // "Shop". It doesn't check that a placement with that ID exists.
    [[nodiscard]] std::string FilterBannerPlacementID(const std::optional<std::string>& i_ID) const
    {
        return i_ID.value_or(kDefaultBannerAd);
    }
    [[nodiscard]] std::string FilterInterstitialPlacementID(const std::optional<std::string>& i_ID) const
    {
        return i_ID.value_or(kDefaultInterstitialAd);
    }
    [[nodiscard]] std::string FilterRewardVideoPlacementID(const std::optional<std::string>& i_ID) const
    {
        return i_ID.value_or(kDefaultRewardAd);
    }
    // Null until settings have been assigned. The const covers the pointer only, so a caller can
    // still change the settings object, and the adapter sees the change.
    [[nodiscard]] const std::shared_ptr<GoogleAdMobBaseConfigSettings>& GetSettings() const { return m_settings; }
    [[nodiscard]] bool IsGDPRConsentGiven() const { return m_bGDPRConsentGiven; }

    // Turns an outcome into the show record's result and removes the record.
    void BuildAndSendAdLoadResult(const std::string& i_ID, bool i_bLoaded);
    void BuildAndSendAdShowResult(const std::string& i_ID, EAdResultOutcome i_eOutcome);
    // Being const, it changes no flag or field of the adapter, so building a result is separate
    // from sending it and removing the record.
    [[nodiscard]] AdResultPtr CreateAdShowResultObject(const AdRequestPtr& i_request,
                                                       EAdResultOutcome i_eOutcome) const;

protected:
    // Advert events wait for this call, so the showing flags and the records can lag behind the
    // kit by about a frame. An event posted after the inbox is emptied is handled in the next
    // update.
    void Update() override;

private:
    // Starts at NotStarted. Callers outside see just a bool, so they can't tell an adapter that
    // was never started from one still waiting for the kit.
    enum class EInitState
    {
        NotStarted,
        Initialising,
        Initialised,
    };

    void LoadAdPlacementSettingsFile();
    // Returns a new request by value, so a change of consent reaches later requests but not
    // adverts already asked for.
    [[nodiscard]] engine::kits::admob::AdRequest MakeKitRequest() const;
    [[nodiscard]] bool InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType i_eAdType) const;
    // Keeps a silent kit from leaving a placement marked as loading for good. With the limit at 60
    // seconds, a load started at 100 is still waiting at 150 and is due to fail by 161.
    void ExpireStaleLoadRecords();
    // The two overloads differ only in the error's pointer type, so a bare nullptr is ambiguous
    // and needs a cast to one of them.
    void LogAdError(const std::string& i_placementID, const std::string& i_operation,
                    const engine::kits::admob::LoadAdError* i_loadError);
    void LogAdError(const std::string& i_placementID, const std::string& i_operation,
                    const engine::kits::admob::AdError* i_error);

    // The settings come by non-const reference, so adding a placement may alter the caller's
    // entry. Pass the stored entry and not a temporary.
    void AddRewardAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings& io_settings);
    void AddInterstitialAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings& io_settings);
    void AddBannerAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings& io_settings);
    // Starts a placement's load; a load the kit was never asked for fails at once.
    void StartPlacementLoad(GoogleAdMobPlacementsFeature::IAdPlacement& io_placement, const std::string& i_ID,
                            const char* i_operation);

    // The handlers take a placement ID and not a pointer because an event sits in the inbox for a
    // while; the ID is enough to find the matching record or placement when it is handled.
    void HandleOnBannerAdLoaded(const std::string& i_ID);
    void HandleOnBannerAdFailedToLoad(const std::string& i_ID, const engine::kits::admob::LoadAdError& i_error);
    void HandleOnBannerAdOpening(const std::string& i_ID);
    void HandleOnBannerAdClosed(const std::string& i_ID);

    void HandleOnInterstitialAdLoaded(const std::string& i_ID);
    void HandleOnInterstitialAdFailedToLoad(const std::string& i_ID, const engine::kits::admob::LoadAdError& i_error);
    void HandleOnInterstitialAdOpening(const std::string& i_ID);
    void HandleOnInterstitialAdFailedToShow(const std::string& i_ID, const engine::kits::admob::AdError& i_error);
    // Deliberately has no effect: an impression neither starts nor ends a show, so no record or
    // flag changes.
    void HandleOnInterstitialAdRecordedImpression(const std::string&) {}
    void HandleOnInterstitialAdClosed(const std::string& i_ID);

    void HandleOnRewardAdLoaded(const std::string& i_ID);
    void HandleOnRewardAdFailedToLoad(const std::string& i_ID, const engine::kits::admob::LoadAdError& i_error);
    void HandleOnRewardAdOpening(const std::string& i_ID);
    void HandleOnRewardAdFailedToShow(const std::string& i_ID, const engine::kits::admob::AdError& i_error);
    void HandleOnRewardAdRecordedImpression(const std::string&) {}
    // The reward and the close can come in either order, so neither alone settles the show. If the
    // close comes first and the reward 0.4 seconds later, that is within the 1.5 second wait and
    // both count towards the outcome.
    void HandleOnRewardAdRewarded(const std::string& i_ID, const engine::kits::admob::RewardItem& i_reward);
    void HandleOnRewardAdClosed(const std::string& i_ID);
    // Receives the placement ID alone, so the amount paid is not available here.
    void HandleOnAdPaidEvent(const std::string& i_ID);
    void StartRewardAdOutcomeProcessing(const std::string& i_ID);
    // Takes no ID, so it depends on the fields for the current rewarded show. Those must stay
    // intact until the outcome has been settled.
    void CompleteRewardAdOutcomeProcessing();

    std::shared_ptr<GoogleAdMobBaseConfigSettings> m_settings;
    GoogleAdMobPlacementsFeature::GoogleAdMobPlacementSettingsStructure m_placementSettingsStructure;
    // This, the two stores and the logger are optionals that start empty. Check or fill them
    // before use, since dereferencing an empty one is undefined.
    std::optional<Services::Ads::AdsModelLayer::CommonAdServiceBaseCode> m_commonAdServiceBaseCode;
    // Keyed by ID alone, whatever the format, so a banner and an interstitial can't both be held
    // under the same ID.
    std::map<std::string, std::shared_ptr<GoogleAdMobPlacementsFeature::IAdPlacement>> m_placementInstancesByID;
    std::optional<AdProgress::AdLoadRequestProgressStore> m_inProgressAdLoadStore;
    std::optional<AdProgress::AdShowRequestProgressStore> m_inProgressAdShowStore;
    Services::Ads::AdsModelLayer::EBannerPosition m_eBannerAdPosition =
        Services::Ads::AdsModelLayer::EBannerPosition::Bottom;
    bool m_bBannerShowing = false;
    bool m_bRewardAdShowing = false;
    bool m_bInterstitialAdShowing = false;
    // There is one set of settlement fields, from here to the wait timer, so just one rewarded
    // show can be tracked at a time. Clear them between shows: a close or reward flag left set
    // would count towards the next show's outcome.
    std::string m_currentShownRewardAdPlacementID;
    bool m_bCurrentShownRewardAdCloseEventReceived = false;
    bool m_bCurrentShownRewardAdOnRewardGrantedEventReceived = false;
    bool m_bCurrentShownRewardAdDeemedUserEligibleForReward = false;
    bool m_bCurrentShownRewardAdOutcomeProcessingWaitDelayOn = false;
    float m_currentShownRewardAdOutcomeProcessingWaitDelayTimer = 0.0f;
    std::optional<Logging::LoggerModule> m_logger;
    // Shared with the kit's completion callback, which may outlive the adapter.
    std::shared_ptr<std::atomic<EInitState>> m_eInitState =
        std::make_shared<std::atomic<EInitState>>(EInitState::NotStarted);
    bool m_bGDPRConsentGiven = false;
    std::shared_ptr<engine::kits::admob::IAdMobKit> m_kit;
    // Made with the adapter, so it exists before the kit can report anything. A callback that
    // holds its own copy of the pointer can still post after the adapter has gone.
    std::shared_ptr<KitEventInbox> m_inbox = std::make_shared<KitEventInbox>();
    // Members are destroyed in reverse order, so as the last one declared this goes before the
    // inbox, the kit and the placements. Keep it below them.
    std::vector<engine::Subscription> m_placementSubscriptions;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
