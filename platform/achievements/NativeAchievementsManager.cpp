/*
 * Keeps two achievement collections, one for the device and one for the online player, and reports
 * progress to the providers. Update() drives a start-up that loads, waits for the parent
 * platform's login, starts the adapters and asks for their lists; m_bInitialised turns true on the
 * way and gates event intake, syncing and pushing. Queued game events feed both collections in
 * batches. Progress flows from local to online through SynchFrom, and the online dirty marks
 * choose what is reported. Saves put the local collection in the game's save and the online one in
 * the player's file.
 */
#include "platform/achievements/NativeAchievementsManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Services.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "platform/achievements/DefaultNativeAchievementsManagerSaverAndLoader.h"

#include <algorithm>

namespace Brisko::Services::Platform::NativeAchievements
{
using ServicesFoundation::BriskoServiceIDConstants;
using Toolbox::Logging::BriskoLogger;

// The storage gets a function that makes the default saver, not a saver, so none is built until
// that function is called.
NativeAchievementsManager::NativeAchievementsManager()
    : m_storage(kManagerID, [] { return std::make_shared<DefaultNativeAchievementsManagerSaverAndLoader>(); })
{
}

NativeAchievementsManager* NativeAchievementsManager::Get()
{
    return engine::Published<NativeAchievementsManager>();
}

void NativeAchievementsManager::Awake()
{
    m_publication = engine::Publish<NativeAchievementsManager>(this);
}

void NativeAchievementsManager::Start()
{
    if (!m_bInitialised)
    {
        m_eState = EState::Begin;
    }
}

void NativeAchievementsManager::OnEnable()
{
    // The callback captures this, so the subscription is kept in m_sceneLoaded and ended in
    // OnDisable().
    m_sceneLoaded = engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene i_scene, engine::LoadSceneMode)
                                                                  { OnSceneFinishedLoading(i_scene); });
}

void NativeAchievementsManager::OnDisable()
{
    m_sceneLoaded.Reset();
}

void NativeAchievementsManager::OnSceneFinishedLoading(const engine::Scene&)
{
    if (m_bInitialised)
    {
        ForceSaveLatest();
    }
}

// Each step of the start-up takes effect on a later frame.
void NativeAchievementsManager::Update()
{
    switch (m_eState)
    {
    // With the player already logged in, the first update prepares, the second leaves Start, the
    // third starts the adapters, the fourth registers and requests, and the fifth is the first to
    // run the timer and the event queue.
    case EState::Begin:
        InitPrep();
        m_eInitSequenceStage = EInitSequenceStage::Start;
        m_eState = EState::Initialising;
        break;
    case EState::Initialising:
        UpdateInitSequence();
        break;
    case EState::Ready:
        if (m_bInitialised)
        {
            // Unscaled time keeps saves and event batches going while the game's time is slowed or
            // stopped.
            m_localSaveTimer.Process(engine::Time::unscaledDeltaTime());
            if (m_localSaveTimer.IsTriggered())
            {
                ForceSaveLatest();
            }
            m_gameEventsToProcess->Process(engine::Time::unscaledDeltaTime());
        }
        break;
    case EState::Invalid:
        break;
    }
}

void NativeAchievementsManager::UpdateInitSequence()
{
    switch (m_eInitSequenceStage)
    {
    case EInitSequenceStage::Start:
        m_eInitSequenceStage = EInitSequenceStage::WaitingForParentSocialGamingPlatformToInit;
        break;
    case EInitSequenceStage::WaitingForParentSocialGamingPlatformToInit:
        // Without a login the stage stays as it is and the test is repeated on each update; there
        // is no time limit.
        if (NativeSocialGamingPlatformMang && NativeSocialGamingPlatformMang->IsLoggedIn())
        {
            if (!m_bInitialised)
            {
                m_achievementsServiceAggregator->InitTheseAchievementServices(&NativeAchievementsServiceProviders);
                // Set before OnLoggedIntoOnlineService() runs on the next update, so a list that a
                // provider delivers during the request there is not turned away by
                // ReceivedAchievementsListFromOnline().
                m_bInitialised = true;
            }
            m_eInitSequenceStage = EInitSequenceStage::WaitingForSelfAchievementsServiceToInit;
        }
        break;
    case EInitSequenceStage::WaitingForSelfAchievementsServiceToInit:
        if (m_bInitialised)
        {
            OnLoggedIntoOnlineService();
        }
        break;
    case EInitSequenceStage::Invalid:
    case EInitSequenceStage::AllDone:
        break;
    }
}

