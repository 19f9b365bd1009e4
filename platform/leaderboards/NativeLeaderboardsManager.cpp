/*
 * Drives the leaderboard start-up as a state machine advanced by Update, then pushes scores
 * periodically once it is Ready. The outer state picks the work of a frame, while the init stage
 * tracks progress inside Initialising. InitSelf builds the aggregator from the scene's hooks, so
 * until it has run the provider calls do nothing, return false or return null. The actual push of
 * one leaderboard is left to the game's override.
 */
#include "platform/leaderboards/NativeLeaderboardsManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Services.h"
#include "engine/time/Time.h"

namespace Brisko::Services::Platform::Leaderboards
{
using ServicesFoundation::BriskoServiceIDConstants;

NativeLeaderboardsManager* NativeLeaderboardsManager::Get()
{
    return engine::Published<NativeLeaderboardsManager>();
}

// Publishing in Awake makes Get() find this manager before Start has set the state machine going.
void NativeLeaderboardsManager::Awake()
{
    m_publication = engine::Publish<NativeLeaderboardsManager>(this);
}

void NativeLeaderboardsManager::Start()
{
    // Leaves the state alone once the providers have been started, so the sequence is not run a
    // second time.
    if (!m_bInitialised)
    {
        m_eState = EState::Begin;
    }
}

// Each step of the start-up takes effect on a later frame.
void NativeLeaderboardsManager::Update()
{
    // One case runs per call. With the login already done, frame 1 leaves Begin, frame 2 leaves
    // the Start stage, frame 3 runs InitSelf, frame 4 pushes and becomes Ready, and frame 5 is the
    // first to process the timer.
    switch (m_eState)
    {
    case EState::Begin:
        if (!m_bInitialised)
        {
            m_eState = EState::Initialising;
            m_eInitSequenceStage = EInitSequenceStage::Start;
        }
        break;
    case EState::Initialising:
        UpdateInitSequence();
        break;
    case EState::Ready:
        // Switching the flag off also stops feeding the timer, so time spent switched off does not
        // count towards the next push. The first push at start-up does not depend on this flag.
        if (m_bInitialised && AutoUploadToLeaderboardPeriodically)
        {
            m_leaderboardPushUpdateTimer.Process(engine::Time::unscaledDeltaTime());
            if (m_leaderboardPushUpdateTimer.IsTriggered())
            {
                PushUpdateToOnlineLeaderboards();
            }
        }
        break;
    case EState::Invalid:
        break;
    }
}

void NativeLeaderboardsManager::UpdateInitSequence()
{
    switch (m_eInitSequenceStage)
    {
    case EInitSequenceStage::Start:
        m_eInitSequenceStage = EInitSequenceStage::WaitingForParentSocialGamingPlatformToInit;
        break;
    case EInitSequenceStage::WaitingForParentSocialGamingPlatformToInit:
        // Polled again on each frame until the login succeeds; there is no time limit here. The
        // null check covers a scene where the reference is not set.
        if (NativeSocialGamingPlatformMang && NativeSocialGamingPlatformMang->IsLoggedIn())
        {
            InitSelf();
            m_eInitSequenceStage = EInitSequenceStage::WaitingForSelfLeaderboardServiceToInit;
        }
        break;
    case EInitSequenceStage::WaitingForSelfLeaderboardServiceToInit:
        if (m_bInitialised)
        {
            m_eInitSequenceStage = EInitSequenceStage::AllDone;
            // The timer starts just before the first push, so the interval is counted from
            // start-up and not from the login.
            m_leaderboardPushUpdateTimer.StartTimer_WithTickDelay(kPushIntervalSeconds, 0.0f, 0);
            PushUpdateToOnlineLeaderboards();
            Toolbox::Logging::BriskoLogger::Log(GetID(), "Initialised AbsLeaderboardsManager.");
            m_eState = EState::Ready;
        }
        break;
    case EInitSequenceStage::Invalid:
    case EInitSequenceStage::AllDone:
        break;
    }
}

void NativeLeaderboardsManager::InitSelf()
{
    // Runs at most once to completion, and needs a platform manager that is itself initialised, a
    // separate condition from the login checked by the caller.
    if (m_bInitialised || !NativeSocialGamingPlatformMang || !NativeSocialGamingPlatformMang->IsInitialised())
    {
        return;
    }
    // Preprocessing changes the scene's hook list in place, so it must precede both registration
    // and init, which read that same list. The call is virtual, so a game can adjust the hooks
    // here.
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&NativeLeaderboardsServiceProviders);
    m_leaderboardServiceAggregator = std::make_unique<LeaderboardServiceAggregator>();
    m_leaderboardServiceAggregator->RegisterTheseProviders(&NativeLeaderboardsServiceProviders);
    m_leaderboardServiceAggregator->InitTheseLeaderboardServices(&NativeLeaderboardsServiceProviders);
    m_leaderboardPushUpdateTimer = Toolbox::TimeUtils::GenericTimer();
    // Means that the providers have been told to start; their own readiness is not queried here.
    m_bInitialised = true;
}

void NativeLeaderboardsManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_LEADERBOARDS, io_hooks);
}

bool NativeLeaderboardsManager::SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_id)
{
    return m_leaderboardServiceAggregator && m_leaderboardServiceAggregator->SetPrimaryService(i_id);
}

ILeaderboardsService* NativeLeaderboardsManager::GetPrimaryLeaderboardService() const
{
    return m_leaderboardServiceAggregator ? m_leaderboardServiceAggregator->GetPrimaryService() : nullptr;
}

void NativeLeaderboardsManager::ShowLeaderboardsUI()
{
    if (ILeaderboardsService* primary = GetPrimaryLeaderboardService())
    {
        primary->LeaderboardService_ShowLeaderboardsUI();
    }
}

void NativeLeaderboardsManager::PushUpdateToOnlineLeaderboards()
{
    // The list is fetched anew for each push, so a game may change its set between pushes. Null
    // entries are skipped.
    for (const LeaderboardPtr& leaderboard : GetAllSupportedLeaderboardTypes())
    {
        if (leaderboard)
        {
            PushUpdateToOnlineLeaderboards(*leaderboard);
        }
    }
}
} // namespace Brisko::Services::Platform::Leaderboards
