/*
 * Loads and shows banners, interstitials and rewarded adverts through the AdMob kit.
 * AdService_Init copies the settings, builds the placements from the placement file and starts the
 * kit. Placement events wait in m_inbox until Update drains it, and then reach the HandleOn
 * methods. An accepted load or show leaves a record under its placement id; the answer takes the
 * record out and calls its callback, if it has one. The showing flags are worked out from the show
 * records, so a record has to be removed before its flag is refreshed.
 */
#include "ads/admob/GoogleAdMobBase.h"

#include "ads/admob/BannerAdPlacement.h"
#include "ads/admob/GoogleAdMobAdapterConstants.h"
#include "ads/admob/InterstitialAdPlacement.h"
#include "ads/admob/RewardAdPlacement.h"
#include "core/assets/AssetLoadingUtil.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Application.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"

#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
using namespace GoogleAdMobPlacementsFeature;
using AdFormats::BannerAdPlacement;
using AdFormats::InterstitialAdPlacement;
using AdFormats::RewardAdPlacement;
using engine::text::Format;
using Services::Ads::AdsModelLayer::AdPlacementIDsByAdType;
using Services::Ads::AdsModelLayer::AdResult;
using Services::Ads::AdsModelLayer::CommonAdServiceBaseCode;
using Services::ServicesFoundation::BasicServiceMetaData;
using Services::ServicesFoundation::ServiceProviderID;
using Toolbox::Logging::BriskoLogger;

namespace
{
const ServiceProviderID& ProviderID()
{
    return GoogleAdMobAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_GOOGLE_ADMOB;
}
} // namespace

GoogleAdMobBase::~GoogleAdMobBase() = default;

ServiceProviderID GoogleAdMobBase::GetAdServiceID()
{
    return ProviderID();
}

