/*
 * Runs analytics as one published component that owns the player's record, the measure sets, the
 * providers and the event queue. Init sets these up in a fixed order and then raises
 * m_bInitialised, which Update and the pause and quit hooks check first. An event passes from
 * SendEvent through the builder's queue to DoSend, which applies the block list and hands it to
 * the aggregator. Update drives the providers, the save schedule and the queue, while pausing and
 * quitting bring play time up to date and push out what is still waiting.
 */
#include "analytics/service/AnalyticsManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "core/time/Epoch.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/TextUtils.h"
#include "engine/crypto/Guid.h"
#include "engine/io/Prefs.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brisko::Services::Analytics
{
using AnalyticsMeasureSets::MeasureSetStore;
using AnalyticsStorage::AnalyticsData;
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceManagerLifecycle;
using Toolbox::DeviceStorage::ESaveOutcome;
using Toolbox::Logging::BriskoLogger;
using Toolbox::TimeUtils::Epoch;

AnalyticsManager::~AnalyticsManager() = default;

// Tries the published manager first and searches the scene only if that one is missing or being
// destroyed. A manager found by the search is published, so the next call takes the short path.
// Duplicates are passed over.
AnalyticsManager* AnalyticsManager::FindExisting()
{
    if (AnalyticsManager* published = engine::Published<AnalyticsManager>();
        published != nullptr && !published->IsDestroyPendingOrDead())
    {
        return published;
    }
    if (engine::Engine::Current() == nullptr)
    {
        return nullptr;
    }
    AnalyticsManager* found = engine::FindObjectOfType<AnalyticsManager>();
    if (found != nullptr && !found->m_bDuplicate)
    {
        found->TakePlace();
        return found;
    }
    return nullptr;
}

// Returns null only when no manager exists and no engine is running to create one. Initialisation
// happens here on first use if m_bInitialiseOnFirstGet is set, so a plain lookup can trigger file
// reads and provider start-up; FindExisting avoids that.
AnalyticsManager* AnalyticsManager::Get()
{
    AnalyticsManager* manager = FindExisting();
    if (manager == nullptr)
    {
        if (engine::Engine::Current() == nullptr)
        {
            return nullptr;
        }
        engine::GameObject& object = engine::GameObject::Create(ANALYTICS_MANAGER_SINGLETON_GOBJ_NAME);
        manager = &object.AddComponent<AnalyticsManager>();
        manager->TakePlace();
    }
    if (!manager->m_bInitialised && manager->m_bInitialiseOnFirstGet)
    {
        manager->Init(manager->CreateDefaultInitSettings());
    }
    return manager;
}

void AnalyticsManager::DestroyInstance()
{
    AnalyticsManager* manager = engine::Published<AnalyticsManager>();
    if (manager == nullptr)
    {
        return;
    }
    if (manager->m_bInitialised)
    {
        manager->ShutdownAllActiveServices();
    }
    // The owning object is fetched while the component is still alive. It is destroyed too only if
    // it bears the singleton's name; a manager placed on another object takes just its component
    // with it.
    engine::GameObject& object = manager->gameObject();
    engine::Destroy(manager);
    if (object.name() == ANALYTICS_MANAGER_SINGLETON_GOBJ_NAME)
    {
        engine::Destroy(&object);
    }
    engine::Unpublish<AnalyticsManager>();
}

void AnalyticsManager::TakePlace()
{
    // A published manager that is being destroyed gives up its place.
    engine::Unpublish<AnalyticsManager>();
    m_publication = engine::Publish<AnalyticsManager>(this);
}

void AnalyticsManager::Awake()
{
    AnalyticsManager* published = engine::Published<AnalyticsManager>();
    // A live manager keeps its place and the newcomer is marked as a duplicate, which makes Init
    // return at once and FindExisting skip it. One that is already being destroyed does not count.
    if (published != nullptr && published != this && !published->IsDestroyPendingOrDead())
    {
        m_bDuplicate = true;
        BriskoLogger::LogError(GetID(), "A second analytics manager was created; it stays inactive.");
        return;
    }
    TakePlace();
    m_bAppLostFocus = false;
}

void AnalyticsManager::Start()
{
    // Get may have initialised the manager before this runs, hence the first check.
    if (!m_bInitialised && m_bInitialiseImmediatelyOnScriptStart)
    {
        Init(CreateDefaultInitSettings());
    }
}

void AnalyticsManager::OnDestroy()
{
    m_publication.Reset();
}

// The settings argument is unnamed and ignored; configuration comes from the members. A second
// call, or a call on a duplicate, does nothing.
void AnalyticsManager::Init(const std::shared_ptr<ServicesFoundation::ServiceObject>&)
{
    if (m_bInitialised || m_bDuplicate)
    {
        return;
    }
    m_saverAndLoader = CreateSaverAndLoader();
    // Runs before the providers start, so a stored user id is already in the preferences when they
    // initialise, unless none could be generated.
    ObtainAndStoreTheAnalyticsUserID();
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(m_analyticsServiceProviders);

    m_analyticsServiceAggregator = std::make_unique<AnalyticsServiceAggregator>();
    m_analyticsServiceAggregator->AddAndInitTheseProviders(&m_analyticsServiceProviders);

    m_analyticsData = AnalyticsData::LoadAnalyticsData(m_saverAndLoader.get());
    // Loading may just have reset some counters, and these increments count the current launch on
    // top. After an update sessionsSinceUpdate goes from 0 to 1, and after a reactivation
    // sessionCountSinceRactivation goes from -1 to 0.
    m_analyticsData->sessionCount += 1;
    m_analyticsData->sessionsToday += 1;
    m_analyticsData->sessionsSinceUpdate += 1;
    if (m_analyticsData->playerReactivated)
    {
        m_analyticsData->sessionCountSinceRactivation += 1;
    }
    m_saveSchedule.SaveNow();

    // LoadMeasureSetStorageFromLocalFile refuses to replace an existing store, so the pointer must
    // be empty before the call.
    m_measureSetStore.reset();
    LoadMeasureSetStorageFromLocalFile();
    // Covers both a failed read and a missing saver, so the code below can rely on a store being
    // present.
    if (!m_measureSetStore)
    {
        m_measureSetStore = std::make_shared<MeasureSetStore>();
    }
    m_measureSetStore->MakeSureInternalsInit();

    m_eventBuilder = std::make_unique<AnalyticsEventBuilders::AnalyticsEventBuilder>(
        [this](const std::shared_ptr<AnalyticEvent>& i_event) { DoSend(i_event); });
    m_saveSchedule.Begin();
    // Starts with nothing blocked; a list set before Init is replaced.
    m_eventsNotToSend.emplace();
    // The first foreground stretch begins at the session start held in the record.
    m_latestRegainInAppFocus_unixTimestamp = m_analyticsData->timeSessionStart;
    m_bAppLostFocus = false;
    m_bInitialised = true;

    // The universal set reads the record through Get, so it loads once the manager is usable.
    m_measureSetStore->GetUniversalMS()->LoadData();
    m_measureSetStore->GetGameAgnosticMS()->LoadData();
}

void AnalyticsManager::Update()
{
    if (!m_bInitialised)
    {
        return;
    }
    m_analyticsServiceAggregator->Analytics_Update();
    m_saveSchedule.Tick();
    // Unscaled time keeps batches moving while game time is slowed or stopped.
    m_eventBuilder->Process(engine::Time::unscaledDeltaTime());
}

// Adds the time since the last return to the foreground, in whole seconds: a total of 100 and a
// stretch of 45.7 give 145. Callers must make sure a stretch is added once, because the start mark
// is not moved here.
void AnalyticsManager::AddForegroundStretchToTotalGameTime()
{
    const double stretch =
        static_cast<double>(Epoch::DeviceBasedSecondsSinceEpoch()) - m_latestRegainInAppFocus_unixTimestamp;
    // Clamped first: a stretch beyond the 32-bit range (a clock jump) has no defined conversion. The sum saturates.
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
    // NaN is handled separately because clamp would pass it on to the integer cast. The 64-bit
    // result also makes the addition below 64-bit, so 2147483600 plus 100 is capped at 2147483647
    // instead of overflowing.
    const std::int64_t seconds =
        std::isnan(stretch) ? 0 : static_cast<std::int64_t>(std::clamp(stretch, -kLimit, kLimit));
    m_analyticsData->totalGameTime = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(m_analyticsData->totalGameTime + seconds, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

void AnalyticsManager::OnApplicationPause(bool i_bPaused)
{
    if (!m_bInitialised)
    {
        return;
    }
    if (i_bPaused)
    {
        // A repeated pause without a resume between would add the same stretch twice.
        if (m_bAppLostFocus)
        {
            return;
        }
        // Added before the save schedule hears of the pause, so a save made there includes this
        // stretch.
        AddForegroundStretchToTotalGameTime();
        m_bAppLostFocus = true;
        m_saveSchedule.OnPause(true);
        // No frame runs in the background: what is queued (the suspension event) goes out with the upload.
        Flush();
        Upload();
    }
    else if (m_bAppLostFocus)
    {
        // The next stretch starts now, which keeps background time out of the total.
        m_latestRegainInAppFocus_unixTimestamp = static_cast<double>(Epoch::DeviceBasedSecondsSinceEpoch());
        m_bAppLostFocus = false;
    }
}

void AnalyticsManager::OnApplicationQuit()
{
    if (!m_bInitialised)
    {
        return;
    }
    // If the app is already in the background, the pause added this stretch and nothing more is
    // due.
    if (!m_bAppLostFocus)
    {
        AddForegroundStretchToTotalGameTime();
    }
    m_saveSchedule.OnQuit();
    // No frame follows: the end-of-session event reaches the adapters only through this flush.
    Flush();
    Upload();
    // Shutdown comes last because the flush and the upload above still go through the providers.
    m_analyticsServiceAggregator->Analytics_Shutdown();
}

void AnalyticsManager::SendEvent(std::shared_ptr<AnalyticEvent> i_event)
{
    // The builder exists only once Init has created it; an event sent earlier is dropped without a
    // log entry.
    if (m_eventBuilder)
    {
        m_eventBuilder->BuildEventAndScheduleSend(std::move(i_event));
    }
}

// Goes straight to the aggregator, past the queue and the block list, so it can overtake events
// that were sent earlier and still wait.
void AnalyticsManager::SendTransactionInfo(const AnalyticsTransactionEvents::TransactionEvent& i_event)
{
    if (m_bInitialised)
    {
        m_analyticsServiceAggregator->Analytics_SendTransactionInfo(i_event);
    }
}

void AnalyticsManager::SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    if (m_bInitialised)
    {
        m_analyticsServiceAggregator->Analytics_SetUserProperty(i_name, i_value);
    }
}

void AnalyticsManager::DoSend(const std::shared_ptr<AnalyticEvent>& i_event)
{
    // The block list is checked at delivery, not when the event is queued. Blocking a name
    // therefore also stops events already waiting, and unblocking it in time lets them through.
    if (m_bInitialised && i_event && IsSendingAllowedForThisEvent(i_event->GetName()))
    {
        m_analyticsServiceAggregator->Analytics_SendEvent(i_event->GetName(), i_event.get());
    }
}

void AnalyticsManager::Flush()
{
    if (m_eventBuilder)
    {
        m_eventBuilder->Flush();
    }
}

void AnalyticsManager::Upload()
{
    if (m_bInitialised)
    {
        m_analyticsServiceAggregator->Analytics_Upload();
    }
}

void AnalyticsManager::ShutdownAllActiveServices()
{
    if (m_bInitialised)
    {
        m_analyticsServiceAggregator->Analytics_Shutdown();
    }
}

bool AnalyticsManager::IsSendingAllowedForThisEvent(const std::string& i_name) const
{
    // A missing set and an empty set both mean that nothing is blocked.
    return !m_eventsNotToSend || m_eventsNotToSend->count(i_name) == 0;
}

void AnalyticsManager::BlockSendingOfEventType(const std::string& i_name)
{
    if (!m_eventsNotToSend)
    {
        m_eventsNotToSend.emplace();
    }
    m_eventsNotToSend->insert(i_name);
}

void AnalyticsManager::UnblockSendingOfEventType(const std::string& i_name)
{
    if (m_eventsNotToSend)
    {
        m_eventsNotToSend->erase(i_name);
    }
}

// Replaces the whole list rather than merging; nullopt lifts all blocks, and a later
// BlockSendingOfEventType creates a new set.
void AnalyticsManager::SetEventsNotToSend(std::optional<std::unordered_set<std::string>> i_names)
{
    m_eventsNotToSend = std::move(i_names);
}

void AnalyticsManager::Register_AnalyticEventBuildListener(const std::string& i_uid,
                                                           std::shared_ptr<IAnalyticEventBuildListener> i_listener)
{
    // Listeners are held by the builder, which Init creates, so an earlier registration has
    // nowhere to go and is not remembered. Callers must register again after Init.
    if (!m_bInitialised)
    {
        BriskoLogger::Assert(false, GetID(),
                             "Failed to perform Register_AnalyticEventBuildListener because the analytics manager "
                             "isn't initialised!");
        return;
    }
    m_eventBuilder->Register_AnalyticEventBuildListener(i_uid, std::move(i_listener));
}

void AnalyticsManager::Unregister_AnalyticEventBuildListener(const std::string& i_uid)
{
    if (!m_bInitialised)
    {
        BriskoLogger::Assert(false, GetID(),
                             "Failed to perform Unregister_AnalyticEventBuildListener because the analytics "
                             "manager isn't initialised!");
        return;
    }
    m_eventBuilder->Unregister_AnalyticEventBuildListener(i_uid);
}

void AnalyticsManager::NotifyAll_AnalyticEventBuildListeners(AnalyticEvent& i_event)
{
    if (!m_bInitialised)
    {
        BriskoLogger::Assert(false, GetID(),
                             "Failed to perform NotifyAll_AnalyticEventBuildListeners because the analytics "
                             "manager isn't initialised!");
        return;
    }
    m_eventBuilder->NotifyAll_AnalyticEventBuildListeners(i_event);
}

// Settles on one id and keeps it: a usable stored id wins, then the two provider keys in the order
// listed, then a new random one. The choice is written under the manager's own key, so later
// launches return at the first check and ignore the provider keys.
void AnalyticsManager::ObtainAndStoreTheAnalyticsUserID()
{
    if (GetAnalyticsUserIDFromDefaultService())
    {
        return;
    }
    std::string userID;
    for (const char* key : {kFirebaseUserIDKey, kDdsdkUserIDKey})
    {
        if (engine::Prefs::HasKey(key))
        {
            std::string value = engine::Prefs::GetString(key);
            // A blank value counts as missing, so the search goes on to the next key.
            if (!Toolbox::Utils::IsNullOrWhiteSpace(value))
            {
                userID = std::move(value);
                break;
            }
        }
    }
    if (userID.empty())
    {
        if (std::optional<engine::crypto::Guid> guid = engine::crypto::Guid::NewGuid())
        {
            // Format N gives 32 hexadecimal digits without hyphens or braces.
            userID = guid->ToString(engine::crypto::EGuidFormat::N, engine::crypto::EHexCase::Upper);
        }
        else
        {
            BriskoLogger::LogError(GetID(), "No random bytes for a new analytics user id.");
            // Nothing is stored in this case, so the next launch searches again.
            return;
        }
    }
    engine::Prefs::SetString(DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID, userID);
    engine::Prefs::Save();
}

std::optional<std::string> AnalyticsManager::GetAnalyticsUserIDFromDefaultService() const
{
    if (!engine::Prefs::HasKey(DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID))
    {
        return std::nullopt;
    }
    std::string value = engine::Prefs::GetString(DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID);
    // Treating a blank entry as absent makes ObtainAndStoreTheAnalyticsUserID replace it instead
    // of keeping an unusable id.
    if (Toolbox::Utils::IsNullOrWhiteSpace(value))
    {
        return std::nullopt;
    }
    return value;
}

// Asks the given provider for its own id; the id stored in the preferences is not used as a
// fallback. The result is empty before Init or when the aggregator has no such initialised
// provider.
std::optional<std::string> AnalyticsManager::GetAnalyticsUserID(const ServicesFoundation::ServiceProviderID& i_id) const
{
    if (!m_bInitialised)
    {
        return std::nullopt;
    }
    if (IAnalyticsService* service = m_analyticsServiceAggregator->GetInitialised_AnalyticsService(i_id))
    {
        return service->Analytics_GetUserID();
    }
    return std::nullopt;
}

int AnalyticsManager::GetTotalSessionCount() const
{
    // -1 tells callers that the count is not available yet.
    return m_bInitialised && m_analyticsData ? m_analyticsData->sessionCount : -1;
}

engine::DateTime AnalyticsManager::GetFirstDayPlayedUTC(bool& o_bSuccess) const
{
    o_bSuccess = m_bInitialised && m_analyticsData;
    if (!o_bSuccess)
    {
        return engine::DateTime::MinValue();
    }
    // The stored span counts from the Unix epoch, so a span of one day is 86400 seconds and
    // becomes 1970-01-02. Callers should test o_bSuccess, since the failure value is an ordinary
    // DateTime.
    return Epoch::UnixTimestampToDateTime(m_analyticsData->firstDayPlayed.TotalSeconds());
}

std::shared_ptr<AnalyticsMeasureSets::MeasureSet> AnalyticsManager::GetSharedEventMetadata() const
{
    if (!m_analyticsData)
    {
        return nullptr;
    }
    // Shares ownership of the record, so a queued event keeps its metadata alive.
    return std::shared_ptr<AnalyticsMeasureSets::MeasureSet>(m_analyticsData, &m_analyticsData->eventMetaData);
}

std::shared_ptr<AnalyticsMeasureSets::MeasureSet> AnalyticsManager::GetSharedUniversalMeasureSet() const
{
    if (!m_measureSetStore || m_measureSetStore->GetUniversalMS() == nullptr)
    {
        return nullptr;
    }
    // The pointer addresses the universal set but shares ownership of the whole store, so a queued
    // event can still use the set after the manager lets the store go.
    return std::shared_ptr<AnalyticsMeasureSets::MeasureSet>(m_measureSetStore, m_measureSetStore->GetUniversalMS());
}

std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> AnalyticsManager::CreateSaverAndLoader()
{
    return ServiceManagerLifecycle::CreateSaverAndLoader<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader>(
        m_saverAndLoader, m_bUseDefaultSaverAndLoader,
        [] { return std::make_shared<AnalyticsStorage::DefaultAnalyticsManagerSaverAndLoader>(); }, GetID());
}

void AnalyticsManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList& io_hooks)
{
    ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(BriskoServiceIDConstants::ANALYTICS,
                                                                                   &io_hooks);
}

bool AnalyticsManager::HasValidSaverAndLoader() const
{
    return ServiceManagerLifecycle::HasValidSaverAndLoader(m_saverAndLoader.get());
}

bool AnalyticsManager::SaveRecord()
{
    // Having no record counts as success, since there is nothing to write.
    return !m_analyticsData || AnalyticsData::SaveAnalyticsData(*m_analyticsData, m_saverAndLoader.get());
}

bool AnalyticsManager::SaveMeasureSetStorageToLocalFile()
{
    if (!m_measureSetStore)
    {
        return true;
    }
    if (!HasValidSaverAndLoader())
    {
        ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
        return false;
    }
    m_saverAndLoader->SavePenDown();
    // The result is kept until after SavePush, so the push that closes the SavePenDown bracket
    // also runs when the save fails.
    const bool bSaved = m_saverAndLoader->SaveObject(kOwnerID, kMeasureSetStoreObjectID, *m_measureSetStore);
    m_saverAndLoader->SavePush();
    return bSaved;
}

ESaveOutcome AnalyticsManager::WriteRecordAndStore()
{
    // Both writes are made before either result is looked at, so a failed record does not keep the
    // store from being saved. One failure is enough to report Failed.
    const bool bRecordSaved = SaveRecord();
    const bool bStoreSaved = SaveMeasureSetStorageToLocalFile();
    if (!HasValidSaverAndLoader())
    {
        // Without a saver the manager works without files: nothing a retry could mend.
        return ESaveOutcome::NotNow;
    }
    return bRecordSaved && bStoreSaved ? ESaveOutcome::Saved : ESaveOutcome::Failed;
}

bool AnalyticsManager::LoadMeasureSetStorageFromLocalFile()
{
    // Protects a store in use from being overwritten by the file; false here means that nothing
    // was loaded, not that reading failed.
    if (m_measureSetStore)
    {
        return false;
    }
    if (!HasValidSaverAndLoader())
    {
        ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
        return false;
    }
    bool bSuccess = false;
    MeasureSetStore loaded =
        m_saverAndLoader->LoadObject<MeasureSetStore>(kOwnerID, kMeasureSetStoreObjectID, nullptr, bSuccess);
    // The store is created only after a successful read, so on failure the pointer stays null and
    // Init supplies a new one.
    if (bSuccess)
    {
        m_measureSetStore = std::make_shared<MeasureSetStore>(std::move(loaded));
        m_measureSetStore->MarkAllMeasureSetsAsLoadedFromFile();
    }
    return bSuccess;
}
} // namespace Brisko::Services::Analytics