void NativeAchievementsManager::OnLoggedIntoOnlineService()
{
    m_eInitSequenceStage = EInitSequenceStage::AllDone;
    if (NativeSocialGamingPlatformMang)
    {
        m_onlineAchievementsCol->SetUsername(NativeSocialGamingPlatformMang->GetLoggedInLocalUsername().value_or(""));
    }
    AddMissingStubs(*m_onlineAchievementsCol);
    // The listener has to be in place before the request, or a provider that answers at once would
    // have nobody to hand its list to.
    m_achievementsServiceAggregator->AchievementService_RegisterIAchievementsServiceListener(this);
    m_achievementsServiceAggregator->AchievementService_RequestAchievementsListFromOnline();
    BriskoLogger::Log(GetID(), "Logged into Online Achievements Service");
    m_eState = EState::Ready;
}

void NativeAchievementsManager::InitPrep()
{
    if (m_bInitialised)
    {
        return;
    }
    // The saver comes first because loading and saving further down may need it. The hooks are
    // preprocessed before the aggregator registers them; their services are started only after the
    // login.
    CreateSaverAndLoader();
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&NativeAchievementsServiceProviders);
    m_achievementsServiceAggregator = std::make_unique<AchievementsServiceAggregator>();
    m_achievementsServiceAggregator->RegisterTheseProviders(&NativeAchievementsServiceProviders);

    m_localAchievementsCol = nullptr;
    m_onlineAchievementsCol = nullptr;
    m_localSaveTimer = Toolbox::TimeUtils::GenericTimer();
    m_bSaveToFileOnlyWhenTimerTick = false;
    m_gameEventsToProcess = std::make_unique<Toolbox::DataStructures::BatchedServiceQueue<std::any>>(
        kEventBatchSize, kSecondsBetweenEventBatches, [this](int i_batchSize) { ProcessGameEventCache(i_batchSize); });

    LoadDataFromLocalSaveFile();
    // A first run, or a save without achievements, leaves the pointer null; a new collection under
    // the local device user takes its place.
    if (!m_localAchievementsCol)
    {
        m_localAchievementsCol = std::make_shared<AchievementCollection>(kLocalDeviceUser);
    }
    // The online collection starts from stubs under a placeholder name, which is replaced at login
    // and again at each save to the player's file.
    m_onlineAchievementsCol = std::make_shared<AchievementCollection>(kUnknownUser);
    AddMissingStubs(*m_localAchievementsCol);
    AddMissingStubs(*m_onlineAchievementsCol);

    m_localSaveTimer.StartTimer_WithTickDelay(kSecondsBetweenSaves, 0.0f, 0);
    SaveDataToLocalSaveFile(true);
}

void NativeAchievementsManager::AddMissingStubs(AchievementCollection& io_collection)
{
    // Only absent kinds get a stub, so loaded progress is kept, and kinds added to the game since
    // the save was written appear in the collection.
    for (const AchievementID& id : GetSupportedGameAchievementTypes())
    {
        if (!io_collection.ContainsAchievement(id))
        {
            io_collection.AddAchievement(CreateAchievementStub(id));
        }
    }
}

void NativeAchievementsManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_ACHIEVEMENTS, io_hooks);
}

const PlatformManagerStorage::SaverPtr& NativeAchievementsManager::CreateSaverAndLoader()
{
    return m_storage.CreateSaverAndLoader(UseDefaultSaverAndLoader);
}