std::string GoogleAdMobBase::GetAdServiceName()
{
    return ProviderID().GetIDValue();
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GoogleAdMobBase::GetAdServiceMetaData()
{
    return std::make_shared<BasicServiceMetaData>(ProviderID(), "GoogleAdMob", "", "");
}

// Without settings the answer is yes. That is the case before the first AdService_Init and after
// one that was given no usable config.
bool GoogleAdMobBase::AdService_ShouldThisServiceBeInitialisedOnBoot()
{
    return !m_settings || m_settings->ShouldInitImmediatelyOnBoot;
}

// Moves the state to Initialising, and the kit's callback later moves it to Initialised. A call in
// either of those states only logs a warning. Returning from here does not mean that adverts can
// be loaded yet.
void GoogleAdMobBase::AdService_Init(const Services::ServicesFoundation::ServiceObjectRef& i_config)
{
    // The logger comes first because the early exits below write to it. At this point the settings
    // are unknown, so only the build type can decide its second argument.
    if (!m_logger)
    {
        m_logger.emplace(GetAdServiceName(), engine::Application::IsDebugBuild());
    }
    if (*m_eInitState == EInitState::Initialised)
    {
        m_logger->LogWarning("Trying to initialise GoogleAdMobBase but is already initialised.");
        return;
    }
    if (*m_eInitState == EInitState::Initialising)
    {
        m_logger->LogWarning("Trying to initialise GoogleAdMobBase but is currently initialising.");
        return;
    }
    // The old settings are dropped only after the state checks, so a repeated call cannot take
    // them away from a service that is running or starting.
    m_settings.reset();
    // This exit and the next one leave the state as it was, so a later call with a good config can
    // still go through.
    if (!i_config)
    {
        m_logger->LogError("Trying to initialise GoogleAdMobBase with null config settings.");
        return;
    }
    auto* settings = i_config.As<GoogleAdMobBaseConfigSettings>();
    if (settings == nullptr)
    {
        m_logger->LogError("Failed to find GoogleAdMobBase settings.");
        return;
    }
    // Keep our own copy: the hook's object may be edited or destroyed later.
    m_settings = std::make_shared<GoogleAdMobBaseConfigSettings>(*settings);
    // The logger made above did not know EnableDebugLogs. From here on both the debug build and
    // the setting are needed: a release build stays quiet even with the setting on.
    m_logger->SetEnabled(engine::Application::IsDebugBuild() && m_settings->EnableDebugLogs);

    // emplace builds a new object each time, so placement ids given to an earlier one are gone.
    m_commonAdServiceBaseCode.emplace();
    m_commonAdServiceBaseCode->Init();
    m_commonAdServiceBaseCode->SetServiceID(GetAdServiceID());

    // The kit has to be fetched before the placement file is read, since every placement is handed
    // m_kit when it is built.
    m_kit = engine::kits::admob::AdMobKit::Get();
    LoadAdPlacementSettingsFile();

    if (!m_inProgressAdLoadStore)
    {
        m_inProgressAdLoadStore.emplace();
    }
    if (!m_inProgressAdShowStore)
    {
        m_inProgressAdShowStore.emplace();
    }
    // Records left from earlier work are thrown away without calling their callbacks.
    m_inProgressAdLoadStore->Clear();
    m_inProgressAdShowStore->Clear();

    // The state must change before Initialize is called. The callback runs on another thread and
    // may finish at once; setting Initialising afterwards could overwrite its Initialised and
    // leave the service waiting for good.
    m_logger->LogInfo("Brisko.Ads: Starting the AdMob kit initialisation.");
    *m_eInitState = EInitState::Initialising;
    if (!m_kit)
    {
        return;
    }
    // Runs on the kit's thread: it touches only the shared state and copies of the log settings.
    m_kit->Initialize(
        [state = m_eInitState, logger = *m_logger,
         bVerbose = m_settings->EnableVerboseLogs](const engine::kits::admob::InitializationStatus& i_status)
        {
            *state = EInitState::Initialised;
            logger.LogInfo("Brisko.Ads: AdMob Initialization Successful");
            if (!bVerbose)
            {
                return;
            }
            // One line for each network in the status map, written only when EnableVerboseLogs is
            // on.
            for (const auto& [network, status] : i_status.m_adapterStatusMap)
            {
                const char* stateName =
                    status.m_eState == engine::kits::admob::AdapterStatus::EState::Ready ? "Ready" : "NotReady";
                logger.LogInfo(Format("Brisko.Ads -- AdMob -- Initialization status for '{0}': state='{1}', "
                                      "description='{2}', latency='{3}'.",
                                      network, stateName, status.m_sDescription, status.m_iLatency));
            }
        });
}

// Rebuilds all placements from the settings file. It needs m_settings, m_logger and m_kit to be
// set, which AdService_Init does before calling it.
void GoogleAdMobBase::LoadAdPlacementSettingsFile()
{
    std::optional<GoogleAdMobPlacementSettingsStructure> loaded;
    if (auto source = m_settings->GetAssetSource())
    {
        loaded =
            Toolbox::AssetUtils::AssetLoadingUtil::LoadXMLDataFromAssetSource<GoogleAdMobPlacementSettingsStructure>(
                source.get(), m_settings->TavrikGoogleAdMobPlacementSettingsFileResourceName);
    }
    // A missing or unreadable file does not stop the start-up: a default-built structure takes its
    // place, and the kit is still initialised.
    if (!loaded)
    {
        m_logger->LogWarning("Failed to find GoogleAdMobPlacementSettings file.");
        loaded.emplace();
    }
    m_placementSettingsStructure = std::move(*loaded);
    // Both lists are emptied so that a reload starts afresh, with no handlers or placements of the
    // previous list left among the new ones.
    m_placementSubscriptions.clear();
    m_placementInstancesByID.clear();
    for (AdPlacementSettings& settings : m_placementSettingsStructure.GetListOfAllAdPlacementSettings())
    {
        switch (settings.GetAdFormat())
        {
        case EAdFormat::Banner:
            AddBannerAdPlacement(settings);
            break;
        case EAdFormat::Interstitial:
            AddInterstitialAdPlacement(settings);
            break;
        case EAdFormat::Rewarded:
            AddRewardAdPlacement(settings);
            break;
        // An entry of another format gets no placement, so later loads and shows of its id are
        // answered as for a placement that does not exist.
        default:
            break;
        }
    }
}

// Builds one rewarded placement and ties its events to the handlers. The handlers capture this, so
// their subscriptions are kept in this object and go away with it.
void GoogleAdMobBase::AddRewardAdPlacement(AdPlacementSettings& io_settings)
{
    auto placement = std::make_shared<RewardAdPlacement>(io_settings, m_kit, m_inbox);
    m_placementSubscriptions.push_back(
        placement->OnAdLoaded.Subscribe([this](const std::string& i_ID) { HandleOnRewardAdLoaded(i_ID); }));
    m_placementSubscriptions.push_back(placement->OnAdFailedToLoad.Subscribe(
        [this](const std::string& i_ID, const engine::kits::admob::LoadAdError& i_error)
        { HandleOnRewardAdFailedToLoad(i_ID, i_error); }));
    m_placementSubscriptions.push_back(
        placement->OnAdOpening.Subscribe([this](const std::string& i_ID) { HandleOnRewardAdOpening(i_ID); }));
    m_placementSubscriptions.push_back(placement->OnAdFailedToShow.Subscribe(
        [this](const std::string& i_ID, const engine::kits::admob::AdError& i_error)
        { HandleOnRewardAdFailedToShow(i_ID, i_error); }));
    m_placementSubscriptions.push_back(placement->OnAdDidRecordImpression.Subscribe(
        [this](const std::string& i_ID) { HandleOnRewardAdRecordedImpression(i_ID); }));
    // Only rewarded placements have this event. Together with OnAdClosed it decides the outcome of
    // a show, and neither handler sends the result by itself.
    m_placementSubscriptions.push_back(placement->OnAdGrantedUserAReward.Subscribe(
        [this](const std::string& i_ID, const engine::kits::admob::RewardItem& i_reward)
        { HandleOnRewardAdRewarded(i_ID, i_reward); }));
    m_placementSubscriptions.push_back(
        placement->OnAdClosed.Subscribe([this](const std::string& i_ID) { HandleOnRewardAdClosed(i_ID); }));
    m_placementSubscriptions.push_back(
        placement->OnAdPaidEventDetected.Subscribe([this](const std::string& i_ID) { HandleOnAdPaidEvent(i_ID); }));
    // All formats share this map. If two entries have the same id, even with different formats,
    // the later one replaces the earlier and is the only one that lookups can find.
    m_placementInstancesByID[io_settings.GetID()] = std::move(placement);
}

// The same wiring as for rewarded placements, without the reward event: here the close event alone
// ends a show that went well.
void GoogleAdMobBase::AddInterstitialAdPlacement(AdPlacementSettings& io_settings)
{
    auto placement = std::make_shared<InterstitialAdPlacement>(io_settings, m_kit, m_inbox);
    m_placementSubscriptions.push_back(
        placement->OnAdLoaded.Subscribe([this](const std::string& i_ID) { HandleOnInterstitialAdLoaded(i_ID); }));
    m_placementSubscriptions.push_back(placement->OnAdFailedToLoad.Subscribe(
        [this](const std::string& i_ID, const engine::kits::admob::LoadAdError& i_error)
        { HandleOnInterstitialAdFailedToLoad(i_ID, i_error); }));
    m_placementSubscriptions.push_back(
        placement->OnAdOpening.Subscribe([this](const std::string& i_ID) { HandleOnInterstitialAdOpening(i_ID); }));
    m_placementSubscriptions.push_back(placement->OnAdFailedToShow.Subscribe(
        [this](const std::string& i_ID, const engine::kits::admob::AdError& i_error)
        { HandleOnInterstitialAdFailedToShow(i_ID, i_error); }));
    m_placementSubscriptions.push_back(placement->OnAdDidRecordImpression.Subscribe(
        [this](const std::string& i_ID) { HandleOnInterstitialAdRecordedImpression(i_ID); }));
    m_placementSubscriptions.push_back(
        placement->OnAdClosed.Subscribe([this](const std::string& i_ID) { HandleOnInterstitialAdClosed(i_ID); }));
    m_placementSubscriptions.push_back(
        placement->OnAdPaidEventDetected.Subscribe([this](const std::string& i_ID) { HandleOnAdPaidEvent(i_ID); }));
    m_placementInstancesByID[io_settings.GetID()] = std::move(placement);
}

// Banners have fewer events tied up than the other formats. There is no handler for a failed show
// or an impression, so a banner's show failure is noticed only inside AdService_ShowBanner.
void GoogleAdMobBase::AddBannerAdPlacement(AdPlacementSettings& io_settings)
{
    auto placement = std::make_shared<BannerAdPlacement>(io_settings, m_kit, m_inbox);
    m_placementSubscriptions.push_back(
        placement->OnAdLoaded.Subscribe([this](const std::string& i_ID) { HandleOnBannerAdLoaded(i_ID); }));
    m_placementSubscriptions.push_back(placement->OnAdFailedToLoad.Subscribe(
        [this](const std::string& i_ID, const engine::kits::admob::LoadAdError& i_error)
        { HandleOnBannerAdFailedToLoad(i_ID, i_error); }));
    m_placementSubscriptions.push_back(
        placement->OnAdOpening.Subscribe([this](const std::string& i_ID) { HandleOnBannerAdOpening(i_ID); }));
    m_placementSubscriptions.push_back(
        placement->OnAdClosed.Subscribe([this](const std::string& i_ID) { HandleOnBannerAdClosed(i_ID); }));
    m_placementSubscriptions.push_back(
        placement->OnAdPaidEventDetected.Subscribe([this](const std::string& i_ID) { HandleOnAdPaidEvent(i_ID); }));
    m_placementInstancesByID[io_settings.GetID()] = std::move(placement);
}

// Meant to be called regularly, since without it no placement event is handled, no silent load is
// given up and no reward outcome is completed.
void GoogleAdMobBase::Update()
{
    // Draining comes before expiry, so a load whose answer is already waiting is settled by that
    // answer and not given up in the same call.
    m_inbox->Drain();
    ExpireStaleLoadRecords();
    // The wait begins when either the close or the reward event comes in. Unscaled time keeps it
    // running while the game's time scale is zero.
    if (AdService_IsInitialised() && m_bCurrentShownRewardAdOutcomeProcessingWaitDelayOn)
    {
        m_currentShownRewardAdOutcomeProcessingWaitDelayTimer += engine::Time::unscaledDeltaTime();
        // Both events together end the wait at once, even in the Update that drained them. If only
        // one came, the result is sent after kRewardOutcomeWaitSeconds with what is known by then.
        if (m_currentShownRewardAdOutcomeProcessingWaitDelayTimer >= kRewardOutcomeWaitSeconds ||
            (m_bCurrentShownRewardAdCloseEventReceived && m_bCurrentShownRewardAdOnRewardGrantedEventReceived))
        {
            CompleteRewardAdOutcomeProcessing();
        }
    }
}

// Gives up loads that the kit never answered. Without this the old record would make the load
// methods refuse that placement from then on, as already being loaded.
void GoogleAdMobBase::ExpireStaleLoadRecords()
{
    if (!m_inProgressAdLoadStore)
    {
        return;
    }
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // The ids are collected first because BuildAndSendAdLoadResult erases from the very map being
    // looped over, which would invalidate the iterator.
    std::vector<std::string> expired;
    for (const auto& [id, data] : m_inProgressAdLoadStore->GetAll())
    {
        // Start time and now come from the same clock. A load recorded at 12.0 seconds has an age
        // of 8.0 at 20.0, and it expires once its age equals the timeout or passes it.
        if (now - data.GetStartedAt() >= kLoadRecordTimeoutSeconds)
        {
            expired.push_back(id);
        }
    }
    for (const std::string& id : expired)
    {
        m_logger->LogWarning(Format("Brisko.Ads: Load at Placement '{0}' got no answer; giving it up.", id));
        // Should the kit still answer later, the handler finds no record and no callback is called
        // a second time.
        BuildAndSendAdLoadResult(id, false);
    }
}

// Built anew for each load, so a change of consent counts from the next load on. Without consent
// the flag is true and non-personalised adverts are requested.
engine::kits::admob::AdRequest GoogleAdMobBase::MakeKitRequest() const
{
    engine::kits::admob::AdRequest request;
    request.m_bNonPersonalisedAds = !m_bGDPRConsentGiven;
    return request;
}

// Ids given before AdService_Init has built the common base code are ignored, not kept for later.
void GoogleAdMobBase::AdService_SetAdPlacementIDs(EAdType i_eAdType,
                                                  const std::vector<std::string>* i_adPlacementIDList)
{
    if (m_commonAdServiceBaseCode)
    {
        m_commonAdServiceBaseCode->SetAdPlacementIDs(i_eAdType, i_adPlacementIDList);
    }
}

// Null until AdService_Init has built the common base code, so callers must check the result.
const AdPlacementIDsByAdType* GoogleAdMobBase::AdService_GetAllAdPlacementIDs()
{
    return m_commonAdServiceBaseCode ? &m_commonAdServiceBaseCode->GetAllAdPlacementIDs() : nullptr;
}

bool GoogleAdMobBase::AdService_HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID)
{
    return m_commonAdServiceBaseCode && m_commonAdServiceBaseCode->HasAdPlacementID(i_eAdType, i_adPlacementID);
}

