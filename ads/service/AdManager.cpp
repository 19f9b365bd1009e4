/*
 * Runs the game's adverts through a set of provider adapters. Start builds the aggregator of
 * adapters, and Init loads the advert configuration and the save history, works out what is
 * unlocked and hands the placements to the adapters. Show requests converge on ShowRequestOn,
 * which picks an adapter and gives it a numbered callback. Adapters' results and offerwall notices
 * go into a mutex-guarded inbox, and Update empties it, so listeners and callers hear back from
 * Update and not from the adapter's own call. The history written when an advert finishes feeds
 * the reload-time and session-limit checks in IsAdAllowed. Start has to run before adapters can be
 * used, and most methods do nothing or answer false until Init has finished.
 */
#include "ads/service/AdManager.h"

#include "ads/service/DefaultAdManagerSaverAndLoader.h"
#include "core/assets/AssetLoadingUtil.h"
#include "core/services/ServiceManagerLifecycle.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/time/NTPBasedTimeProvider.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/audio/Audio.h"
#include "engine/object/Services.h"
#include "engine/render/Animator.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Brisko::Services::Ads
{
using namespace AdsModelLayer;
using ServicesFoundation::BriskoServiceID;
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::IServiceProviderHook;
using ServicesFoundation::ServiceManagerLifecycle;
using ServicesFoundation::ServiceProviderHookList;
using ServicesFoundation::ServiceProviderIDConstants;
using Toolbox::DeviceStorage::DeviceStorageManager;
using Toolbox::DeviceStorage::ESaveOutcome;
using Toolbox::DeviceStorage::EStorageOperationType;
using Toolbox::Logging::BriskoLogger;

namespace
{
std::string AdTypeName(EAdType i_eType)
{
    return GetEnumTable(i_eType).ToString(i_eType);
}
} // namespace

AdManager::~AdManager() = default;

AdManager* AdManager::Get()
{
    return engine::Published<AdManager>();
}

void AdManager::Log(std::string_view i_message) const
{
    BriskoLogger::Log(GetID(), i_message);
}

void AdManager::Awake()
{
    // Get finds the manager through this publication, so code that calls Get depends on this step
    // having run.
    m_publication = engine::Publish<AdManager>(this);
    m_eLatestAdIDShown = AdID();
}

// Turns the configured hook list into a working aggregator. The list is filtered first, then
// preprocessed, then registered, so the aggregator receives the finished list. Other methods treat
// a null aggregator as "no adapters yet", which is the state before this runs.
void AdManager::Start()
{
    const BriskoServiceID& ads = BriskoServiceIDConstants::ADS;
    IServiceProviderHook* dummy = EditorDummyAdsProvider.Get();
    std::vector<std::size_t> dropped;
    for (std::size_t i = 0; i < AdServiceProviders.size(); ++i)
    {
        IServiceProviderHook* hook = AdServiceProviders[i].Get();
        if (hook == nullptr)
        {
            continue;
        }
        // Two kinds of hook are removed: those marked editor-only for adverts, and those sharing
        // the provider id of the editor dummy. Without a dummy hook only the first test applies.
        // Null entries were skipped above, so they stay in the list.
        if (hook->IsEditorOnly(ads) || (dummy != nullptr && hook->GetProviderID(ads) == dummy->GetProviderID(ads)))
        {
            dropped.push_back(i);
        }
    }
    // Erasing from the back keeps the remaining indices correct. With 1 and 3 collected, entry 3
    // goes first and entry 1 is still where it was; the other way round, old entry 3 would have
    // moved to 2 and the wrong hook would be erased.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
    {
        AdServiceProviders.erase(AdServiceProviders.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(AdServiceProviders);
    m_adServiceAggregator = std::make_unique<AdServiceAggregator>();
    m_adServiceAggregator->RegisterTheseProviders(&AdServiceProviders);
    m_adServiceAggregator->InitBootTimeAdServices();
    // Leaves the first reload pass to Update, which does not look at this flag until Init has
    // finished. Start and Init can therefore run in either order without losing the request.
    m_bRequestImmediateAutoReload = AutoReloadFeatureEnabled;
}

void AdManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServiceProviderHookList& io_hooks)
{
    ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(BriskoServiceIDConstants::ADS,
                                                                                   &io_hooks);
}

void AdManager::Update()
{
    // Nothing is drained before Init. Results and notices that arrive early stay in the inbox
    // until the first Update after it.
    if (!m_bInitialised)
    {
        return;
    }
    if (m_bRequestImmediateAutoReload)
    {
        TriggerAutoReload();
        m_bRequestImmediateAutoReload = false;
    }
    // The atomic flag lets frames with an empty inbox skip the mutex. The acquire load pairs with
    // the release stores made by the code that fills the inbox.
    if (m_resultInbox->m_bFilled.load(std::memory_order_acquire))
    {
        // Only what is queued now; a result stored during processing waits for the next frame.
        std::vector<ReturnedResult> results;
        {
            // The lock covers the swap and nothing more. Processing runs listeners, callbacks and
            // adapter loads, and one of these may store a new result on this same thread, which
            // would lock the mutex twice if it were still held.
            std::lock_guard lock(m_resultInbox->m_mutex);
            results.swap(m_resultInbox->m_results);
        }
        for (const ReturnedResult& returned : results)
        {
            ProcessResult(returned);
        }
        // Must follow the swap above, because this call also recomputes the filled flag from what
        // is left in the result queue. Offerwall notices are thus delivered after the advert
        // results of the same frame.
        RelayOfferwallNotices();
    }
    // Comes last, so history that the results above have marked dirty is already in place when the
    // schedule runs.
    m_saveSchedule.Tick();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the virtual Init
void AdManager::Init(std::shared_ptr<ServicesFoundation::IServiceInitSettings> i_settings,
                     std::shared_ptr<AdsRules::IRuleSystem> i_ruleSystem, bool i_bIsReload,
                     bool i_bSkipPlacementLoading)
{
    // A second Init is ignored unless it is marked as a reload. A reload replaces the
    // configuration, the save data and the helpers, so pointers obtained earlier from GetAdInfo or
    // the save data getters must not be kept across it.
    if (DeviceStorageManager::AreReadsBanned() || (m_bInitialised && !i_bIsReload))
    {
        return;
    }
    m_saverAndLoader = CreateSaverAndLoader();
    m_ruleSystem = std::move(i_ruleSystem);
    m_adEngagementStructure = LoadAdEngagementStructure(i_settings);
    m_adMangSaveData = LoadManagerSaveData();
    m_timeProvider = CreateTimeProvider();
    m_unlockRequirementUtils = CreateUnlockRequirementUtils();
    // Needs the configuration, the rule system and the unlock helper set above. With no helper,
    // every requirement list counts as unsatisfied and the whole configuration would stay locked.
    UpdateAllUnlockStates();
    UpdateServicesWithPlacementIDs();
    if (!i_bSkipPlacementLoading)
    {
        TriggerAutoReload();
    }
    m_bInitialised = true;
    m_saveSchedule.Begin();
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
}

void AdManager::InitAllUninitialisedAdServices()
{
    if (m_bInitialised && m_adServiceAggregator)
    {
        m_adServiceAggregator->InitAllUninitialisedAdServices();
    }
}

bool AdManager::IsThisAdServiceInitialised(const ServiceProviderID& i_id)
{
    if (!m_bInitialised || !m_adServiceAggregator)
    {
        return false;
    }
    IAdService* service = m_adServiceAggregator->GetAdService(i_id);
    return service != nullptr && service->AdService_IsInitialised();
}

bool AdManager::AreAllAdServicesInitialised()
{
    if (!m_bInitialised)
    {
        return false;
    }
    // Without an aggregator there is nothing to wait for, so the answer is true.
    // IsThisAdServiceInitialised answers false in the same state, because it asks about one
    // particular adapter.
    return !m_adServiceAggregator || m_adServiceAggregator->AreAllAdServicesInitialised();
}

std::shared_ptr<ServicesFoundation::IServiceMetaData> AdManager::GetServiceMetaDataForPrimaryProvider()
{
    if (!m_bInitialised || !m_adServiceAggregator)
    {
        return nullptr;
    }
    IAdService* primary = m_adServiceAggregator->GetPrimaryService();
    return primary != nullptr ? primary->GetAdServiceMetaData() : nullptr;
}

bool AdManager::SelectPrimaryProvider(const ServiceProviderID& i_id)
{
    if (!m_bInitialised)
    {
        return false;
    }
    if (!m_adServiceAggregator)
    {
        // With no adapters to choose from, the selection counts as accepted, but it is not
        // remembered for an aggregator created later.
        return true;
    }
    return m_adServiceAggregator->SetPrimaryService(i_id);
}

std::optional<std::string> AdManager::ConvertEnumValToString(const AdID& i_adID)
{
    return i_adID.GetName();
}

// Looks the advert up by the id's name; an id without a name, or a configuration that failed to
// load, gives null. The pointer leads into the loaded configuration, which a reload Init replaces.
AdInfo* AdManager::GetAdInfo(const AdID& i_adID)
{
    const std::optional<std::string> name = ConvertEnumValToString(i_adID);
    if (!name || !m_adEngagementStructure)
    {
        return nullptr;
    }
    return m_adEngagementStructure->GetAdInfo(*name);
}

double AdManager::GetAdReloadTimeSeconds(const AdID& i_adID)
{
    const AdInfo* info = m_bInitialised ? GetAdInfo(i_adID) : nullptr;
    // Zero stands for three cases: not initialised, unknown advert, and an advert whose reload
    // time really is zero. A caller that must tell them apart has to check GetAdInfo first.
    return info != nullptr ? info->GetReloadTimeSeconds() : 0.0;
}

double AdManager::GetAdClaimTimeoutSeconds(const AdID& i_adID)
{
    const AdInfo* info = m_bInitialised ? GetAdInfo(i_adID) : nullptr;
    return info != nullptr ? info->GetClaimTimeoutSeconds() : 0.0;
}

// Resolves a wanted provider to an adapter. "Any" becomes the id of an adapter that is already
// initialised, if there is one; a specific id is looked up as it stands, and this method puts no
// other provider in its place. Null means there is no adapter, and callers log that and give up.
IAdService* AdManager::InternalTryGetDesiredAdServiceOrFallbackToDummyOrAny(const ServiceProviderID& i_providerID) const
{
    if (!m_adServiceAggregator)
    {
        return nullptr;
    }
    // A blank id is already "Invalid" by construction; only "Any" picks the first ready adapter.
    ServiceProviderID id = i_providerID;
    if (id == ServiceProviderIDConstants::ANY)
    {
        if (IAdService* any = m_adServiceAggregator->GetAnyInitialisedAdService())
        {
            id = any->GetAdServiceID();
        }
    }
    return m_adServiceAggregator->GetAdService(id);
}

// Chooses the placement to use. The wanted one is kept when the fallback setting is off or when it
// has an advert ready; otherwise the default placement is returned. Whether the default has an
// advert is not checked here, so the caller still has to ask the adapter or handle a refused show.
std::string AdManager::FilterPlacementID(IAdService& i_service, EAdType i_eAdType, const std::string& i_adPlacementID)
{
    if (!UseDefaultPlacementIDAsFallback || i_service.AdService_IsAdAvailable(i_eAdType, i_adPlacementID))
    {
        return i_adPlacementID;
    }
    Log(engine::text::Format(
        "Brisko.Ads: Could not find loaded Ad for these desired settings: EAdType:'{0}' PlacementID:'{1}'.",
        AdTypeName(i_eAdType), i_adPlacementID));
    Log("Brisko.Ads: UseDefaultPlacementIDAsFallback == true. Attempting to use default placement instead.");
    return AdRequest::kDefaultPlacementID;
}

bool AdManager::IsAdAvailable(const AdID& i_adID)
{
    const AdInfo* info = m_bInitialised && UsesAdEngagementStructure() ? GetAdInfo(i_adID) : nullptr;
    if (info == nullptr || info->GetAdTypeAsEnum() == EAdType::Invalid)
    {
        return false;
    }
    return IsAdAvailable(info->GetAdTypeAsEnum(), info->GetAdPlacementID(), info->GetAdServiceIDAsIDObj());
}

bool AdManager::IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID)
{
    return IsAdAvailable(i_eAdType, i_adPlacementID, ServiceProviderIDConstants::ANY);
}

bool AdManager::IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID,
                              const ServiceProviderID& i_providerID)
{
    if (!m_bInitialised)
    {
        return false;
    }
    if (!m_adServiceAggregator || !m_adServiceAggregator->HasAdServices())
    {
        Log("Brisko.Ads: Failed IsAdAvailable, no services enabled.");
        return false;
    }
    IAdService* service = InternalTryGetDesiredAdServiceOrFallbackToDummyOrAny(i_providerID);
    if (service == nullptr)
    {
        Log(engine::text::Format("Brisko.Ads: Ad is not available, {0} service not supported.",
                                 i_providerID.GetIDValue()));
        return false;
    }
    // From here on the question is about the filtered placement. With the fallback on, a wanted
    // placement with nothing loaded still gives true when the default placement has an advert, and
    // ShowRequestOn makes the same swap when it shows.
    const std::string placement = FilterPlacementID(*service, i_eAdType, i_adPlacementID);
    switch (i_eAdType)
    {
    case EAdType::Banner:
        return service->AdService_IsBannerAdAvailable(placement);
    case EAdType::Interstitial:
        return service->AdService_IsInterstitialAvailable(placement);
    case EAdType::Reward:
        return service->AdService_IsRewardVideoAvailable(placement);
    case EAdType::Offerwall:
        return service->AdService_IsOfferwallAvailable(placement);
    default:
        return false;
    }
}

// Answers whether an advert can be offered now, and is more than a query: when the advert is
// allowed but not loaded, it starts a load. IsAdAllowed may also correct the history and mark it
// dirty.
bool AdManager::IsOkToShowAD(const AdID& i_adID)
{
    if (!m_bInitialised || !UsesAdEngagementStructure())
    {
        return false;
    }
    const AdInfo* info = GetAdInfo(i_adID);
    if (info == nullptr)
    {
        return false;
    }
    EAdType type = info->GetAdTypeAsEnum();
    const ServiceProviderID provider = info->GetAdServiceIDAsIDObj();
    const bool bAllowed = IsAdAllowed(i_adID);
    const std::string placement = info->GetAdPlacementID();
    if (type == EAdType::Invalid)
    {
        type = EAdType::Reward;
    }
    // One rewarded advert at a time: none is offered over the one on screen, and its placement is not reloaded.
    if (type == EAdType::Reward && !m_rewardedOnScreen.empty())
    {
        return false;
    }
    const bool bAvailable = IsAdAvailable(type, placement, provider);
    // Loading starts in one of the four cases, allowed but not available. That call still returns
    // false, since the load is not waited for; a later call can find the advert ready. A blocked
    // advert is not loaded, so a long reload time causes no requests while it runs.
    if (bAvailable || !bAllowed)
    {
        return bAvailable && bAllowed;
    }
    LoadAd(type, placement, provider);
    return false;
}

void AdManager::LoadAd(const AdID& i_adID)
{
    const AdInfo* info = m_bInitialised && UsesAdEngagementStructure() ? GetAdInfo(i_adID) : nullptr;
    if (info != nullptr)
    {
        LoadAd(info->GetAdTypeAsEnum(), info->GetAdPlacementID(), info->GetAdServiceIDAsIDObj());
    }
}

void AdManager::LoadAd(EAdType i_eAdType, const std::string& i_adPlacementID)
{
    LoadAd(i_eAdType, i_adPlacementID, ServiceProviderIDConstants::ANY);
}

// Starts a load unless the placement already has an advert. The placement is used exactly as
// given, without FilterPlacementID: with the fallback, an advert ready at the default placement
// could hide that the wanted one is empty.
void AdManager::LoadAd(EAdType i_eAdType, const std::string& i_adPlacementID, const ServiceProviderID& i_providerID)
{
    if (!m_bInitialised)
    {
        return;
    }
    if (!m_adServiceAggregator || !m_adServiceAggregator->HasAdServices())
    {
        Log("Brisko.Ads: Could not load ad, no services enabled.");
        return;
    }
    IAdService* service = InternalTryGetDesiredAdServiceOrFallbackToDummyOrAny(i_providerID);
    if (service == nullptr)
    {
        Log(engine::text::Format("Brisko.Ads: Could not load ad, {0} service not supported.",
                                 i_providerID.GetIDValue()));
        return;
    }
    Log(engine::text::Format("Brisko.Ads: LoadAd({0}, {1}, {2}).", AdTypeName(i_eAdType), i_adPlacementID,
                             service->GetAdServiceID().GetIDValue()));
    switch (i_eAdType)
    {
    case EAdType::Banner:
        if (!service->AdService_IsBannerAdAvailable(i_adPlacementID))
        {
            service->AdService_LoadBanner(i_adPlacementID);
        }
        break;
    case EAdType::Interstitial:
        if (!service->AdService_IsInterstitialAvailable(i_adPlacementID))
        {
            service->AdService_LoadInterstitial(i_adPlacementID);
        }
        break;
    case EAdType::Reward:
        // A rewarded placement is held back while its advert is showing. ProcessResult lifts the
        // hold when the result is handled, and only then can the placement be loaded again.
        if (IsRewardedAdvertOnScreen(i_adPlacementID))
        {
            Log(engine::text::Format("Brisko.Ads: Not loading RewardAd at Placement '{0}': its advert is on screen.",
                                     i_adPlacementID));
        }
        else if (!service->AdService_IsRewardVideoAvailable(i_adPlacementID))
        {
            service->AdService_LoadRewardVideo(i_adPlacementID);
        }
        break;
    case EAdType::Offerwall:
        if (!service->AdService_IsOfferwallAvailable(i_adPlacementID))
        {
            service->AdService_LoadOfferwall(i_adPlacementID);
        }
        break;
    default:
        break;
    }
}

bool AdManager::IsAdTypeSupported(EAdType i_eAdType)
{
    if (!m_bInitialised || !m_adServiceAggregator || !AreAdsSupportedOnCurrentPlatform())
    {
        return false;
    }
    // One initialised adapter that supports the type is enough. Adapters that are not yet
    // initialised are not asked, so the answer can change from false to true as they come up.
    for (const auto& [id, service] : m_adServiceAggregator->GetAllServices())
    {
        if (service->AdService_IsInitialised() && service->AdService_IsAdTypeSupported(i_eAdType))
        {
            return true;
        }
    }
    return false;
}

bool AdManager::IsAdTypeSupportedByAdProvider(EAdType i_eAdType, const ServiceProviderID& i_providerID)
{
    if (!m_bInitialised || !m_adServiceAggregator)
    {
        return false;
    }
    IAdService* service = m_adServiceAggregator->GetAdService(i_providerID);
    return service != nullptr && service->AdService_IsInitialised() && service->AdService_IsAdTypeSupported(i_eAdType);
}

template <typename Notify>
void AdManager::TellListeners(Notify&& i_notify) const
{
    // The listener table does not exist until the first RegisterListener, so with nobody
    // registered this is a single test.
    if (m_listeners)
    {
        m_listeners->ForEach([&i_notify](const std::string&, IAdEventListener* i_listener) { i_notify(*i_listener); });
    }
}

bool AdManager::ShowAd(const AdID& i_adID, OnAdReturnedCallback i_callback)
{
    if (!m_bInitialised || !UsesAdEngagementStructure())
    {
        return false;
    }
    const AdInfo* info = GetAdInfo(i_adID);
    // Without an explicit decision point, the advert's own placement id is used as one. An unknown
    // advert gets an empty text, and the call below then refuses it.
    const std::string decisionPoint = info != nullptr ? info->GetAdPlacementID() : std::string();
    return ShowAd(i_adID, decisionPoint, std::move(i_callback));
}

bool AdManager::ShowAd(const AdID& i_adID, const std::string& i_decisionPoint, OnAdReturnedCallback i_callback)
{
    if (!m_bInitialised || !UsesAdEngagementStructure())
    {
        return false;
    }
    const AdInfo* info = GetAdInfo(i_adID);
    if (info == nullptr)
    {
        m_eLatestAdIDShown = AdID();
        return false;
    }
    const EAdType type = info->GetAdTypeAsEnum();
    const ServiceProviderID provider = info->GetAdServiceIDAsIDObj();
    // The request holds copies of the advert's settings as they are now, so later changes to the
    // configuration do not reach a show already under way.
    auto request = std::make_shared<AdRequest>(i_decisionPoint, provider, type, info->GetAdPlacementID());
    const bool bShown = ShowRequestOn(request, provider, std::move(i_callback));
    // The id is kept so that ProcessResult can book the show in the advert's history. Setting it
    // after the call is early enough, because even an adapter that answers at once only fills the
    // inbox, which is emptied in Update.
    m_eLatestAdIDShown = bShown ? i_adID : AdID();
    return bShown;
}

bool AdManager::ShowAd(const AdRequestPtr& i_request)
{
    // The adapter is chosen as "Any"; the provider id stored in the request is not looked at here.
    // The ShowAd_ methods differ in this and pass the request's own provider.
    return ShowAd(i_request, ServiceProviderIDConstants::ANY);
}

bool AdManager::ShowAd(const AdRequestPtr& i_request, const ServiceProviderID& i_providerID)
{
    return m_bInitialised && ShowRequestOn(i_request, i_providerID, nullptr);
}

// Only interstitial and rewarded shows keep the callback.
bool AdManager::ShowRequestOn(const AdRequestPtr& i_request, const ServiceProviderID& i_providerID,
                              OnAdReturnedCallback i_callback)
{
    if (!i_request)
    {
        return false;
    }
    if (!m_adServiceAggregator || !m_adServiceAggregator->HasAdServices())
    {
        Log("Brisko.Ads: Could not show ad, no services enabled.");
        return false;
    }
    IAdService* service = InternalTryGetDesiredAdServiceOrFallbackToDummyOrAny(i_providerID);
    if (service == nullptr)
    {
        Log(engine::text::Format("Brisko.Ads: Could not show Ad, {0} service not supported.",
                                 i_providerID.GetIDValue()));
        return false;
    }
    Log(engine::text::Format("Brisko.Ads: ShowAd({0}, {1}, {2}).", AdTypeName(i_request->GetAdType()),
                             i_request->GetAdPlacementID(), service->GetAdServiceID().GetIDValue()));
    // The chosen placement is written back into the caller's request, so the adapter, the
    // listeners and the on-screen record all see the placement really used. The log line above
    // still names the wanted one.
    i_request->SetAdPlacementID(FilterPlacementID(*service, i_request->GetAdType(), i_request->GetAdPlacementID()));
    const auto tellShowStart = [this, &i_request]
    { TellListeners([&i_request](IAdEventListener& i_listener) { i_listener.OnAdShowStart(i_request); }); };
    switch (i_request->GetAdType())
    {
    case EAdType::Banner:
        service->AdService_SetAdRequestReference(i_request);
        service->AdService_ShowBanner(i_request, true);
        // A banner counts as shown once the adapter has been asked. It gets no show number and no
        // returned callback, and it leaves the game's sound alone.
        tellShowStart();
        return true;
    case EAdType::Interstitial:
    case EAdType::Reward:
    {
        service->AdService_SetAdRequestReference(i_request);
        // The number ties an answer to its show. If show 4 answers after show 5 has started, it
        // finds entry 4 and cannot run the callback of show 5. A refused show uses up its number
        // as well.
        const std::uint64_t showNumber = ++m_lastShowNumber;
        if (i_callback)
        {
            m_callbacksByShow.emplace(showNumber, std::move(i_callback));
        }
        // The adapter gets a wrapper that queues the result, not the caller's callback. The
        // callback itself stays in the table and is run later by ProcessResult.
        OnAdReturnedCallback onReturned = MakeOnAdReturnedCallback(showNumber);
        const bool bStarted = i_request->GetAdType() == EAdType::Interstitial
                                  ? service->AdService_ShowInterstitial(i_request, std::move(onReturned))
                                  : service->AdService_ShowRewardVideo(i_request, std::move(onReturned));
        if (!bStarted)
        {
            // The refusal is the caller's answer: an answer the adapter gave before refusing (a missing placement
            // answers Failed) reaches only the listeners.
            m_callbacksByShow.erase(showNumber);
            return false;
        }
        if (i_request->GetAdType() == EAdType::Reward)
        {
            // Recorded after the adapter has accepted, with the placement left by the fallback
            // step. This entry makes IsOkToShowAD and LoadAd hold back until the result for the
            // same show number is processed.
            m_rewardedOnScreen[showNumber] = i_request->GetAdPlacementID();
        }
        // Sound stops once the show has been accepted, so a refused show does not leave the game
        // silent. ProcessResult turns it on again, and since results wait in the inbox, that
        // happens after this line even when the adapter answered during the call.
        engine::AudioListener::SetPause(true);
        tellShowStart();
        return true;
    }
    case EAdType::Offerwall:
        service->AdService_SetAdRequestReference(i_request);
        // The manager is passed as the offerwall listener. Its OnOfferwall methods queue each
        // event and relay it to the caller's listener from Update.
        if (!service->AdService_ShowOfferwall(i_request, this))
        {
            return false;
        }
        tellShowStart();
        return true;
    default:
        return false;
    }
}

bool AdManager::ShowOfferwall(const AdID& i_adID, IOfferwallListener* i_listener)
{
    if (!m_bInitialised || !UsesAdEngagementStructure())
    {
        return false;
    }
    const AdInfo* info = GetAdInfo(i_adID);
    if (info == nullptr)
    {
        return false;
    }
    const ServiceProviderID provider = info->GetAdServiceIDAsIDObj();
    auto request = std::make_shared<AdRequest>(info->GetAdPlacementID(), provider, info->GetAdTypeAsEnum(),
                                               info->GetAdPlacementID());
    // There is one listener slot, so this replaces the previous listener. Notices read the slot
    // when they are relayed, not when they are queued. The pointer is not owned, so the listener
    // must stay alive until the close notice has been relayed or another listener has taken the
    // slot.
    m_tOfferwallCallback = i_listener;
    return ShowRequestOn(request, provider, nullptr);
}

bool AdManager::ShowAd_Offerwall(const AdRequestPtr& i_request, IOfferwallListener* i_listener)
{
    if (!m_bInitialised || !i_request)
    {
        return false;
    }
    // Changes the caller's own request object, so a request reused after this call keeps the
    // Offerwall type. The banner, interstitial and rewarded variants do the same with their types.
    i_request->SetAdType(EAdType::Offerwall);
    m_tOfferwallCallback = i_listener;
    return ShowRequestOn(i_request, i_request->GetAdServiceID(), nullptr);
}

// Stores an offerwall event for Update to deliver. Flag and notice are written under one lock, so
// the relay cannot clear the flag between the two and leave a notice behind unseen.
void AdManager::QueueOfferwallNotice(std::function<void(IOfferwallListener&)> i_notice, bool i_bCloses)
{
    std::lock_guard lock(m_resultInbox->m_mutex);
    m_resultInbox->m_bFilled.store(true, std::memory_order_release);
    m_resultInbox->m_offerwallNotices.emplace_back(
        [this, notice = std::move(i_notice), i_bCloses]
        {
            IOfferwallListener* listener = m_tOfferwallCallback;
            if (i_bCloses)
            {
                // The slot is emptied before the listener hears of the close. A listener that
                // opens another offerwall from that call can therefore register itself without
                // being wiped afterwards. A credit notice queued after the close finds no listener
                // and is dropped, unless a new one has been set by then.
                m_tOfferwallCallback = nullptr;
            }
            if (listener != nullptr)
            {
                notice(*listener);
            }
        });
}

// Takes the queued notices under the lock and runs them outside it, in the order they arrived. A
// notice may thus queue another one, which waits for a later Update.
void AdManager::RelayOfferwallNotices()
{
    std::vector<std::function<void()>> notices;
    {
        std::lock_guard lock(m_resultInbox->m_mutex);
        notices.swap(m_resultInbox->m_offerwallNotices);
        // The flag covers both queues, so it is cleared only if no results have come in since
        // Update took its batch. Clearing it regardless would leave such a result waiting until
        // something else was queued.
        m_resultInbox->m_bFilled.store(!m_resultInbox->m_results.empty(), std::memory_order_release);
    }
    for (const auto& notice : notices)
    {
        notice();
    }
}

void AdManager::OnOfferwallOpened()
{
    QueueOfferwallNotice([](IOfferwallListener& io_listener) { io_listener.OnOfferwallOpened(); }, false);
}

void AdManager::OnOfferwallClosed()
{
    QueueOfferwallNotice([](IOfferwallListener& io_listener) { io_listener.OnOfferwallClosed(); }, true);
}

void AdManager::OnOfferwallAwardedUserWithCredits(const AdResultPtr& i_result, int i_credits)
{
    QueueOfferwallNotice([i_result, i_credits](IOfferwallListener& io_listener)
                         { io_listener.OnOfferwallAwardedUserWithCredits(i_result, i_credits); },
                         false);
}

void AdManager::AddOfferwallRewards(int i_iCredits, const std::vector<AdsModelLayer::Reward>* i_rewards)
{
    if (!m_adMangSaveData)
    {
        return;
    }
    m_adMangSaveData->AddOfferwallRewards(i_iCredits, i_rewards);
    SetDirty();
}

void AdManager::ClearQueuedOfferwallRewards()
{
    if (!m_adMangSaveData)
    {
        return;
    }
    m_adMangSaveData->ClearQueuedOfferwallRewards();
    SetDirty();
}

// Gives direct access to the list inside the save data, or null when there is none. Handing it out
// does not mark the data dirty, and the pointer ends with the save data object, for example at
// ResetAllSaveData.
engine::nrbf::List<AdsModelLayer::OfferwallOfferRewards>* AdManager::GetAllQueuedOfferwallRewards()
{
    return m_adMangSaveData ? &m_adMangSaveData->GetAllQueuedOfferwallRewards() : nullptr;
}

int AdManager::GetTotalOfferwallCreditsReceived() const
{
    return m_adMangSaveData ? m_adMangSaveData->GetTotalOfferwallCreditsReceived() : 0;
}

const AdsModelLayer::OfferwallStructure* AdManager::GetOfferwallStructure() const
{
    return m_bInitialised && m_adEngagementStructure ? m_adEngagementStructure->GetOfferwallStructure() : nullptr;
}

const AdsModelLayer::OfferwallSale* AdManager::FindOfferwallSale(engine::DateTime i_dateUTC) const
{
    const AdsModelLayer::OfferwallStructure* structure = GetOfferwallStructure();
    return structure != nullptr ? structure->FindActiveOfferwallSale(i_dateUTC) : nullptr;
}

// The out parameter is optional. When given, it is always written, with null if no sale covers the
// date, so a caller need not clear it first.
bool AdManager::IsOfferwallSaleActive(engine::DateTime i_dateUTC, const AdsModelLayer::OfferwallSale** o_sale) const
{
    const AdsModelLayer::OfferwallSale* sale = FindOfferwallSale(i_dateUTC);
    if (o_sale != nullptr)
    {
        *o_sale = sale;
    }
    return sale != nullptr;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): shaped as the other ShowAd_ calls; banners call none back
bool AdManager::ShowAd_Banner(const AdRequestPtr& i_request, OnAdReturnedCallback)
{
    if (!m_bInitialised || !i_request)
    {
        return false;
    }
    i_request->SetAdType(EAdType::Banner);
    return ShowRequestOn(i_request, i_request->GetAdServiceID(), nullptr);
}

bool AdManager::ShowAd_Interstital(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback)
{
    if (!m_bInitialised || !i_request)
    {
        return false;
    }
    i_request->SetAdType(EAdType::Interstitial);
    return ShowRequestOn(i_request, i_request->GetAdServiceID(), std::move(i_callback));
}

bool AdManager::ShowAd_RewardVideo(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback)
{
    if (!m_bInitialised || !i_request)
    {
        return false;
    }
    i_request->SetAdType(EAdType::Reward);
    return ShowRequestOn(i_request, i_request->GetAdServiceID(), std::move(i_callback));
}

// Compares placement ids alone. A placement of the same name on another adapter counts as on
// screen too.
bool AdManager::IsRewardedAdvertOnScreen(const std::string& i_adPlacementID) const
{
    return std::any_of(m_rewardedOnScreen.begin(), m_rewardedOnScreen.end(),
                       [&i_adPlacementID](const auto& i_shown) { return i_shown.second == i_adPlacementID; });
}

// Builds the callback handed to an adapter. It carries the show number and a weak reference to the
// inbox but no pointer to the manager, so it does not depend on the manager's lifetime.
OnAdReturnedCallback AdManager::MakeOnAdReturnedCallback(std::uint64_t i_showNumber)
{
    // The inbox outlives the manager for as long as an adapter keeps the callback.
    std::weak_ptr<ResultInbox> inbox = m_resultInbox;
    return [inbox, i_showNumber](const AdResultPtr& i_result)
    {
        // When the inbox no longer exists, the lock yields null and the result is dropped.
        // Otherwise the shared pointer keeps the inbox alive until the result is stored.
        if (auto target = inbox.lock())
        {
            std::lock_guard lock(target->m_mutex);
            target->m_results.push_back({i_result, i_showNumber});
            target->m_bFilled.store(true, std::memory_order_release);
        }
    };
}

// Finishes one show on the Update side: hold lifted, sound on, listeners told, caller's callback
// run, history booked, placement reloaded. A null result still goes through the first three steps,
// but runs no callback and causes no reload.
void AdManager::ProcessResult(const ReturnedResult& i_returned)
{
    const AdResultPtr& result = i_returned.m_result;
    // Has to come before the reload at the end. LoadAd refuses a rewarded placement that is still
    // recorded as on screen, so with this entry left in place the finished advert's placement
    // would not be refilled. For interstitials there is no entry and nothing happens.
    m_rewardedOnScreen.erase(i_returned.m_showNumber);
    engine::AudioListener::SetPause(false);
    TellListeners([&result](IAdEventListener& i_listener) { i_listener.OnAdClosed(result); });
    // The show's callback runs once, with the first real result of that show.
    const auto callback = m_callbacksByShow.find(i_returned.m_showNumber);
    if (result && callback != m_callbacksByShow.end())
    {
        // The callback is moved out and its entry erased before it runs. It may start another
        // show, which changes the same table, and a second result for this show must find nothing
        // left to call.
        const OnAdReturnedCallback onReturned = std::move(callback->second);
        m_callbacksByShow.erase(callback);
        onReturned(result);
    }
    if (!m_eLatestAdIDShown.IsReservedInvalid())
    {
        HandleAdOfferFinished(m_eLatestAdIDShown, true);
        m_eLatestAdIDShown = AdID();
    }
    if (AutoReloadFeatureEnabled && result && result->GetOriginalRequest())
    {
        const AdRequest& request = *result->GetOriginalRequest();
        LoadAd(request.GetAdType(), request.GetAdPlacementID(), request.GetAdServiceID());
    }
}

void AdManager::HideBannerAd()
{
    HideBannerAd(ServiceProviderIDConstants::ANY);
}

void AdManager::HideBannerAd(const ServiceProviderID& i_providerID)
{
    if (!m_bInitialised || !m_adServiceAggregator || !m_adServiceAggregator->HasAdServices())
    {
        return;
    }
    IAdService* service = InternalTryGetDesiredAdServiceOrFallbackToDummyOrAny(i_providerID);
    if (service == nullptr)
    {
        Log(engine::text::Format("Brisko.Ads: Could not hide banner Ad, {0} service not supported.",
                                 i_providerID.GetIDValue()));
        return;
    }
    // A null request together with false is how an adapter is told to hide its banner.
    service->AdService_ShowBanner(nullptr, false);
    if (m_listeners)
    {
        auto request = std::make_shared<AdRequest>("", ServiceProviderIDConstants::ANY, EAdType::Banner,
                                                   AdRequest::kDefaultPlacementID);
        // Hiding brings no result through the inbox, so one is made up here for the listeners. It
        // names the default placement and any provider, whichever banner was really on screen, and
        // it is delivered at once instead of from Update.
        auto result = std::make_shared<AdResult>(request, EAdResultOutcome::Finished, "", "", "", "", false, false);
        TellListeners([&result](IAdEventListener& i_listener) { i_listener.OnAdClosed(result); });
    }
}

void AdManager::SetBannerPosition(EBannerPosition i_ePosition)
{
    if (m_adServiceAggregator)
    {
        m_adServiceAggregator->ForEachService([i_ePosition](IAdService& i_service)
                                              { i_service.AdService_SetBannerPosition(i_ePosition); });
    }
}

bool AdManager::IsBannerShowing()
{
    if (!m_adServiceAggregator)
    {
        return false;
    }
    for (const auto& [id, service] : m_adServiceAggregator->GetAllServices())
    {
        if (service->AdService_IsBannerShowing())
        {
            return true;
        }
    }
    return false;
}

// Like the tracking consent and the banner position, this needs the aggregator made in Start but
// not Init. A call before Start has no effect and is not kept for later.
void AdManager::GiveGDPRConsent(bool i_bConsent)
{
    if (m_adServiceAggregator)
    {
        m_adServiceAggregator->GiveGDPRConsent(i_bConsent);
    }
}

void AdManager::SetAdvertiserTrackingConsent(bool i_bTrackingAllowed)
{
    if (m_adServiceAggregator)
    {
        m_adServiceAggregator->SetAdvertiserTrackingConsent(i_bTrackingAllowed);
    }
}

void AdManager::SetAutoReloadEnabled(bool i_bEnabled)
{
    AutoReloadFeatureEnabled = i_bEnabled;
    // Switching the feature on also asks for a reload pass at the next Update, so adverts missing
    // now are fetched without waiting for a show to end. Switching it off cancels a pass that is
    // still pending.
    m_bRequestImmediateAutoReload = i_bEnabled;
}

void AdManager::RegisterListener(IAdEventListener* i_listener)
{
    if (i_listener == nullptr)
    {
        return;
    }
    if (!m_listeners)
    {
        m_listeners.emplace();
    }
    // Listeners are filed under the id they report, and UnregisterListener asks for it again, so
    // the id must not change while registered. Only a plain pointer is held: a listener has to be
    // unregistered before it is destroyed.
    m_listeners->Set(i_listener->GetAdEventListenerID(), i_listener);
}

void AdManager::UnregisterListener(IAdEventListener* i_listener)
{
    if (i_listener != nullptr && m_listeners)
    {
        m_listeners->Remove(i_listener->GetAdEventListenerID());
    }
}

void AdManager::UnregisterListener(const std::string& i_listenerID)
{
    if (m_listeners)
    {
        m_listeners->Remove(i_listenerID);
    }
}

// Collects the placements of the configuration by provider and advert type and hands each list to
// the matching adapter. Disabled and locked adverts are included, so their placements are already
// known if a later unlock pass opens them.
void AdManager::UpdateServicesWithPlacementIDs()
{
    if (!UsesAdEngagementStructure() || !m_adEngagementStructure)
    {
        return;
    }
    // Per wanted provider, then per type, each in order of first appearance.
    using TypeLists = std::vector<std::pair<EAdType, std::vector<std::string>>>;
    std::vector<std::pair<ServiceProviderID, TypeLists>> byProvider;
    for (AdGroup& group : m_adEngagementStructure->GetAdGroupList())
    {
        Log("Brisko.Ads: Found Ad Group: " + group.GetID());
        for (const AdInfo& info : group.GetAdInfoList())
        {
            const std::string placement = info.GetAdPlacementID();
            Log("Brisko.Ads: Found AdPlacementID: " + placement);
            const ServiceProviderID provider = info.GetAdServiceIDAsIDObj();
            auto providerIt = std::find_if(byProvider.begin(), byProvider.end(),
                                           [&](const auto& i_entry) { return i_entry.first == provider; });
            if (providerIt == byProvider.end())
            {
                byProvider.emplace_back(provider, TypeLists{});
                providerIt = std::prev(byProvider.end());
            }
            const EAdType type = info.GetAdTypeAsEnum();
            auto typeIt = std::find_if(providerIt->second.begin(), providerIt->second.end(),
                                       [&](const auto& i_entry) { return i_entry.first == type; });
            if (typeIt == providerIt->second.end())
            {
                providerIt->second.emplace_back(type, std::vector<std::string>{});
                typeIt = std::prev(providerIt->second.end());
            }
            // A placement shared by several adverts is listed once. Interstitials at "a", "b" and
            // "a" again give the list "a", "b".
            if (std::find(typeIt->second.begin(), typeIt->second.end(), placement) == typeIt->second.end())
            {
                typeIt->second.push_back(placement);
            }
        }
    }
    if (!m_adServiceAggregator)
    {
        return;
    }
    for (auto& [provider, lists] : byProvider)
    {
        IAdService* service = m_adServiceAggregator->GetAdService(provider);
        if (service == nullptr)
        {
            continue;
        }
        for (auto& [type, placements] : lists)
        {
            // Adverts with an unusable type are grouped like the others and dropped only here.
            // LoadAd and ShowRequestOn have no case for either value.
            if (type == EAdType::Invalid || type == EAdType::Noof)
            {
                continue;
            }
            // The default placement joins each list so that the adapter knows it and
            // FilterPlacementID has something to fall back on. The list "a", "b" becomes "a", "b"
            // and the default; a list that already names it is left alone.
            if (std::find(placements.begin(), placements.end(), AdRequest::kDefaultPlacementID) == placements.end())
            {
                placements.emplace_back(AdRequest::kDefaultPlacementID);
            }
            // The pointer leads to a list local to this method. It is valid during the call, and
            // an adapter must not hold on to the pointer itself.
            service->AdService_SetAdPlacementIDs(type, &placements);
        }
    }
}

// Replaces an adapter's placements by hand, after Init. The lists go through unchanged: unlike the
// configuration pass, this adds no default placement. A later reload Init hands the configured
// lists to the adapters again.
void AdManager::SetPlacementListForAdService(const ServiceProviderID& i_providerID,
                                             const std::map<EAdType, std::vector<std::string>>& i_placements)
{
    IAdService* service = m_adServiceAggregator ? m_adServiceAggregator->GetAdService(i_providerID) : nullptr;
    if (!m_bInitialised || service == nullptr)
    {
        return;
    }
    for (const auto& [type, placements] : i_placements)
    {
        service->AdService_SetAdPlacementIDs(type, &placements);
    }
}

void AdManager::TriggerAutoReload()
{
    if (!m_adServiceAggregator)
    {
        return;
    }
    for (const auto& [id, service] : m_adServiceAggregator->GetAllServices())
    {
        const AdPlacementIDsByAdType* all = service->AdService_GetAllAdPlacementIDs();
        if (all == nullptr)
        {
            continue;
        }
        // Works on a copy, because the availability checks and loads below call back into the same
        // adapter, and a change to its own table during the loop would invalidate the iteration.
        const AdPlacementIDsByAdType snapshot = *all;
        for (const auto& [type, placements] : snapshot)
        {
            for (const std::string& placement : placements)
            {
                if (IsAdTypeSupported(type) && !IsAdAvailable(type, placement, service->GetAdServiceID()))
                {
                    LoadAd(type, placement, id);
                }
            }
        }
    }
}

// ---- configuration, unlocks, pacing ----

std::shared_ptr<AdEngagementStructure>
AdManager::LoadAdEngagementStructure(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings)
{
    // Missing settings are reported even when the engagement configuration is switched off, since
    // this test comes first. In every failing case the result is null, and methods that look an
    // advert up by id then find nothing.
    if (!i_settings)
    {
        BriskoLogger::Assert(false, GetID(),
                             "Failed to load properly because the provided init settings were invalid!");
        return nullptr;
    }
    if (!UsesAdEngagementStructure())
    {
        return nullptr;
    }
    auto source = i_settings->GetServiceConfigAssetSource();
    std::optional<AdEngagementStructure> loaded =
        Toolbox::AssetUtils::AssetLoadingUtil::LoadXMLDataFromAssetSource<AdEngagementStructure>(
            source.get(), AdEngagementStructure::kItemName);
    return loaded ? std::make_shared<AdEngagementStructure>(std::move(*loaded)) : nullptr;
}

std::shared_ptr<Toolbox::TimeUtils::IReliableTimeProvider> AdManager::CreateTimeProvider()
{
    // IsAdAllowed refuses adverts for as long as this provider reports itself invalid, so a clock
    // that is not ready blocks offers instead of letting reload times be skipped.
    return std::make_shared<Toolbox::TimeUtils::NTPBasedTimeProvider>();
}

std::shared_ptr<Toolbox::RewardsBase::UnlockRequirementUtil> AdManager::CreateUnlockRequirementUtils()
{
    return std::make_shared<Toolbox::RewardsBase::DummyUnlockRequirementUtils>();
}

// Works out the unlock flags of groups, adverts and conditional groups from the requirements and
// rules. Nothing is kept from an earlier pass except adverts already switched off, so it can be
// run again when progress changes. IsAdAllowed reads the flags and does not evaluate anything
// itself.
void AdManager::UpdateAllUnlockStates()
{
    if (!m_adEngagementStructure)
    {
        return;
    }
    const auto satisfied = [this](const std::vector<UnlockRequirement>& i_list)
    { return m_unlockRequirementUtils && m_unlockRequirementUtils->AreUnlockRequirementsSatisfied(i_list); };
    for (AdGroup& group : m_adEngagementStructure->GetAdGroupList())
    {
        bool bGroupUnlocked = satisfied(group.GetUnlockRequirementsList());
        // The rule is asked only after the requirements have passed. With no rule system,
        // requirements alone decide for groups, and an advert's own rule counts as passed.
        if (bGroupUnlocked && m_ruleSystem)
        {
            bGroupUnlocked = m_ruleSystem->CheckRule(group.GetUnlockRuleID());
        }
        group.MarkAsUnlocked(bGroupUnlocked);
        for (AdInfo& info : group.GetAdInfoList())
        {
            // A disabled group switches its adverts off in the loaded configuration itself.
            // Enabling the group later does not bring them back; that takes SetEnabled or a fresh
            // load.
            if (info.IsEnabled() && !group.IsEnabled())
            {
                info.SetEnabled(false);
            }
            const bool bRulePassed = m_ruleSystem ? m_ruleSystem->CheckRule(info.GetUnlockRuleID()) : true;
            const bool bHasOwnRequirements = !info.GetBaseUnlockRequirementsList().empty();
            bool bBasePassed = false;
            if (bHasOwnRequirements)
            {
                bBasePassed = bGroupUnlocked && satisfied(info.GetBaseUnlockRequirementsList());
            }
            AdInfo::RefinedGroupList& refined = info.GetRefinedGroupList();
            // Reset before the loop, so that a list opened by an earlier pass closes again when
            // none of its conditional groups is satisfied any more.
            refined.MarkAsUnlocked(false);
            bool bAnyConditionalUnlocked = false;
            bool bAnyConditionalEvaluated = false;
            for (AdInfo::RefinedGroup& conditional : refined.GetAllConditionalGroups())
            {
                bAnyConditionalEvaluated = true;
                const bool bUnlocked = satisfied(conditional.GetUnlockRequirementsList());
                // Conditional groups are marked even when the advert's own requirements will
                // decide the outcome, because the override settings and rewards are picked by
                // these flags.
                conditional.MarkAsUnlocked(bUnlocked);
                if (bUnlocked)
                {
                    bAnyConditionalUnlocked = true;
                    refined.MarkAsUnlocked(true);
                }
            }
            // An advert's own requirements take precedence. Without them, one satisfied
            // conditional group is enough, and an advert with no conditional groups passes. So no
            // own requirements with two conditional groups, one of them satisfied, passes; with
            // none satisfied it fails; with own requirements that fail, satisfied conditional
            // groups do not help.
            const bool bOwnPassed =
                bHasOwnRequirements ? bBasePassed : (bAnyConditionalUnlocked || !bAnyConditionalEvaluated);
            info.MarkAsUnlocked(bGroupUnlocked && bRulePassed && bOwnPassed);
        }
    }
}

// Decides by configuration and history whether an advert may be offered: enabled, unlocked, reload
// time over, session limit not reached. Whether an adapter has it loaded is a separate question,
// which IsOkToShowAD combines with this one.
bool AdManager::IsAdAllowed(const AdID& i_adID)
{
    if (!m_bInitialised || !UsesAdEngagementStructure() || !UsesManagerSaveData())
    {
        return false;
    }
    const AdInfo* info = GetAdInfo(i_adID);
    if (info == nullptr || !info->IsEnabled() || !info->IsUnlocked())
    {
        return false;
    }
    if (!m_timeProvider || !m_timeProvider->IsValid())
    {
        return false;
    }
    AdInfoSaveData* record = m_adMangSaveData ? m_adMangSaveData->GetAdInfoSaveData(info->GetID()) : nullptr;
    // No record means the advert has not been booked yet, so there is neither a reload time to
    // wait for nor a count to compare.
    if (record == nullptr)
    {
        return true;
    }
    const engine::DateTime now = m_timeProvider->GetUTCNow();
    if (record->GetLastShownTimestampUTC() > now)
    {
        // Written under another clock; counting from now keeps it from blocking until that time.
        record->ClampLastShownTo(now);
        SetDirty();
    }
    const double elapsed = std::max(0.0, (now - record->GetLastShownTimestampUTC()).TotalSeconds());
    // With a reload time of 60 and the last show at 12:00:00, the advert is blocked at 12:00:45
    // and free at 12:01:00. The negated comparison also blocks when the reload time is not a
    // number, where a plain "less than" would let it through.
    if (!(elapsed >= info->GetReloadTimeSeconds()))
    {
        return false;
    }
    // The limit is the number of shows permitted: with a limit of 3, counts 0 to 2 pass and 3 is
    // refused.
    return record->GetNumShownThisSession() < info->GetLimitPerSession();
}

// Books the end of an offer, either watched or expired, at the current time. This is the record
// that IsAdAllowed later measures the reload time and session count against.
void AdManager::HandleAdOfferFinished(const AdID& i_adID, bool i_bClaimed)
{
    if (!m_bInitialised || !UsesManagerSaveData())
    {
        return;
    }
    const std::string key = ConvertEnumValToString(i_adID).value_or(std::string());
    AdInfoSaveData* record = m_adMangSaveData ? m_adMangSaveData->GetAdInfoSaveData(key, true) : nullptr;
    if (record != nullptr && m_timeProvider)
    {
        const engine::DateTime now = m_timeProvider->GetUTCNow();
        if (i_bClaimed)
        {
            record->OnAdWatched(now);
        }
        else
        {
            record->OnAdOfferExpired(now);
        }
    }
    // The offer is settled, so the remembered id is dropped. Otherwise ProcessResult could book
    // the same show a second time.
    m_eLatestAdIDShown = AdID();
    SetDirty();
}

void AdManager::SetupAdClaimTimeout(const AdID& i_adID, Toolbox::TimeUtils::GenericTimer* io_timer,
                                    engine::Animator* io_animator, const std::string& i_stateName)
{
    if (m_bInitialised)
    {
        SetupAdClaimTimeout(i_adID, io_timer, io_animator, i_stateName,
                            static_cast<float>(GetAdClaimTimeoutSeconds(i_adID)));
    }
}

void AdManager::SetupAdClaimTimeout(const AdID& i_adID, Toolbox::TimeUtils::GenericTimer* io_timer,
                                    engine::Animator* io_animator, const std::string& i_stateName, float i_fSeconds)
{
    if (io_timer == nullptr || io_animator == nullptr || !m_bInitialised)
    {
        return;
    }
    io_timer->Reset();
    io_timer->StartTimer_WithTickDelay(i_fSeconds, -1.0f, -1);
    SetupAdClaimTimeout(i_adID, io_animator, i_stateName);
}

void AdManager::SetupAdClaimTimeout(const AdID& i_adID, engine::Animator* io_animator, const std::string& i_stateName)
{
    if (m_bInitialised && io_animator != nullptr)
    {
        SetupAdClaimTimeout(i_adID, io_animator, i_stateName, static_cast<float>(GetAdClaimTimeoutSeconds(i_adID)),
                            0.0f);
    }
}

void AdManager::SetupAdClaimTimeout(const AdID&, engine::Animator* io_animator, const std::string& i_stateName,
                                    float i_fTotalSeconds, float i_fNormalisedStart)
{
    if (!m_bInitialised || io_animator == nullptr || io_animator->clips().empty())
    {
        return;
    }
    // Stretches the animator's first clip over the whole timeout. A clip of 2 seconds and a
    // timeout of 10 give speed 0.2, so one run lasts 10 seconds; a normalised start of 0.5 leaves
    // 5 of them. The length is taken from the first clip, whichever state is played.
    io_animator->SetSpeed(io_animator->clips().front().m_fLength / i_fTotalSeconds);
    io_animator->Play(i_stateName, 0, i_fNormalisedStart);
}

// ---- save data ----

AdInfoSaveData* AdManager::GetAdInfoSaveData(const AdID& i_adID)
{
    if (!m_bInitialised || !UsesAdEngagementStructure() || !UsesManagerSaveData() || !m_adMangSaveData)
    {
        return nullptr;
    }
    const AdInfo* info = GetAdInfo(i_adID);
    // The advert has to exist in the configuration. A record left in the history by an advert that
    // has since been removed is not returned.
    return info != nullptr ? m_adMangSaveData->GetAdInfoSaveData(info->GetID()) : nullptr;
}

std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> AdManager::CreateSaverAndLoader()
{
    return ServiceManagerLifecycle::CreateSaverAndLoader<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader>(
        m_saverAndLoader, UseDefaultSaverAndLoader, [] { return std::make_shared<DefaultAdManagerSaverAndLoader>(); },
        GetID());
}

bool AdManager::HasValidSaverAndLoader() const
{
    return m_saverAndLoader != nullptr && m_saverAndLoader->IsValid();
}

// Reads the advert history, or returns null when reads are banned, save data is not used or there
// is no valid loader. A failed read is not an error: it yields a blank history.
std::shared_ptr<IAdManagerSaveData> AdManager::LoadManagerSaveData()
{
    if (DeviceStorageManager::AreReadsBanned() || !UsesManagerSaveData())
    {
        return nullptr;
    }
    if (!HasValidSaverAndLoader())
    {
        ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
        return nullptr;
    }
    bool bSuccess = false;
    AdManagerSaveData loaded =
        m_saverAndLoader->LoadObject<AdManagerSaveData>(GetID(), kSaveDataObjectID, nullptr, bSuccess);
    std::shared_ptr<IAdManagerSaveData> data;
    if (bSuccess)
    {
        data = std::make_shared<AdManagerSaveData>(std::move(loaded));
        // Loaded data belongs to an earlier session, so a new one is started on it and the change
        // is marked for writing. A blank history skips both steps. A reload Init comes through
        // here as well and so also begins a new session.
        data->OnNewSessionStart();
        SetDirty();
    }
    else
    {
        data = CreateBlankManagerSaveData();
    }
    if (data)
    {
        DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
    }
    return data;
}

bool AdManager::Save()
{
    const ESaveOutcome outcome = m_saveSchedule.SaveNow();
    // Having nothing to write counts as success; false means that the write did not succeed.
    return outcome == ESaveOutcome::Saved || outcome == ESaveOutcome::NothingToSave;
}

// Writes the history if it is dirty and reports one of three outcomes, so that "nothing to do" is
// not mistaken for a failure. Before Init it writes nothing.
ESaveOutcome AdManager::WriteSaveData()
{
    if (!UsesManagerSaveData() || !m_bInitialised || !IsDirty())
    {
        return ESaveOutcome::NothingToSave;
    }
    if (!HasValidSaverAndLoader())
    {
        ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
        return ESaveOutcome::Failed;
    }
    // Only the concrete save data class can be written. Another implementation of the interface,
    // or no data at all, gives null here.
    const auto* data = dynamic_cast<const AdManagerSaveData*>(m_adMangSaveData.get());
    if (data == nullptr)
    {
        // Nothing that can be written: nothing is lost by clearing the flag.
        return ESaveOutcome::NothingToSave;
    }
    m_saverAndLoader->SavePenDown();
    const bool bWritten = m_saverAndLoader->SaveObject(GetID(), kSaveDataObjectID, *data);
    // Closes the bracket opened by SavePenDown. It runs before the result is examined, so a failed
    // write does not leave the bracket open.
    m_saverAndLoader->SavePush();
    if (!bWritten)
    {
        // The warning appears for the first failure only. While a retry is pending, further
        // failures stay quiet, so a full disk does not fill the log.
        if (!m_saveSchedule.IsRetryPending())
        {
            BriskoLogger::LogWarning(GetID(), "Brisko.Ads: Failed to save the advert history; retrying later.");
        }
        return ESaveOutcome::Failed;
    }
    return ESaveOutcome::Saved;
}

// Swaps the history for a blank one and writes it straight away. It must be marked dirty first,
// since WriteSaveData passes over clean data and the old history would stay in storage. Pointers
// into the old save data must not be used after this.
void AdManager::ResetAllSaveData()
{
    m_adMangSaveData = CreateBlankManagerSaveData();
    SetDirty();
    Save();
}
} // namespace Brisko::Services::Ads
