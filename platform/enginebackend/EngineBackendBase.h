/*
 * Lets one engine component serve as analytics, advert and social service, so the managers of all
 * three can hold the same object. The private state is shared: one settings copy and one
 * initialised flag cover every part, while the social part also needs its inner platform.
 * Analytics sends at once, adverts answer with constants, and social requests are passed inward,
 * with results coming back through listeners.
 */
#pragma once

#include "ads/service/IAdService.h"
#include "analytics/service/IAnalyticsService.h"
#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceMetaData.h"
#include "core/services/ServiceObjectRef.h"
#include "engine/object/Component.h"
#include "platform/enginebackend/EngineBackendConfigSettings.h"
#include "platform/enginebackend/EngineSocialPlatform.h"
#include "platform/social/ISocialGamingPlatform.h"
#include "platform/social/SocialGamingPlatformListenerCollection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
// The engine's own services behind three framework services: analytics events go out as the
// engine's custom events, the social platform logs in through the engine (an EngineSocialPlatform
// made by the social Init), and the advert part, which has no advert network behind it, answers
// as an uninitialised service that supports nothing. Whichever service initialises it first
// decides the settings of all three.
class EngineBackendBase final : public engine::Component,
                                public Services::Analytics::IAnalyticsService,
                                public Services::Ads::AdsModelLayer::IAdService,
                                public Services::Platform::SocialGamingPlatform::ISocialGamingPlatform
{
    ENGINE_COMPONENT(EngineBackendBase, "Brisko.ServiceProviders.TavrikAdaptersEngine.EngineBackendBase")

public:
    using ServiceObjectRef = Services::ServicesFoundation::ServiceObjectRef;
    using ServiceProviderID = Services::ServicesFoundation::ServiceProviderID;
    using MetaDataPtr = std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>;
    using SocialListener = Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener;

    // Returned as the user id after Init. It is the same text for everybody, so it must not be
    // used to tell users apart.
    static constexpr const char* kUserID = "Unretrievable for EngineAnalytics.";

    // Creates the listener collection, which makes registering possible before any Init.
    EngineBackendBase();

    // The copy taken at the first Init. Null before that, and still null afterwards if that Init
    // was given no usable settings.
    [[nodiscard]] const std::shared_ptr<EngineBackendBaseConfigSettings>& Settings() const { return m_settings; }

    // Analytics.
    [[nodiscard]] ServiceProviderID GetAnalyticsServiceTypeID() const override;
    // Differs from the name in the metadata, "EngineAnalytics", and from the provider id,
    // "Engine", so the three cannot be used for one another in lookups.
    [[nodiscard]] std::string GetAnalyticsServiceName() const { return "ENGINE_ANALYTICS"; }
    [[nodiscard]] MetaDataPtr GetAnalyticsServiceMetaData() const;
    void Analytics_Init(const ServiceObjectRef& i_settings) override;
    void Analytics_Update() override {}
    // None (empty) before Init.
    [[nodiscard]] std::string Analytics_GetUserID() override;
    // Sends at once and returns true only if the engine answers Ok. A null event sends the bare
    // name; the pointer is used during the call and not kept.
    bool Analytics_SendEvent(const std::string& i_name, Services::Analytics::AnalyticEvent* i_event) override;
    // Transactions are not sent, and false tells the caller so.
    bool
    Analytics_SendTransactionEvent(const Services::Analytics::AnalyticsTransactionEvents::TransactionEvent&) override
    {
        return false;
    }
    void Analytics_SetUserProperty(const std::string&, const std::string&) override {}
    // Leaves the settings and the flag as they are, so the service still counts as initialised
    // afterwards and a later Init is ignored.
    void Analytics_Shutdown() override {}
    // Events are handed to the engine as they come, so no queue is held here to upload.
    void Analytics_Upload() override {}
    // True after the Init of any of the three services, not just the analytics one.
    [[nodiscard]] bool Analytics_IsInitialised() const { return m_bInitialised; }

    // Adverts: nothing is supported, nothing shows and the part never reports itself initialised.
    [[nodiscard]] ServiceProviderID GetAdServiceID() override;
    [[nodiscard]] std::string GetAdServiceName() const { return "EngineAds"; }
    [[nodiscard]] MetaDataPtr GetAdServiceMetaData() override;
    // Can be the call that fixes the settings for analytics and social too, although nothing
    // changes in the advert answers.
    void AdService_Init(const ServiceObjectRef& i_config) override;
    [[nodiscard]] bool AdService_ShouldThisServiceBeInitialisedOnBoot() override { return false; }
    // A constant, independent of m_bInitialised, so callers that check it first never go on to
    // request an advert.
    [[nodiscard]] bool AdService_IsInitialised() override { return false; }
    // The ids are dropped, which is why the queries below find none even after this call.
    void AdService_SetAdPlacementIDs(Services::Ads::AdsModelLayer::EAdType, const std::vector<std::string>*) override {}
    // Null rather than an empty collection: callers have to check before reading.
    [[nodiscard]] const Services::Ads::AdsModelLayer::AdPlacementIDsByAdType* AdService_GetAllAdPlacementIDs() override
    {
        return nullptr;
    }
    [[nodiscard]] bool AdService_HasAdPlacementID(Services::Ads::AdsModelLayer::EAdType, const std::string&) override
    {
        return false;
    }
    [[nodiscard]] bool AdService_IsAdTypeSupported(Services::Ads::AdsModelLayer::EAdType) override { return false; }
    [[nodiscard]] bool AdService_IsBannerAdAvailable(const std::string&) override { return false; }
    [[nodiscard]] bool AdService_IsRewardVideoAvailable(const std::string&) override { return false; }
    [[nodiscard]] bool AdService_IsInterstitialAvailable(const std::string&) override { return false; }
    [[nodiscard]] bool AdService_IsOfferwallAvailable(const std::string&) override { return false; }
    [[nodiscard]] bool AdService_IsAdAvailable(Services::Ads::AdsModelLayer::EAdType, const std::string&) override
    {
        return false;
    }
    // The load calls start nothing, so availability stays false after them and a caller must not
    // wait for it to change.
    void AdService_LoadBanner(const std::string&) override {}
    void AdService_LoadInterstitial(const std::string&) override {}
    void AdService_LoadRewardVideo(const std::string&) override {}
    void AdService_LoadOfferwall(const std::string&) override {}
    void AdService_ShowBanner(const Services::Ads::AdsModelLayer::AdRequestPtr&, bool) override {}
    // The false return is the whole answer. The callback is not called, so whatever the caller
    // would do in it, such as resuming play, has to follow from the return value.
    bool AdService_ShowInterstitial(const Services::Ads::AdsModelLayer::AdRequestPtr&,
                                    Services::Ads::AdsModelLayer::OnAdReturnedCallback) override
    {
        return false;
    }
    // As with interstitials, no callback follows, so no reward can be granted from one.
    bool AdService_ShowRewardVideo(const Services::Ads::AdsModelLayer::AdRequestPtr&,
                                   Services::Ads::AdsModelLayer::OnAdReturnedCallback) override
    {
        return false;
    }
    // The listener is neither called nor stored, so its lifetime does not matter here.
    bool AdService_ShowOfferwall(const Services::Ads::AdsModelLayer::AdRequestPtr&,
                                 Services::Ads::AdsModelLayer::IOfferwallListener*) override
    {
        return false;
    }
    void AdService_SetAdRequestReference(const Services::Ads::AdsModelLayer::AdRequestPtr&) override {}
    void AdService_SetBannerPosition(Services::Ads::AdsModelLayer::EBannerPosition) override {}
    [[nodiscard]] bool AdService_IsBannerShowing() override { return false; }
    void AdService_SetOfferwallResultHandler(Services::Ads::AdsModelLayer::IOfferwallListener*) override {}
    void AdService_GiveGDPRConsent(bool) override {}
    void AdService_SetAdvertiserTrackingConsent(bool) override {}

    // Social platform: passed to the inner platform; before the social Init the part answers as a
    // platform that is not initialised, and its observers are kept for the inner platform.
    [[nodiscard]] ServiceProviderID GetSocialGamingPlatformTypeID() override;
    // Matches the text of the social provider id and the name used in the metadata before the
    // social Init.
    [[nodiscard]] std::string GetSocialGamingPlatformName() const { return "Engine.Social"; }
    [[nodiscard]] MetaDataPtr GetSocialGamingPlatformMetaData() override;
    // A fresh inner platform each time, initialised with the social settings (none without settings).
    void SocialGamingPlatform_Init(const ServiceObjectRef& i_settings) override;
    // This and the next query are false until the social Init, because the social settings are
    // asked through the inner platform.
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisBeInitialisedOnBoot() override;
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisLogInOnBoot() override;
    [[nodiscard]] bool SocialGamingPlatform_IsInitialised() override;
    void SocialGamingPlatform_OnAppBootStart() override;
    [[nodiscard]] bool SocialGamingPlatform_IsBusy() override;
    // Time in seconds since the last call; the inner platform uses it to run its login timeout.
    void SocialGamingPlatform_Process(float i_seconds) override;
    // Before the social Init this reports a failed login to the listeners instead of doing
    // nothing.
    void SocialGamingPlatform_LogIn() override;
    [[nodiscard]] bool SocialGamingPlatform_IsLoggedIn() override;
    [[nodiscard]] std::optional<std::string> SocialGamingPlatform_GetLoggedInUsername() override;
    void SocialGamingPlatform_LogOut() override;
    // Valid at any time after construction; the registration outlives a change of inner platform.
    void SocialGamingPlatform_RegisterListener(SocialListener* i_listener) override;
    void SocialGamingPlatform_UnregisterListener(SocialListener* i_listener) override;

    // Null before the social Init. A later social Init puts a new object here, so a pointer kept
    // from earlier may belong to a platform no longer in use.
    [[nodiscard]] const std::shared_ptr<EngineSocialPlatform>& GetInnerSocialPlatform() const
    {
        return m_underlyingNativeSocialGamingPlatform;
    }

private:
    // Copies the settings and sets the flag on the first call, and does nothing on later ones.
    // Each service's Init calls it before its own work.
    void InitGeneral(const ServiceObjectRef& i_settings);

    // Written only by the first InitGeneral; may stay null, so every use needs a check.
    std::shared_ptr<EngineBackendBaseConfigSettings> m_settings;
    // Null until the social Init. The forwarding methods test it, and that test stands for "not
    // initialised" in the social part, not m_bInitialised.
    std::shared_ptr<EngineSocialPlatform> m_underlyingNativeSocialGamingPlatform;
    // Never null: made in the constructor and not replaced. Each inner platform holds it as well.
    std::shared_ptr<EngineSocialPlatform::ListenerCollection> m_socialListeners;
    // Shared by the three services and never cleared.
    bool m_bInitialised = false;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