bool GoogleAdMobBase::AdService_IsAdTypeSupported(EAdType i_eAdType)
{
    return i_eAdType == EAdType::Banner || i_eAdType == EAdType::Interstitial || i_eAdType == EAdType::Reward;
}

// Asks the placement whether it holds an advert, whatever the load records say. An unknown id, or
// an id that belongs to another format, gives false.
bool GoogleAdMobBase::AdService_IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID)
{
    if (!AdService_IsInitialised())
    {
        return false;
    }
    switch (i_eAdType)
    {
    case EAdType::Banner:
        return AdService_IsBannerAdAvailable(i_adPlacementID);
    case EAdType::Interstitial:
        return AdService_IsInterstitialAvailable(i_adPlacementID);
    case EAdType::Reward:
        return AdService_IsRewardVideoAvailable(i_adPlacementID);
    default:
        return false;
    }
}

void GoogleAdMobBase::AdService_SetAdRequestReference(const AdRequestPtr& i_request)
{
    if (m_commonAdServiceBaseCode)
    {
        m_commonAdServiceBaseCode->SetAdRequestReference(i_request);
    }
}

// The pointer is borrowed from the map and is valid until the placements are rebuilt. An unknown
// id gives null.
IAdPlacement* GoogleAdMobBase::GetPlacementInstanceByID(const std::string& i_ID) const
{
    const auto found = m_placementInstancesByID.find(i_ID);
    return found != m_placementInstancesByID.end() ? found->second.get() : nullptr;
}

// dynamic_cast passes null through and also yields null for a placement of another format, so one
// null check by the caller covers both an unknown id and a wrong format.
RewardAdPlacement* GoogleAdMobBase::GetRewardAdPlacementInstanceByID(const std::string& i_ID) const
{
    return dynamic_cast<RewardAdPlacement*>(GetPlacementInstanceByID(i_ID));
}

BannerAdPlacement* GoogleAdMobBase::GetBannerAdPlacementInstanceByID(const std::string& i_ID) const
{
    return dynamic_cast<BannerAdPlacement*>(GetPlacementInstanceByID(i_ID));
}

InterstitialAdPlacement* GoogleAdMobBase::GetInterstitialAdPlacementInstanceByID(const std::string& i_ID) const
{
    return dynamic_cast<InterstitialAdPlacement*>(GetPlacementInstanceByID(i_ID));
}

// ---- progress stores ----

void GoogleAdMobBase::BuildAndSendAdLoadResult(const std::string& i_ID, bool i_bLoaded)
{
    if (!m_inProgressAdLoadStore)
    {
        return;
    }
    // The callback is copied out because deleting the record destroys the stored one.
    const AdProgress::AdLoadRequestProgressData* data = m_inProgressAdLoadStore->GetInProgressRequestData(i_ID);
    AdProgress::OnAdLoadReturnedCallback callback = data != nullptr ? data->GetAdLoadReturnedCallback() : nullptr;
    // The record goes before the callback is called. A callback that starts the next load of the
    // same placement would otherwise be refused as already loading, or have its new record deleted
    // here.
    m_inProgressAdLoadStore->DeleteInProgressRequestData(i_ID);
    if (callback)
    {
        callback(i_ID, i_bLoaded);
    }
}

