/*
 * Runs the start-up as one coroutine that ends in a scene change. Init starts StartBootRoutine,
 * which awaits two helper routines in turn: one polls until analytics is ready or a time limit
 * passes, the other polls the advert service a limited number of times. Neither helper reports its
 * outcome, so the boot carries on in either case. Managers reached by pointer are looked up where
 * they are needed and skipped when null, so a missing one does not stop the sequence.
 */
#include "shell/boot/SimpleBootSequence.h"

#include "ads/app/QuellmoorAdManager.h"
#include "analytics/attribution/QuellmoorAppAttributionManager.h"
#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/catalogue/QuellmoorOnTheFlyAnalyticsParameterValueGetter.h"
#include "analytics/service/SessionManager.h"
#include "core/services/ServiceInitSettings.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/time/Time.h"
#include "game/economy/AnalyticsProfile.h"
#include "game/economy/DataManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "shell/scenes/QuellmoorSceneManager.h"

#include <memory>

namespace
{
using Brisko::Services::ServicesFoundation::ServiceInitSettings;
using Quellmoor::Services::Ads::QuellmoorAdManager;
using Quellmoor::Services::Analytics::AnalyticsConstants;
using Quellmoor::Services::Analytics::QuellmoorAnalyticsManager;
using Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsEventData;
using Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsParameterData;

// A missing profile counts as no consent: the advert service is then told false and the terms
// scene is chosen.
bool ProfileConsent()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    return profile != nullptr && profile->GDPRConsent();
}
} // namespace

void SimpleBootSequence::Init(ISimpleBootSequenceListener* i_listener)
{
    // The flag is not cleared when the routine ends, so a later call is ignored both during the
    // boot and after it, and its listener is not stored.
    if (m_bBootInProgress)
    {
        return;
    }
    m_listener = i_listener;
    m_bBootInProgress = true;
    StartCoroutine(StartBootRoutine());
}

engine::Routine SimpleBootSequence::StartBootRoutine()
{
    co_await engine::WaitForSecondsRealtime(kSettleSeconds);
    engine::Time::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(60);

    // The profile comes before everything that asks ProfileConsent, which reads it further down
    // for the adverts and for the choice of scene.
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        profile->LoadProfile();
    }
    if (DataManager* data = DataManager::Instance())
    {
        data->LoadData();
    }
    if (AnalyticsProfile* gold = AnalyticsProfile::Instance())
    {
        gold->LoadData();
    }

    co_await WaitForAnalytics();
    if (AnalyticsParameterData* parameters = AnalyticsParameterData::Instance())
    {
        parameters->Load(
            std::make_shared<
                Quellmoor::Services::Analytics::AnalyticsWrap2::QuellmoorOnTheFlyAnalyticsParameterValueGetter>());
    }
    if (AnalyticsEventData* events = AnalyticsEventData::Instance())
    {
        events->Load();
    }
    GameAnalytics::Get().SendEvent(AnalyticsConstants::kEventId_ClientDevice);

    if (QuellmoorAdManager* ads = QuellmoorAdManager::Get())
    {
        ads->Init(ServiceInitSettings::NewFromEngineResourcesDir(),
                  std::make_shared<Quellmoor::Services::Ads::QuellmoorAdRuleManagerWrapper>(), false, false);
    }
    co_await ProbeAdverts();

    if (auto* attribution = Quellmoor::Services::AppAttribution::QuellmoorAppAttributionManager::Get())
    {
        attribution->Init(ServiceInitSettings::NewFromEngineResourcesDir(), false);
    }
    // Looked up again rather than kept from before the probe, because the routine may have been
    // suspended for seconds in between.
    if (QuellmoorAdManager* ads = QuellmoorAdManager::Get())
    {
        ads->GiveGDPRConsent(ProfileConsent());
    }
    if (auto* sessions = Quellmoor::Features::SessionManagement::SessionManager::Get())
    {
        sessions->m_bSessionInProgress = true;
        sessions->OnGameSessionStarted();
    }
    if (ISimpleBootSequenceListener* listener = m_listener)
    {
        // Cleared before the call, so the listener is told once and no pointer to it is kept while
        // its callback runs.
        m_listener = nullptr;
        listener->OnSimpleBootSequenceFinished();
    }
    if (QuellmoorSceneManager* scenes = QuellmoorSceneManager::Get())
    {
        scenes->GoToInGameLocation(ProfileConsent() ? EInGameLocation::MainScene : EInGameLocation::TOSScene);
    }
}

engine::Routine SimpleBootSequence::WaitForAnalytics()
{
    // Asked afresh on every poll: a manager that registers late is still seen.
    const double giveUpAt = engine::Time::realtimeSinceStartupAsDouble() + kAnalyticsWaitLimitSeconds;
    while (true)
    {
        const QuellmoorAnalyticsManager* analytics = QuellmoorAnalyticsManager::Get();
        if (analytics != nullptr && analytics->IsInitialised())
        {
            co_return;
        }
        // Tested only after a failed poll, so analytics that is ready right at the deadline still
        // counts as ready. With a poll every 1 s the tests fall at about 0, 1, 2 s and so on, and
        // the wait ends at the first one at or past 15 s.
        if (engine::Time::realtimeSinceStartupAsDouble() >= giveUpAt)
        {
            Brisko::Toolbox::Logging::BriskoLogger::LogWarning(
                "SimpleBootSequence", "Analytics did not initialise within 15 s; the start-up goes on without it.");
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(kAnalyticsPollSeconds);
    }
}

engine::Routine SimpleBootSequence::ProbeAdverts()
{
    m_iTries = 0;
    while (true)
    {
        // Not set back to 0 by a probe, unlike m_iTries, as it feeds the running total of
        // AdChecks.
        ++m_iAdChecks;
        QuellmoorAdManager* ads = QuellmoorAdManager::Get();
        const bool initialised = ads != nullptr && ads->IsInitialised();
        if (initialised && ads->IsOkToShowAD(m_eAdIDToUse))
        {
            co_return;
        }
        // With kAdChecks at 5 this holds on the fifth check, when m_iTries is 4, so a probe sends
        // the event at most once. It needs an initialised service that refuses the advert; one
        // that is not initialised by then sends nothing.
        if (initialised && m_iTries == kAdChecks - 1)
        {
            GameAnalytics::Get().SendEvent(AnalyticsConstants::kEventId_AdsNotAvailable);
        }
        co_await engine::WaitForSeconds(kAdCheckWaitSeconds);
        // The last failed check is followed by a wait too: five checks and five waits of 1 s make
        // about 5 s at the longest, while an advert that is ready on the first check costs no
        // wait.
        if (++m_iTries == kAdChecks)
        {
            co_return;
        }
    }
}
