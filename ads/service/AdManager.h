#pragma once

#include "ads/service/AdEngagementStructure.h"
#include "ads/service/AdManagerSaveData.h"
#include "ads/service/AdServiceAggregator.h"
#include "ads/service/IAdService.h"
#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "core/storage/DeviceStorageTypes.h"
#include "core/storage/ISaverAndLoader.h"
#include "core/storage/SaveSchedule.h"
#include "core/time/TimeProviders.h"
#include "core/toolbox/designpatterns/KeyedObserverList.h"
#include "core/toolbox/rewards/UnlockRequirement.h"
#include "core/toolbox/timeutils/GenericTimer.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Animator;
}

namespace Brisko::Services::Ads
{
// The provider-neutral advert service: one scene component, published on creation. It holds
// the adapters its provider hooks supply, the engagement configuration, the saved advert
// history, the trusted clock and the unlock checker, and answers the game's advert questions.
//
// Everything runs on the main thread except OnAdReturned (the callback handed to adapters),
// which only queues the result; the frame update processes every queued result in arrival
// order. Each show keeps its caller's callback until that show's own result comes back, so no
// callback is lost or handed another show's result when two shows or results come before a frame.
//
// Offerwall notices an adapter gives the manager (from any thread) are queued the same way and
// relayed to the caller's listener in the frame update, in arrival order.
class AdManager : public engine::Component,
                  public Toolbox::DeviceStorage::IDeviceStorageUser,
                  public AdsModelLayer::IOfferwallListener
{
    ENGINE_COMPONENT(AdManager, "Brisko.Services.Ads.AdManager")

public:
    using AdID = AdsModelLayer::AdID;
    using AdInfo = AdsModelLayer::AdInfo;
    using AdRequestPtr = AdsModelLayer::AdRequestPtr;
    using AdResultPtr = AdsModelLayer::AdResultPtr;
    using EAdType = AdsModelLayer::EAdType;
    using EBannerPosition = AdsModelLayer::EBannerPosition;
    using IAdService = AdsModelLayer::IAdService;
    using OnAdReturnedCallback = AdsModelLayer::OnAdReturnedCallback;
    using ServiceProviderID = ServicesFoundation::ServiceProviderID;

    static constexpr const char* kID = "AdManager";
    static constexpr const char* kSaveDataObjectID = "AdManagerSaveData";

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList AdServiceProviders;
    ServicesFoundation::ServiceProviderHookRef EditorDummyAdsProvider;
    bool EditorDummyAdsEnabled = false;
    bool UseDefaultSaverAndLoader = true;
    bool AutoReloadFeatureEnabled = false;
    bool UseDefaultPlacementIDAsFallback = false;

    ~AdManager() override;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static AdManager* Get();

    [[nodiscard]] virtual bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] virtual bool IsDirty() const { return m_saveSchedule.IsDirty(); }
    virtual void SetDirty() { m_saveSchedule.MarkDirty(); }
    virtual void SetDirty(bool i_bDirty) { i_bDirty ? m_saveSchedule.MarkDirty() : m_saveSchedule.MarkClean(); }
    [[nodiscard]] const Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }

    virtual void Init(std::shared_ptr<ServicesFoundation::IServiceInitSettings> i_settings,
                      std::shared_ptr<AdsRules::IRuleSystem> i_ruleSystem, bool i_bIsReload,
                      bool i_bSkipPlacementLoading);
    virtual void InitAllUninitialisedAdServices();
    [[nodiscard]] virtual bool IsThisAdServiceInitialised(const ServiceProviderID& i_id);
    [[nodiscard]] virtual bool AreAllAdServicesInitialised();
    [[nodiscard]] virtual std::shared_ptr<ServicesFoundation::IServiceMetaData> GetServiceMetaDataForPrimaryProvider();
    virtual bool SelectPrimaryProvider(const ServiceProviderID& i_id);

    [[nodiscard]] virtual AdInfo* GetAdInfo(const AdID& i_adID);
    [[nodiscard]] virtual double GetAdReloadTimeSeconds(const AdID& i_adID);
    [[nodiscard]] virtual double GetAdClaimTimeoutSeconds(const AdID& i_adID);
    virtual void LoadAd(const AdID& i_adID);
    virtual void LoadAd(EAdType i_eAdType, const std::string& i_adPlacementID);
    virtual void LoadAd(EAdType i_eAdType, const std::string& i_adPlacementID, const ServiceProviderID& i_providerID);
    [[nodiscard]] virtual bool IsAdTypeSupported(EAdType i_eAdType);
    [[nodiscard]] virtual bool IsAdTypeSupportedByAdProvider(EAdType i_eAdType, const ServiceProviderID& i_providerID);
    [[nodiscard]] virtual bool AreAdsSupportedOnCurrentPlatform() { return true; }
    virtual void GiveGDPRConsent(bool i_bConsent);
    virtual void SetAdvertiserTrackingConsent(bool i_bTrackingAllowed);
    virtual void UpdateAllUnlockStates();
    virtual void ResetAllSaveData();
    [[nodiscard]] std::string GetID() const override { return kID; }

    // The advert id's enumerator name; nothing for a value without one.
    static std::optional<std::string> ConvertEnumValToString(const AdID& i_adID);

    // Allowed now (enabled, unlocked, clock valid, pacing met) and loaded on its adapter; an
    // allowed advert with nothing loaded starts a load and answers false.
    [[nodiscard]] bool IsOkToShowAD(const AdID& i_adID);
    [[nodiscard]] bool IsAdAvailable(const AdID& i_adID);
    [[nodiscard]] bool IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID);
    [[nodiscard]] bool IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID,
                                     const ServiceProviderID& i_providerID);
    // True when the show started; the callback then runs once, on a later frame's update.
    bool ShowAd(const AdID& i_adID, OnAdReturnedCallback i_callback);
    bool ShowAd(const AdID& i_adID, const std::string& i_decisionPoint, OnAdReturnedCallback i_callback);
    bool ShowAd(const AdRequestPtr& i_request);
    bool ShowAd(const AdRequestPtr& i_request, const ServiceProviderID& i_providerID);
    bool ShowAd_Banner(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback);
    bool ShowAd_Interstital(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback);
    bool ShowAd_RewardVideo(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback);
    // Only an advert configured as an offerwall opens one; the listener hears of it.
    bool ShowOfferwall(const AdID& i_adID, AdsModelLayer::IOfferwallListener* i_listener);
    bool ShowAd_Offerwall(const AdRequestPtr& i_request, AdsModelLayer::IOfferwallListener* i_listener);
    // Queued for the frame update, which relays them to the listener of the latest offerwall show.
    void OnOfferwallOpened() override;
    void OnOfferwallClosed() override;
    void OnOfferwallAwardedUserWithCredits(const AdResultPtr& i_result, int i_credits) override;
    void AddOfferwallRewards(int i_iCredits, const std::vector<AdsModelLayer::Reward>* i_rewards);
    void ClearQueuedOfferwallRewards();
    [[nodiscard]] engine::nrbf::List<AdsModelLayer::OfferwallOfferRewards>* GetAllQueuedOfferwallRewards();
    [[nodiscard]] int GetTotalOfferwallCreditsReceived() const;
    [[nodiscard]] const AdsModelLayer::OfferwallStructure* GetOfferwallStructure() const;
    [[nodiscard]] virtual const AdsModelLayer::OfferwallSale* FindOfferwallSale(engine::DateTime i_dateUTC) const;
    [[nodiscard]] virtual bool IsOfferwallSaleActive(engine::DateTime i_dateUTC,
                                                     const AdsModelLayer::OfferwallSale** o_sale) const;

    void HideBannerAd();
    void HideBannerAd(const ServiceProviderID& i_providerID);
    void SetBannerPosition(EBannerPosition i_ePosition);
    [[nodiscard]] bool IsBannerShowing();

    void SetAutoReloadEnabled(bool i_bEnabled);
    void RegisterListener(AdsModelLayer::IAdEventListener* i_listener);
    void UnregisterListener(AdsModelLayer::IAdEventListener* i_listener);
    void UnregisterListener(const std::string& i_listenerID);

    // Starts the timer ticking every claim timeout (or the given seconds) and plays the state so
    // that it runs over the advert's claim timeout; nothing before Init or without the pieces.
    void SetupAdClaimTimeout(const AdID& i_adID, Toolbox::TimeUtils::GenericTimer* io_timer,
                             engine::Animator* io_animator, const std::string& i_stateName);
    void SetupAdClaimTimeout(const AdID& i_adID, Toolbox::TimeUtils::GenericTimer* io_timer,
                             engine::Animator* io_animator, const std::string& i_stateName, float i_fSeconds);
    void SetupAdClaimTimeout(const AdID& i_adID, engine::Animator* io_animator, const std::string& i_stateName);
    void SetupAdClaimTimeout(const AdID& i_adID, engine::Animator* io_animator, const std::string& i_stateName,
                             float i_fTotalSeconds, float i_fNormalisedStart);

    void ForceMarkAdAsWatched(const AdID& i_adID) { HandleAdOfferFinished(i_adID, true); }
    void MarkAdOfferAsExpired(const AdID& i_adID) { HandleAdOfferFinished(i_adID, false); }

    [[nodiscard]] AdServiceAggregator* GetAggregator() const { return m_adServiceAggregator.get(); }
    [[nodiscard]] AdsModelLayer::IAdManagerSaveData* GetSaveData() const { return m_adMangSaveData.get(); }
    [[nodiscard]] const AdID& GetLatestAdIDShown() const { return m_eLatestAdIDShown; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList& io_hooks);
    [[nodiscard]] virtual bool UsesAdEngagementStructure() { return false; }
    [[nodiscard]] virtual bool UsesManagerSaveData() { return false; }
    virtual std::shared_ptr<AdsModelLayer::AdEngagementStructure>
    LoadAdEngagementStructure(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings);
    virtual std::shared_ptr<AdsModelLayer::IAdManagerSaveData> LoadManagerSaveData();
    virtual std::shared_ptr<AdsModelLayer::IAdManagerSaveData> CreateBlankManagerSaveData() { return nullptr; }
    // Writes the data now; false, with the data still dirty, when writes are banned or the write failed.
    virtual bool Save();
    virtual std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> CreateSaverAndLoader();
    virtual std::shared_ptr<Toolbox::TimeUtils::IReliableTimeProvider> CreateTimeProvider();
    virtual std::shared_ptr<Toolbox::RewardsBase::UnlockRequirementUtil> CreateUnlockRequirementUtils();
    [[nodiscard]] virtual bool IsAdAllowed(const AdID& i_adID);
    virtual void HandleAdOfferFinished(const AdID& i_adID, bool i_bClaimed);

    // The advert's save record; null before Init, without configuration or save data, or for
    // an unknown advert.
    [[nodiscard]] AdsModelLayer::AdInfoSaveData* GetAdInfoSaveData(const AdID& i_adID);

    void SetPlacementListForAdService(const ServiceProviderID& i_providerID,
                                      const std::map<EAdType, std::vector<std::string>>& i_placements);
    void TriggerAutoReload();