// Ends a show and reports its outcome. Removing the record comes with it, so an advert is reported
// once: a second answer for the same id finds nothing and returns.
void GoogleAdMobBase::BuildAndSendAdShowResult(const std::string& i_ID, EAdResultOutcome i_eOutcome)
{
    if (!m_inProgressAdShowStore)
    {
        return;
    }
    const AdProgress::AdShowRequestProgressData* data = m_inProgressAdShowStore->GetInProgressRequestData(i_ID);
    if (data == nullptr)
    {
        return;
    }
    // Request and callback are copied for the same reason as in the load case: the data pointer is
    // dead after the delete, and the callback may start another show of this placement.
    const AdRequestPtr request = data->GetAdRequest();
    const OnAdReturnedCallback callback = data->GetAdReturnedCallback();
    m_inProgressAdShowStore->DeleteInProgressRequestData(i_ID);
    if (callback)
    {
        callback(CreateAdShowResultObject(request, i_eOutcome));
    }
}

// The request goes into the result, so the receiver can tell which show is being answered.
GoogleAdMobBase::AdResultPtr GoogleAdMobBase::CreateAdShowResultObject(const AdRequestPtr& i_request,
                                                                       EAdResultOutcome i_eOutcome) const
{
    return std::make_shared<AdResult>(i_request, i_eOutcome, ProviderID().GetIDValue(), "UNKNOWN", "UNKNOWN", "", false,
                                      false);
}

// A missing id stands for the default banner. An empty string is a value of its own and is looked
// up as it is, without that fallback.
bool GoogleAdMobBase::AdService_IsBannerAdBeingLoaded(const std::optional<std::string>& i_adPlacementID) const
{
    return m_inProgressAdLoadStore &&
           m_inProgressAdLoadStore->HasEntryWithAdPlacementID(i_adPlacementID.value_or(kDefaultBannerAd));
}

bool GoogleAdMobBase::AdService_IsInterstitialBeingLoaded(const std::optional<std::string>& i_adPlacementID) const
{
    return m_inProgressAdLoadStore &&
           m_inProgressAdLoadStore->HasEntryWithAdPlacementID(i_adPlacementID.value_or(kDefaultInterstitialAd));
}

bool GoogleAdMobBase::AdService_IsRewardVideoBeingLoaded(const std::optional<std::string>& i_adPlacementID) const
{
    return m_inProgressAdLoadStore &&
           m_inProgressAdLoadStore->HasEntryWithAdPlacementID(i_adPlacementID.value_or(kDefaultRewardAd));
}

bool GoogleAdMobBase::AdService_IsRewardVideoBeingShown(const std::optional<std::string>& i_adPlacementID) const
{
    return m_inProgressAdShowStore &&
           m_inProgressAdShowStore->HasEntryWithAdPlacementID(i_adPlacementID.value_or(kDefaultRewardAd));
}

bool GoogleAdMobBase::AdService_IsAdBeingLoaded(EAdType i_eAdType,
                                                const std::optional<std::string>& i_adPlacementID) const
{
    if (*m_eInitState != EInitState::Initialised)
    {
        return false;
    }
    switch (i_eAdType)
    {
    case EAdType::Banner:
        return AdService_IsBannerAdBeingLoaded(i_adPlacementID);
    case EAdType::Interstitial:
        return AdService_IsInterstitialBeingLoaded(i_adPlacementID);
    case EAdType::Reward:
        return AdService_IsRewardVideoBeingLoaded(i_adPlacementID);
    default:
        return false;
    }
}

// True from the moment a show is recorded until its result is sent, so it can already be true
// before the advert has opened.
bool GoogleAdMobBase::AdService_IsAdBeingShown(EAdType i_eAdType,
                                               const std::optional<std::string>& i_adPlacementID) const
{
    if (*m_eInitState != EInitState::Initialised || !m_inProgressAdShowStore)
    {
        return false;
    }
    // The type chooses the default id. Null marks a type that this adapter does not show.
    const char* fallback = i_eAdType == EAdType::Banner         ? kDefaultBannerAd
                           : i_eAdType == EAdType::Interstitial ? kDefaultInterstitialAd
                           : i_eAdType == EAdType::Reward       ? kDefaultRewardAd
                                                                : nullptr;
    // The null check must stay on the left: value_or would otherwise build a std::string from a
    // null pointer, which is undefined.
    return fallback != nullptr &&
           m_inProgressAdShowStore->HasEntryWithAdPlacementID(i_adPlacementID.value_or(fallback));
}

// Works from the show records and not from the kit, so it is only as current as they are. Callers
// that end a show must send its result first, or the advert just ended would still count.
bool GoogleAdMobBase::InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType i_eAdType) const
{
    if (!m_inProgressAdShowStore)
    {
        return false;
    }
    // The format is read from the placement's class, so this does not depend on the ad type
    // written in a request.
    const auto isOfType = [i_eAdType](const IAdPlacement* i_placement)
    {
        switch (i_eAdType)
        {
        case EAdType::Banner:
            return dynamic_cast<const BannerAdPlacement*>(i_placement) != nullptr;
        case EAdType::Interstitial:
            return dynamic_cast<const InterstitialAdPlacement*>(i_placement) != nullptr;
        case EAdType::Reward:
            return dynamic_cast<const RewardAdPlacement*>(i_placement) != nullptr;
        default:
            return false;
        }
    };
    // Any placement of the format showing makes the format showing.
    for (const auto& [id, placement] : m_placementInstancesByID)
    {
        if (isOfType(placement.get()) && m_inProgressAdShowStore->HasEntryWithAdPlacementID(id))
        {
            return true;
        }
    }
    return false;
}

// ---- errors ----

void GoogleAdMobBase::LogAdError(const std::string& i_placementID, const std::string& i_operation,
                                 const engine::kits::admob::LoadAdError* i_loadError)
{
    m_logger->LogWarning(Format("Brisko.Ads: ErrorLogged '{0}' for Placement '{1}'.", i_operation, i_placementID));
    // A null error still gives a line, with an empty message.
    m_logger->LogWarning(
        Format("Brisko.Ads: ErrorMsg '{0}'.", i_loadError != nullptr ? i_loadError->ToString() : std::string()));
    // Response details are an extra line, written only when the error carries them.
    if (i_loadError != nullptr && i_loadError->m_responseInfo)
    {
        m_logger->LogWarning(Format("Brisko.Ads: {0} '{1}'.", "responseInfo", i_loadError->m_responseInfo->ToString()));
    }
}

void GoogleAdMobBase::LogAdError(const std::string& i_placementID, const std::string& i_operation,
                                 const engine::kits::admob::AdError* i_error)
{
    m_logger->LogWarning(Format("Brisko.Ads: ErrorLogged '{0}' for Placement '{1}'.", i_operation, i_placementID));
    m_logger->LogWarning(
        Format("Brisko.Ads: ErrorMsg '{0}'.", i_error != nullptr ? i_error->ToString() : std::string()));
    if (i_error != nullptr)
    {
        m_logger->LogWarning(Format("Brisko.Ads: {0} '{1}'.", "otherInfo", i_error->m_sMessage));
    }
}