IAchievementsService* NativeAchievementsManager::GetPrimaryService() const
{
    return m_achievementsServiceAggregator ? m_achievementsServiceAggregator->GetPrimaryService() : nullptr;
}

bool NativeAchievementsManager::SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_id)
{
    return m_achievementsServiceAggregator && m_achievementsServiceAggregator->SetPrimaryService(i_id);
}

void NativeAchievementsManager::ShowAchievementsUI()
{
    if (IAchievementsService* primary = GetPrimaryService())
    {
        primary->AchievementsService_ShowAchievementsUI();
    }
}

void NativeAchievementsManager::OnGameEventDetected(std::any i_event)
{
    // Events that arrive before the adapters are started are dropped, not held back for later.
    if (m_bInitialised && i_event.has_value() && m_gameEventsToProcess)
    {
        m_gameEventsToProcess->EnqueueItem(std::make_shared<std::any>(std::move(i_event)));
    }
}

void NativeAchievementsManager::OnGameSessionStarted()
{
    if (m_bInitialised)
    {
        InferLostAchievementDataFromSaveFile();
    }
}

void NativeAchievementsManager::ProcessGameEventCache(int i_batchSize)
{
    if (i_batchSize <= 0 || !m_gameEventsToProcess)
    {
        return;
    }
    bool bChanged = false;
    // An empty slot still counts towards the batch. With a batch of 5 and 3 events queued, the
    // loop ends after 3.
    for (int taken = 0; taken < i_batchSize && m_gameEventsToProcess->GetQueueSize() > 0; ++taken)
    {
        const std::shared_ptr<std::any> event = m_gameEventsToProcess->DequeueItem();
        if (!event)
        {
            continue;
        }
        // Both results are computed before they are combined. Joined in one || expression, a
        // change in the local collection would keep the event from the online one.
        const bool bLocal = m_localAchievementsCol && m_localAchievementsCol->OnGameEventOccured(*event);
        const bool bOnline = m_onlineAchievementsCol && m_onlineAchievementsCol->OnGameEventOccured(*event);
        bChanged = bChanged || bLocal || bOnline;
    }
    if (!bChanged)
    {
        return;
    }
    bool bUnlocks = false;
    UpdateStatusOfAllAchievements(bUnlocks);
    // An unlock is saved with the timer flag set, so it reaches the file even when
    // m_bSaveToFileOnlyWhenTimerTick holds back ordinary saves.
    if (bUnlocks)
    {
        ForceSaveLatest();
    }
    else
    {
        SaveDataToLocalSaveFile(false);
    }
}

bool NativeAchievementsManager::UpdateStatusOfAllAchievements(bool& o_bUnlocksDetected)
{
    // Cleared before the guard, so a caller that ignores the return value still reads false after
    // an early exit.
    o_bUnlocksDetected = false;
    if (!m_bInitialised || !m_localAchievementsCol || !m_onlineAchievementsCol)
    {
        return false;
    }
    // Local unlocks are settled first so that the copies taken by SynchFrom already carry them.
    // The online unlock result is not passed on; the caller hears about local ones only.
    m_localAchievementsCol->UpdateStatusOfAllAchievements(o_bUnlocksDetected);
    m_onlineAchievementsCol->SynchFrom(m_localAchievementsCol.get());
    bool bOnlineUnlocks = false;
    m_onlineAchievementsCol->UpdateStatusOfAllAchievements(bOnlineUnlocks);
    // The local marks can go because pushing reads the marks of the online collection, which
    // SynchFrom has just set for what it copied.
    m_localAchievementsCol->ClearDirtyFlags();

    // Dirty marks are stored with the collection. This save writes them before the push, and the
    // one after it writes the state the push leaves.
    SaveDataToLocalSaveFile(false);
    PushUpdatesToOnlineAchievementService(m_onlineAchievementsCol);
    SaveDataToLocalSaveFile(false);
    return o_bUnlocksDetected;
}