private:
    // A result handed over by an adapter, with the number of the show it answers.
    struct ReturnedResult
    {
        AdResultPtr m_result;
        std::uint64_t m_showNumber = 0;
    };

    // Results handed over by adapters, possibly from other threads.
    struct ResultInbox
    {
        std::mutex m_mutex;
        std::vector<ReturnedResult> m_results;
        std::vector<std::function<void()>> m_offerwallNotices;
        // Whether either list may hold something, so that a frame with nothing queued takes no lock. Set with
        // each item, cleared under the lock when the lists are emptied.
        std::atomic<bool> m_bFilled{false};
    };

    void Log(std::string_view i_message) const;
    [[nodiscard]] IAdService*
    InternalTryGetDesiredAdServiceOrFallbackToDummyOrAny(const ServiceProviderID& i_providerID) const;
    [[nodiscard]] std::string FilterPlacementID(IAdService& i_service, EAdType i_eAdType,
                                                const std::string& i_adPlacementID);
    bool ShowRequestOn(const AdRequestPtr& i_request, const ServiceProviderID& i_providerID,
                       OnAdReturnedCallback i_callback);
    // The callback the adapter receives for one show: queues its result for the next frame update (any thread).
    [[nodiscard]] OnAdReturnedCallback MakeOnAdReturnedCallback(std::uint64_t i_showNumber);
    void ProcessResult(const ReturnedResult& i_returned);
    [[nodiscard]] bool IsRewardedAdvertOnScreen(const std::string& i_adPlacementID) const;
    void QueueOfferwallNotice(std::function<void(AdsModelLayer::IOfferwallListener&)> i_notice, bool i_bCloses);
    void RelayOfferwallNotices();
    template <typename Notify>
    void TellListeners(Notify&& i_notify) const;
    void UpdateServicesWithPlacementIDs();
    [[nodiscard]] bool HasValidSaverAndLoader() const;
    [[nodiscard]] Toolbox::DeviceStorage::ESaveOutcome WriteSaveData();

    engine::ServiceToken m_publication;

    std::unique_ptr<AdServiceAggregator> m_adServiceAggregator;
    std::shared_ptr<AdsModelLayer::AdEngagementStructure> m_adEngagementStructure;
    std::shared_ptr<AdsModelLayer::IAdManagerSaveData> m_adMangSaveData;
    std::shared_ptr<Toolbox::TimeUtils::IReliableTimeProvider> m_timeProvider;
    std::shared_ptr<Toolbox::RewardsBase::UnlockRequirementUtil> m_unlockRequirementUtils;
    std::shared_ptr<AdsRules::IRuleSystem> m_ruleSystem;
    AdID m_eLatestAdIDShown;
    // Callers' callbacks of interstitial and rewarded shows in flight, by show number.
    std::map<std::uint64_t, OnAdReturnedCallback> m_callbacksByShow;
    // The placements of rewarded adverts on screen (started, their result not processed yet), by show number:
    // a reload would destroy the advert shown there, so its close and reward would never arrive.
    std::map<std::uint64_t, std::string> m_rewardedOnScreen;
    std::uint64_t m_lastShowNumber = 0;
    std::shared_ptr<ResultInbox> m_resultInbox = std::make_shared<ResultInbox>();
    // The caller of the latest offerwall show; main thread only.
    AdsModelLayer::IOfferwallListener* m_tOfferwallCallback = nullptr;
    bool m_bRequestImmediateAutoReload = false;
    std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> m_saverAndLoader;
    std::optional<Toolbox::DesignPatterns::ObserverDesignPattern::KeyedObserverList<std::string,
                                                                                    AdsModelLayer::IAdEventListener*>>
        m_listeners;
    // Written in the frame after a change; a failed write is retried with the back-off on real time.
    Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{
        {.clock = Toolbox::DeviceStorage::ESaveClock::RealTime}, [this] { return WriteSaveData(); }, this};
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Ads