// ---- banners ----

namespace
{
// The number is carried over unchanged, which relies on both enums giving the same number to the
// same place. Values from 0 to 6 pass, so 3 stays 3, while -1 or 7 becomes Bottom.
engine::kits::admob::AdPosition ToKitPosition(Services::Ads::AdsModelLayer::EBannerPosition i_ePosition)
{
    const int value = static_cast<int>(i_ePosition);
    return value >= 0 && value <= 6 ? static_cast<engine::kits::admob::AdPosition>(value)
                                    : engine::kits::admob::AdPosition::Bottom;
}
} // namespace

bool GoogleAdMobBase::AdService_IsBannerAdAvailable(const std::string& i_adPlacementID)
{
    if (!AdService_IsInitialised())
    {
        return false;
    }
    // For a banner this is true as soon as a view exists, which can be before the kit has answered
    // the load.
    const BannerAdPlacement* placement = GetBannerAdPlacementInstanceByID(i_adPlacementID);
    return placement != nullptr && placement->IsAdLoaded();
}

// Starts loading a banner and keeps it hidden. Returning says nothing about success; the load
// record is cleared by the loaded or failed event, by a show, or by the timeout.
void GoogleAdMobBase::AdService_LoadBanner(const std::string& i_adPlacementID)
{
    if (!AdService_IsInitialised() || !m_inProgressAdLoadStore)
    {
        return;
    }
    // One load at a time for each placement: a second call while the record stands is refused, and
    // the first load goes on untouched.
    if (m_inProgressAdLoadStore->HasEntryWithAdPlacementID(i_adPlacementID))
    {
        m_logger->LogWarning(Format("Brisko.Ads: Tried to LoadBanner at Placement '{0}', but an Ad is already being "
                                    "loaded for this placement.",
                                    i_adPlacementID));
        return;
    }
    if (i_adPlacementID.empty())
    {
        m_logger->LogWarning("Brisko.Ads: Tried to LoadBanner but the provided Placement ID was empty/null.");
        return;
    }
    // Recorded before anything is asked of the kit, so that each failure below has a record to
    // clear. The callback is null, so the record serves as a busy mark and a start time for the
    // timeout.
    m_inProgressAdLoadStore->SetInProgressRequestData(i_adPlacementID, nullptr,
                                                      engine::Time::realtimeSinceStartupAsDouble());
    BannerAdPlacement* placement = GetBannerAdPlacementInstanceByID(i_adPlacementID);
    if (placement == nullptr)
    {
        m_logger->LogWarning(Format("Brisko.Ads: Tried to LoadBanner at Placement '{0}', but placement does not exist.",
                                    i_adPlacementID));
        // Clears the record just made, so the next call is not refused as already loading.
        BuildAndSendAdLoadResult(i_adPlacementID, false);
        return;
    }
    m_logger->LogInfo(Format("Brisko.Ads: Loading BannerAd '{0}'.", i_adPlacementID));
    // The placement's own settings choose the size. Any value but "AdaptiveBanner", including
    // none, gives the standard banner.
    const bool bAdaptive = placement->GetSettings().GetPropertyValue("BannerType") == "AdaptiveBanner";
    placement->SetBannerSize(bAdaptive ? engine::kits::admob::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(
                                             engine::kits::admob::AdSize::kFullWidth)
                                       : engine::kits::admob::AdSize::Banner());
    // Size and position must be set before StartPlacementLoad, because the view is created from
    // them during the load. The position is the last one passed to AdService_SetBannerPosition, if
    // there was one.
    placement->SetBannerPosition(ToKitPosition(m_eBannerAdPosition));
    StartPlacementLoad(*placement, i_adPlacementID, "LoadBanner");
    // A loading or loaded banner stays out of sight until it is shown.
    placement->HideBanner();
}

// Shows or hides a banner. Showing needs a request; hiding may come without one and then picks a
// banner from the show records. Banner shows are recorded with no callback, so the outcome is not
// passed on to the caller.
void GoogleAdMobBase::AdService_ShowBanner(const AdRequestPtr& i_request, bool i_bShow)
{
    if (!AdService_IsInitialised() || !m_inProgressAdShowStore)
    {
        m_logger->LogWarning("Brisko.Ads: Tried to ShowBanner but Ads Service is not initialised.");
        BuildAndSendAdShowResult("", EAdResultOutcome::Failed);
        return;
    }
    AdRequestPtr request = i_request;
    if (!request && i_bShow)
    {
        m_logger->LogWarning("Brisko Ads: Tried to ShowBanner but was not supplied AdRequest settings.");
        BuildAndSendAdShowResult("", EAdResultOutcome::Failed);
        return;
    }
    // Only a hide gets here without a request. It takes the first banner found by placement id, so
    // with several on screen one call hides one of them.
    if (!request)
    {
        const AdProgress::AdShowRequestProgressData* shown =
            m_inProgressAdShowStore->GetFirstFoundInProgressDataOfAdType(EAdType::Banner);
        if (shown == nullptr)
        {
            m_logger->LogWarning("Brisko Ads: Tried to HideBanner but no banners are currently being shown.");
            return;
        }
        // Copied into a local, because the hide below deletes the record that shown points into.
        request = shown->GetAdRequest();
    }
    // The default is applied here once, and records, lookups and log lines below all use the
    // resulting id.
    const std::string id =
        request->GetAdPlacementID().empty() ? std::string(kDefaultBannerAd) : request->GetAdPlacementID();
    BannerAdPlacement* placement = GetBannerAdPlacementInstanceByID(id);
    if (placement == nullptr)
    {
        m_logger->LogWarning(
            Format("Brisko.Ads: Tried to ShowBanner at Placement '{0}', but placement does not exist.", id));
        return;
    }
    if (!i_bShow)
    {
        // Sending the result removes the show record. That has to come before the flag is worked
        // out below, or this banner would keep it true.
        BuildAndSendAdShowResult(id, EAdResultOutcome::Finished);
        m_logger->LogInfo(Format("Brisko.Ads: Hiding BannerAd at Placement '{0}'.", id));
        placement->HideBanner();
        // The flag may stay true here: if banners "a" and "b" are recorded and "a" is hidden, the
        // record of "b" remains.
        m_bBannerShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Banner);
        return;
    }
    // Recorded before the load check, so that the failure paths below can end the show through
    // BuildAndSendAdShowResult. Showing the same placement again replaces its record.
    m_inProgressAdShowStore->SetInProgressRequestData(id, request, nullptr);
    m_logger->LogInfo(Format("Brisko.Ads: Showing BannerAd at Placement '{0}'.", id));
    try
    {
        if (!placement->IsAdLoaded())
        {
            m_logger->LogInfo(
                Format("Brisko.Ads: Failed to invoke Show BannerAd as it wasn't loaded. Placement: '{0}'.", id));
            BuildAndSendAdShowResult(id, EAdResultOutcome::Failed);
            return;
        }
        // A banner view can be shown while its load is still unanswered. Dropping the load record
        // keeps that load from being timed out and reported as failed.
        m_inProgressAdLoadStore->DeleteInProgressRequestData(id);
        m_logger->LogInfo(Format("Brisko.Ads: Showing BannerAd at Placement '{0}'.", id));
        // The flag is worked out only when it is not already set. The record made above still
        // stands, so the search finds this banner and turns the flag on.
        if (placement->ShowAdIfLoaded() && !m_bBannerShowing)
        {
            m_bBannerShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Banner);
        }
    }
    catch (const std::exception&)
    {
        // An exception from the kit call ends the show as a failure and goes no further than this
        // method.
        m_logger->LogInfo(Format("Brisko.Ads: Failed to invoke Show BannerAd at Placement '{0}'.", id));
        BuildAndSendAdShowResult(id, EAdResultOutcome::Failed);
    }
}