void NativeAchievementsManager::ForceSaveLatest()
{
    // The unlock flag is not needed here; the call is made to sync and push first, so that the
    // save holds the latest state.
    bool bUnlocks = false;
    UpdateStatusOfAllAchievements(bUnlocks);
    SaveDataToLocalSaveFile(true);
}

void NativeAchievementsManager::SetSaveTimerTickDelay(float i_seconds)
{
    // The running timer is stopped and reset before it starts with the new delay. InitPrep()
    // replaces the timer and goes back to kSecondsBetweenSaves, so a delay set before it does not
    // last.
    m_localSaveTimer.SwitchTimerOff();
    m_localSaveTimer.Reset();
    m_localSaveTimer.StartTimer_WithTickDelay(i_seconds, 0.0f, 0);
}

void NativeAchievementsManager::PushUpdatesToOnlineAchievementService(const CollectionPtr& i_collection)
{
    BriskoLogger::Log(GetID(), "PushUpdatesToOnlineAchievementService()");
    IAchievementsService* primary = GetPrimaryService();
    // On this exit the dirty marks stay, so the same kinds are tried again at the next push. The
    // primary decides whether to push at all, though the reports below go to every adapter.
    if (!i_collection || primary == nullptr || !m_bInitialised || !primary->AchievementService_IsInitialised())
    {
        return;
    }
    BriskoLogger::Log(GetID(), "Achievements in need of update.");
    // A copy: a provider may answer with its list while it is told.
    const std::vector<AchievementID> dirty = i_collection->GetAllAchievementsWithDirtyFlags();
    for (const AchievementID& id : dirty)
    {
        const AchievementPtr achievement = i_collection->GetAchievement(id);
        if (!achievement)
        {
            continue;
        }
        BriskoLogger::Log(GetID(), "Updating achievement " + id.ToString());
        // Tested before the progress state, so a finished achievement is reported as unlocked and
        // not as progress. It is unlocked first, so the adapters receive it in that state.
        if (achievement->AreConditionsSatisfied())
        {
            achievement->Unlock();
            m_achievementsServiceAggregator->AchievementsService_ReportAchievementUnlocked(*achievement);
            BriskoLogger::Log(GetID(), "Unlocking achievement " + id.ToString());
        }
        else if (achievement->GetProgressState() == AchievementProgressTypeID::InProgress)
        {
            m_achievementsServiceAggregator->AchievementsService_ReportAchievementProgress(*achievement);
            BriskoLogger::Log(GetID(), "Progress achievement " + id.ToString());
        }
    }
    // Marks of kinds that were neither finished nor in progress are cleared too, although nothing
    // was reported for them.
    i_collection->ClearDirtyFlags();
    SaveDataToLocalSaveFile(false);
}

void NativeAchievementsManager::ReceivedAchievementsListFromOnline(const OnlineAchievementsData* i_data)
{
    if (i_data == nullptr || !m_bInitialised || !m_onlineAchievementsCol)
    {
        return;
    }
    std::vector<AchievementID> outdated;
    // The provider's higher values are taken in before the local ones, so each kind ends at the
    // highest of the three. Kinds where the provider is behind are marked after the sync, then
    // pushed back to it.
    FindOutdatedOnlineAchievementData(*i_data, outdated);
    m_onlineAchievementsCol->SynchFrom(m_localAchievementsCol.get());
    m_onlineAchievementsCol->InsertDirtyFlags(outdated);
    bool bUnlocks = false;
    m_onlineAchievementsCol->UpdateStatusOfAllAchievements(bUnlocks);
    PushUpdatesToOnlineAchievementService(m_onlineAchievementsCol);
}