// Moves every banner, shown or not, and remembers the place for later loads.
void GoogleAdMobBase::AdService_SetBannerPosition(Services::Ads::AdsModelLayer::EBannerPosition i_ePosition)
{
    if (!AdService_IsInitialised())
    {
        return;
    }
    const engine::kits::admob::AdPosition position = ToKitPosition(i_ePosition);
    // Converted back after the range check, so the stored value is one that ToKitPosition passes
    // unchanged. An input of 9 is stored as Bottom's number.
    m_eBannerAdPosition = static_cast<Services::Ads::AdsModelLayer::EBannerPosition>(position);
    for (const auto& [id, placement] : m_placementInstancesByID)
    {
        if (auto* banner = dynamic_cast<BannerAdPlacement*>(placement.get()))
        {
            banner->SetBannerPosition(position);
        }
    }
}

void GoogleAdMobBase::HandleOnBannerAdLoaded(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: Banner ad loaded. Placement '{0}'.", i_ID));
    // If the load was given up or the banner already shown, there is no record left and this has
    // no effect.
    BuildAndSendAdLoadResult(i_ID, true);
}

void GoogleAdMobBase::HandleOnBannerAdFailedToLoad(const std::string& i_ID,
                                                   const engine::kits::admob::LoadAdError& i_error)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdFailedToLoad event received: Placement '{0}'.", i_ID));
    LogAdError(i_ID, "OnBannerAdFailedToLoad", &i_error);
    BuildAndSendAdLoadResult(i_ID, false);
}

void GoogleAdMobBase::HandleOnBannerAdOpening(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: Opening banner ad. Placement '{0}'.", i_ID));
    // The record was made by AdService_ShowBanner, so an opening banner counts as visible while
    // that record stands.
    m_bBannerShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Banner);
}

void GoogleAdMobBase::HandleOnBannerAdClosed(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: Closing banner ad. Placement '{0}'.", i_ID));
    // Removes the show record first, so that the closed banner no longer counts in the next line.
    BuildAndSendAdShowResult(i_ID, EAdResultOutcome::Finished);
    m_bBannerShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Banner);
}

// ---- interstitials ----

bool GoogleAdMobBase::AdService_IsInterstitialAvailable(const std::string& i_adPlacementID)
{
    if (!AdService_IsInitialised())
    {
        return false;
    }
    const InterstitialAdPlacement* placement = GetInterstitialAdPlacementInstanceByID(i_adPlacementID);
    return placement != nullptr && placement->IsAdLoaded();
}

// Follows the same steps as AdService_LoadBanner, without the size, position and hiding that only
// banners need.
void GoogleAdMobBase::AdService_LoadInterstitial(const std::string& i_adPlacementID)
{
    if (!AdService_IsInitialised() || !m_inProgressAdLoadStore)
    {
        return;
    }
    if (m_inProgressAdLoadStore->HasEntryWithAdPlacementID(i_adPlacementID))
    {
        m_logger->LogWarning(Format("Brisko.Ads: Tried to LoadInterstitial at Placement '{0}', but an Ad is already "
                                    "being loaded for this placement.",
                                    i_adPlacementID));
        return;
    }
    if (i_adPlacementID.empty())
    {
        m_logger->LogWarning("Brisko.Ads: Tried to LoadInterstitial but the provided Placement ID was empty/null.");
        return;
    }
    // The record must exist before the load starts, since StartPlacementLoad clears it when the
    // load cannot begin.
    m_inProgressAdLoadStore->SetInProgressRequestData(i_adPlacementID, nullptr,
                                                      engine::Time::realtimeSinceStartupAsDouble());
    InterstitialAdPlacement* placement = GetInterstitialAdPlacementInstanceByID(i_adPlacementID);
    if (placement == nullptr)
    {
        m_logger->LogWarning(
            Format("Brisko.Ads: Tried to LoadInterstitial at Placement '{0}', but placement does not exist.",
                   i_adPlacementID));
        BuildAndSendAdLoadResult(i_adPlacementID, false);
        return;
    }
    m_logger->LogInfo(Format("Brisko.Ads: Loading InterstitialAd '{0}'.", i_adPlacementID));
    StartPlacementLoad(*placement, i_adPlacementID, "LoadInterstitial");
}

// Starts a full-screen show. True means that the placement accepted the show, not that the advert
// has finished; the outcome reaches the callback later, from the close or failed-to-show event.
bool GoogleAdMobBase::AdService_ShowInterstitial(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback)
{
    if (!AdService_IsInitialised() || !m_inProgressAdShowStore)
    {
        m_logger->LogWarning("Brisko.Ads: Tried to ShowInterstitial but Ads Service is not initialised.");
        BuildAndSendAdShowResult("", EAdResultOutcome::Failed);
        return false;
    }
    // Without a request there is no placement id and nothing to build a result from, so this
    // returns before a record is made.
    if (!i_request)
    {
        return false;
    }
    const std::string id =
        i_request->GetAdPlacementID().empty() ? std::string(kDefaultInterstitialAd) : i_request->GetAdPlacementID();
    // The callback is moved into the record, and every result below is sent through that record.
    // It has to be stored before the first check that can fail.
    m_inProgressAdShowStore->SetInProgressRequestData(id, i_request, std::move(i_callback));
    InterstitialAdPlacement* placement = GetInterstitialAdPlacementInstanceByID(id);
    if (placement == nullptr)
    {
        m_logger->LogWarning(
            Format("Brisko.Ads: Tried to ShowInterstitial at Placement '{0}', but placement does not exist.", id));
        // Calls the caller's callback with Failed before this method returns false, so callers
        // must be ready for it to run inside this call.
        BuildAndSendAdShowResult(id, EAdResultOutcome::Failed);
        return false;
    }
    if (!placement->IsAdLoaded())
    {
        m_logger->LogInfo(
            Format("Brisko.Ads: Failed to invoke Show InterstitialAd as it wasn't loaded. Placement: '{0}'.", id));
        BuildAndSendAdShowResult(id, EAdResultOutcome::Failed);
        return false;
    }
    try
    {
        // An advert that is loaded needs no load record any more; one left behind would block the
        // next load of this placement until the timeout. The load store is created together with
        // the show store, so the check at the top covers it too.
        m_inProgressAdLoadStore->DeleteInProgressRequestData(id);
        m_logger->LogInfo(Format("Brisko.Ads: Showing InterstitialAd at Placement '{0}'.", id));
        return placement->ShowAdIfLoaded();
    }
    catch (const std::exception&)
    {
        m_logger->LogInfo(Format("Brisko.Ads: Failed to invoke Show InterstitialAd. Placement: '{0}'.", id));
        return false;
    }
}