void NativeAchievementsManager::FindOutdatedOnlineAchievementData(const OnlineAchievementsData& i_data,
                                                                  std::vector<AchievementID>& o_outdated)
{
    for (const auto& [key, percent] : i_data.GetAllData())
    {
        const std::optional<AchievementID> id =
            m_achievementsServiceAggregator->AchievementService_GetAchievementTypeForServiceSpecificKey(
                i_data.GetServiceUsed(), key);
        // Keys the service cannot map, and kinds the collection does not hold, are skipped.
        const AchievementPtr achievement = id ? m_onlineAchievementsCol->GetAchievement(*id) : nullptr;
        if (!achievement)
        {
            continue;
        }
        const float ours = achievement->GetProgressPerc_RangeZeroToHundred();
        // With 40 percent here, an answer of 25 lists the kind as outdated and an answer of 60
        // raises ours to 60; equal values need nothing.
        if (percent < ours)
        {
            // Two provider keys may map to the same kind, which is listed once.
            if (std::find(o_outdated.begin(), o_outdated.end(), *id) == o_outdated.end())
            {
                o_outdated.push_back(*id);
            }
        }
        else if (percent > ours)
        {
            // The provider's percent is on the same 0 to 100 scale as ours, hence false for
            // normalised.
            m_onlineAchievementsCol->SetAchievementProgress(*id, percent, false);
        }
    }
}

void NativeAchievementsManager::InferLostAchievementDataFromSaveFile()
{
    if (!m_bInitialised || !m_localAchievementsCol)
    {
        return;
    }
    // Each achievement is asked with an empty state, so it has to find the loaded game's data
    // itself. The status update follows whether or not anything changed.
    m_localAchievementsCol->InferAchievementProgressUsingLoadedGameSave(std::any());
    bool bUnlocks = false;
    UpdateStatusOfAllAchievements(bUnlocks);
    SaveDataToLocalSaveFile(false);
}

void NativeAchievementsManager::LoadDataFromLocalSaveFile()
{
    m_localAchievementsCol = GetAchievementsCollectionFromSaveFile();
}

bool NativeAchievementsManager::SaveDataToLocalSaveFile(bool i_bTriggeredByTimer)
{
    // InitPrep() clears m_bSaveToFileOnlyWhenTimerTick, and while it is false the argument makes
    // no difference.
    if (m_bSaveToFileOnlyWhenTimerTick && !i_bTriggeredByTimer)
    {
        return false;
    }
    // The game's own save does not depend on this manager's saver.
    if (m_localAchievementsCol)
    {
        SetAchievementCollectionInSaveFileAndSave(m_localAchievementsCol);
    }
    if (!HasValidSaverAndLoader())
    {
        PanicDueToInvalidSaverAndLoader();
        return false;
    }
    SocialGamingPlatform::NativeSocialGamingPlatformManager* social = NativeSocialGamingPlatformMang.Get();
    const std::optional<std::string> name =
        social != nullptr && social->IsLoggedIn() ? social->GetLoggedInLocalUsername() : std::nullopt;
    // Having no player name is not a failure: the result is true although only the game's save was
    // handed the local collection.
    if (!name || !m_onlineAchievementsCol)
    {
        return true;
    }
    // The same name goes into the collection and into the context, so the stored owner matches the
    // folder the saver derives from it.
    m_onlineAchievementsCol->SetUsername(*name);
    const PlatformManagerStorage::SaveContext context{
        {DefaultNativeAchievementsManagerSaverAndLoader::kOnlineUserNameKey, *name}};
    return m_storage.Save(DefaultNativeAchievementsManagerSaverAndLoader::kObjectID, *m_onlineAchievementsCol,
                          &context);
}

void NativeAchievementsManager::PrintOnlineAchievementData(const OnlineAchievementsData* i_data) const
{
    // Logged before the null test, so a missing list leaves a trace as well.
    BriskoLogger::Log(GetID(),
                      std::string("Online Achievements Data is null: ") + (i_data == nullptr ? "True" : "False"));
    if (i_data == nullptr)
    {
        return;
    }
    for (const auto& [key, percent] : i_data->GetAllData())
    {
        BriskoLogger::Log(GetID(), engine::text::Format("Achievement id: '{0}' and Progress: '{1}'", key, percent));
    }
}
} // namespace Brisko::Services::Platform::NativeAchievements