void GoogleAdMobBase::HandleOnInterstitialAdLoaded(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdLoaded event received. Placement '{0}'.", i_ID));
    BuildAndSendAdLoadResult(i_ID, true);
}

void GoogleAdMobBase::HandleOnInterstitialAdFailedToLoad(const std::string& i_ID,
                                                         const engine::kits::admob::LoadAdError& i_error)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdFailedToLoad event received: Placement '{0}'.", i_ID));
    LogAdError(i_ID, "OnInterstitialAdFailedToLoad", &i_error);
    // Frees the placement for another attempt. No retry is started from here.
    BuildAndSendAdLoadResult(i_ID, false);
}

void GoogleAdMobBase::HandleOnInterstitialAdOpening(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdOpening event received. Placement '{0}'.", i_ID));
    m_bInterstitialAdShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Interstitial);
}

void GoogleAdMobBase::HandleOnInterstitialAdFailedToShow(const std::string& i_ID,
                                                         const engine::kits::admob::AdError& i_error)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdFailedToShow event received: Placement '{0}'.", i_ID));
    LogAdError(i_ID, "OnInterstitialAdFailedToShow", &i_error);
    // The show ended without an advert. The record is removed before the flag is refreshed, just
    // as after a normal close.
    BuildAndSendAdShowResult(i_ID, EAdResultOutcome::Failed);
    m_bInterstitialAdShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Interstitial);
}

void GoogleAdMobBase::HandleOnInterstitialAdClosed(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: HandleOnInterstitialAdClosed. Placement '{0}'.", i_ID));
    // For an interstitial, closing is the end of the show, and it counts as Finished however long
    // the advert was watched.
    BuildAndSendAdShowResult(i_ID, EAdResultOutcome::Finished);
    m_bInterstitialAdShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Interstitial);
}

// ---- rewarded adverts ----

bool GoogleAdMobBase::AdService_IsRewardVideoAvailable(const std::string& i_adPlacementID)
{
    if (!AdService_IsInitialised())
    {
        return false;
    }
    const RewardAdPlacement* placement = GetRewardAdPlacementInstanceByID(i_adPlacementID);
    return placement != nullptr && placement->IsAdLoaded();
}

// Keeps the same record rules as the other two loads: one load for each placement, and no record
// under an empty id.
void GoogleAdMobBase::AdService_LoadRewardVideo(const std::string& i_adPlacementID)
{
    if (!AdService_IsInitialised() || !m_inProgressAdLoadStore)
    {
        return;
    }
    if (m_inProgressAdLoadStore->HasEntryWithAdPlacementID(i_adPlacementID))
    {
        m_logger->LogWarning(Format("Brisko.Ads: Tried to LoadRewardAd at Placement '{0}', but an Ad is already being "
                                    "loaded for this placement.",
                                    i_adPlacementID));
        return;
    }
    if (i_adPlacementID.empty())
    {
        m_logger->LogWarning("Brisko.Ads: Tried to LoadRewardAd but the provided Placement ID was empty/null.");
        return;
    }
    // The start time is what ExpireStaleLoadRecords measures against, so it is taken now, before
    // the kit is asked.
    m_inProgressAdLoadStore->SetInProgressRequestData(i_adPlacementID, nullptr,
                                                      engine::Time::realtimeSinceStartupAsDouble());
    RewardAdPlacement* placement = GetRewardAdPlacementInstanceByID(i_adPlacementID);
    if (placement == nullptr)
    {
        m_logger->LogWarning(Format(
            "Brisko.Ads: Tried to LoadRewardAd at Placement '{0}', but placement does not exist.", i_adPlacementID));
        BuildAndSendAdLoadResult(i_adPlacementID, false);
        return;
    }
    m_logger->LogInfo(Format("Brisko.Ads: Loading RewardAd '{0}'.", i_adPlacementID));
    StartPlacementLoad(*placement, i_adPlacementID, "LoadRewardAd");
}

// Shared last step of the three load methods. The caller must already have recorded the load; here
// the record is left for the kit's answer when the load starts, and cleared when it does not.
void GoogleAdMobBase::StartPlacementLoad(IAdPlacement& io_placement, const std::string& i_ID, const char* i_operation)
{
    try
    {
        if (!io_placement.LoadAd(MakeKitRequest()))
        {
            // Nothing was asked of the kit, so no answer will come to clear the record.
            m_logger->LogWarning(Format("Brisko.Ads: Could not start {0} at Placement '{1}'.", i_operation, i_ID));
            BuildAndSendAdLoadResult(i_ID, false);
        }
    }
    catch (const std::exception&)
    {
        // An exception is treated like a refused load, so the callers need no try block of their
        // own and the placement does not stay marked as loading.
        m_logger->LogWarning(Format("Brisko.Ads: Failed to invoke {0} at Placement '{1}'.", i_operation, i_ID));
        BuildAndSendAdLoadResult(i_ID, false);
    }
}

// Runs like AdService_ShowInterstitial up to the kit call, but the outcome comes differently: it
// waits for both the reward and the close event, or for the time limit in Update.
bool GoogleAdMobBase::AdService_ShowRewardVideo(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback)
{
    if (!AdService_IsInitialised() || !m_inProgressAdShowStore)
    {
        m_logger->LogWarning("Brisko.Ads: Tried to ShowRewardAd but Ads Service is not initialised.");
        BuildAndSendAdShowResult("", EAdResultOutcome::Failed);
        return false;
    }
    if (!i_request)
    {
        // Nothing to show and no record to answer through.
        return false;
    }
    const std::string id =
        i_request->GetAdPlacementID().empty() ? std::string(kDefaultRewardAd) : i_request->GetAdPlacementID();
    // The record made here stays until CompleteRewardAdOutcomeProcessing or the failed-to-show
    // handler sends the result.
    m_inProgressAdShowStore->SetInProgressRequestData(id, i_request, std::move(i_callback));
    RewardAdPlacement* placement = GetRewardAdPlacementInstanceByID(id);
    if (placement == nullptr)
    {
        m_logger->LogWarning(
            Format("Brisko.Ads: Tried to ShowRewardAd at Placement '{0}', but placement does not exist.", id));
        BuildAndSendAdShowResult(id, EAdResultOutcome::Failed);
        return false;
    }
    if (!placement->IsAdLoaded())
    {
        m_logger->LogInfo(
            Format("Brisko.Ads: Failed to invoke Show RewardAd as it wasn't loaded. Placement: '{0}'.", id));
        // The callback gets Failed at once. The reward wait is not started, since no advert was
        // opened and no event will follow.
        BuildAndSendAdShowResult(id, EAdResultOutcome::Failed);
        return false;
    }
    try
    {
        m_inProgressAdLoadStore->DeleteInProgressRequestData(id);
        m_logger->LogInfo(Format("Brisko.Ads: Showing RewardAd at Placement '{0}'.", id));
        // Passes on whether the placement took the show. It says nothing about the reward, which
        // is known only when the callback gets Finished or Skipped.
        return placement->ShowAdIfLoaded();
    }
    catch (const std::exception&)
    {
        m_logger->LogInfo(Format("Brisko.Ads: Failed to invoke Show RewardAd. Placement: '{0}'.", id));
        return false;
    }
}

void GoogleAdMobBase::HandleOnRewardAdLoaded(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdLoaded event received. Placement '{0}'.", i_ID));
    BuildAndSendAdLoadResult(i_ID, true);
}

void GoogleAdMobBase::HandleOnRewardAdFailedToLoad(const std::string& i_ID,
                                                   const engine::kits::admob::LoadAdError& i_error)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdFailedToLoad event received: Placement '{0}'.", i_ID));
    LogAdError(i_ID, "OnRewardAdFailedToLoad", &i_error);
    BuildAndSendAdLoadResult(i_ID, false);
}

void GoogleAdMobBase::HandleOnRewardAdOpening(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdOpening event received. Placement '{0}'.", i_ID));
    // True while any rewarded placement has a show record, so it stays on through the wait for the
    // outcome after the advert has closed.
    m_bRewardAdShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Reward);
}

void GoogleAdMobBase::HandleOnRewardAdFailedToShow(const std::string& i_ID, const engine::kits::admob::AdError& i_error)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdFailedToShow event received: Placement '{0}'.", i_ID));
    LogAdError(i_ID, "OnRewardAdFailedToShow", &i_error);
    // Answers directly, without the wait for a reward, because an advert that did not show can
    // grant none.
    BuildAndSendAdShowResult(i_ID, EAdResultOutcome::Failed);
    m_bRewardAdShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Reward);
}

void GoogleAdMobBase::HandleOnRewardAdRewarded(const std::string& i_ID, const engine::kits::admob::RewardItem& i_reward)
{
    m_logger->LogInfo(
        Format("Brisko.Ads: HandleOnRewardAdRewarded. Placement '{0}'. RewardType '{1}'. RewardAmount '{2}'.", i_ID,
               i_reward.m_sType, i_reward.m_dAmount));
    // Two flags for two questions: this one says that the event has arrived and can end the wait,
    // the next one decides between Finished and Skipped.
    m_bCurrentShownRewardAdOnRewardGrantedEventReceived = true;
    m_bCurrentShownRewardAdDeemedUserEligibleForReward = true;
    StartRewardAdOutcomeProcessing(i_ID);
}

// Closing alone does not settle the outcome, since the reward event may come after it. Sending the
// result here would report Skipped to a player who had earned the reward.
void GoogleAdMobBase::HandleOnRewardAdClosed(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: HandleOnRewardAdClosed. Placement '{0}'.", i_ID));
    m_bCurrentShownRewardAdCloseEventReceived = true;
    StartRewardAdOutcomeProcessing(i_ID);
}

void GoogleAdMobBase::HandleOnAdPaidEvent(const std::string& i_ID)
{
    m_logger->LogInfo(Format("Brisko.Ads: OnAdPaid event received. Placement '{0}'.", i_ID));
}

// Called by both the reward and the close handler, in either order. The wait fields exist once for
// all rewarded placements, so they follow one show at a time, the one named by the latest event.
void GoogleAdMobBase::StartRewardAdOutcomeProcessing(const std::string& i_ID)
{
    m_bCurrentShownRewardAdOutcomeProcessingWaitDelayOn = true;
    m_currentShownRewardAdPlacementID = i_ID;
    // Each event starts the wait over, so a lone close is given the full time for its reward to
    // arrive, counted from the close.
    m_currentShownRewardAdOutcomeProcessingWaitDelayTimer = 0.0f;
    m_logger->LogInfo(Format("Brisko.Ads: StartRewardAdOutcomeProcessing for Placement '{0}'.", i_ID));
}

// Sends the final result of a rewarded show and makes the wait fields ready for the next one.
// Reward and close both in gives Finished at once; a close with no reward gives Skipped when the
// time is up.
void GoogleAdMobBase::CompleteRewardAdOutcomeProcessing()
{
    m_logger->LogInfo(Format("Brisko.Ads: Begin:CompleteRewardAdOutcomeProcessing for Placement '{0}'.",
                             m_currentShownRewardAdPlacementID));
    // Eligibility and id are copied out and the fields reset before the result is sent. The
    // callback may start another rewarded show, and a reset after it could wipe what belongs to
    // that show.
    const bool bEligible = m_bCurrentShownRewardAdDeemedUserEligibleForReward;
    const std::string id = m_currentShownRewardAdPlacementID;
    m_currentShownRewardAdPlacementID.clear();
    m_bCurrentShownRewardAdCloseEventReceived = false;
    m_bCurrentShownRewardAdOnRewardGrantedEventReceived = false;
    m_bCurrentShownRewardAdDeemedUserEligibleForReward = false;
    m_bCurrentShownRewardAdOutcomeProcessingWaitDelayOn = false;
    m_currentShownRewardAdOutcomeProcessingWaitDelayTimer = 0.0f;
    // Only the reward event makes a player eligible, so Skipped means that no reward event came
    // before the wait ended.
    const EAdResultOutcome outcome = bEligible ? EAdResultOutcome::Finished : EAdResultOutcome::Skipped;
    m_logger->LogInfo(Format("Brisko.Ads: Outcome for CompleteRewardAdOutcomeProcessing for Placement '{0}' was '{1}'.",
                             id, outcome));
    BuildAndSendAdShowResult(id, outcome);
    // Worked out after the callback has run: if it began another rewarded show, that show's record
    // is already there and the flag stays true.
    m_bRewardAdShowing = InternalLoopThroughAndCheckIfAnyAdOfTypeIsVisible(EAdType::Reward);
    m_logger->LogInfo(Format("Brisko.Ads: Exited CompleteRewardAdOutcomeProcessing for Placement '{0}'.", id));
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
