/*
 * Drives the advert manager through a fake adapter, a clock the tests control and a temporary data
 * folder. A typical test marks a placement as loaded, asks for a show, lets the adapter answer
 * through Return and then steps a frame, because results wait for the next frame before callbacks
 * and listeners hear of them. Pacing and history tests move the device clock and read the save
 * file directly. The offerwall tests swap in an adapter that keeps its listener, so notices can be
 * sent from another thread.
 */
#include "ads/service/AdManager.h"

#include "ads/app/EAdID.h"
#include "ads/service/DefaultAdManagerSaverAndLoader.h"
#include "core/storage/BinSerializationUtils.h"
#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/audio/Audio.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/ads/service/AdsTestSupport.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace adstest;
using Model::AdManagerSaveData;
using Model::AdResultPtr;
using Model::EAdResultOutcome;
using Model::EAdType;
using Quellmoor::Services::Ads::EAdID;

// With the unlock requirements out of the way, a refusal in these tests has to come from pacing,
// rules, configuration, time or the adapter.
class AllMet : public Brisko::Toolbox::RewardsBase::UnlockRequirementUtil
{
public:
    bool AreUnlockRequirementsSatisfied(const std::vector<Brisko::Toolbox::RewardsBase::UnlockRequirement>&) override
    {
        return true;
    }
    bool IsUnlockRequirementSatisfied(const Brisko::Toolbox::RewardsBase::UnlockRequirement&) override { return true; }
};

// Passes only the empty rule id, so anything that names a rule is refused. The pacing test relies
// on this for the mystery box advert.
class NamedRulesFail : public Ads::AdsRules::IRuleSystem
{
public:
    bool CheckRule(const std::string& i_ruleID) override { return i_ruleID.empty(); }
};

// The base manager with configuration and history switched on, every requirement met and a
// clock the test controls.
class PacedAdManager : public Ads::AdManager
{
    ENGINE_COMPONENT(PacedAdManager, "adstest.PacedAdManager")

public:
    // The manager gets this same object through CreateTimeProvider, so a test can change m_bValid
    // after Init and the next check sees it.
    std::shared_ptr<TestClock> m_clock = std::make_shared<TestClock>();
    using Ads::AdManager::IsAdAllowed;

protected:
    bool UsesAdEngagementStructure() override { return true; }
    bool UsesManagerSaveData() override { return true; }
    std::shared_ptr<Model::IAdManagerSaveData> CreateBlankManagerSaveData() override
    {
        return std::make_shared<AdManagerSaveData>();
    }
    std::shared_ptr<Brisko::Toolbox::TimeUtils::IReliableTimeProvider> CreateTimeProvider() override { return m_clock; }
    std::shared_ptr<Brisko::Toolbox::RewardsBase::UnlockRequirementUtil> CreateUnlockRequirementUtils() override
    {
        return std::make_shared<AllMet>();
    }
};

// Counts notices under one fixed id. OwnedListener overrides the id because its test registers
// several listeners at once.
class ListenerLog : public Model::IAdEventListener
{
public:
    std::string GetAdEventListenerID() override { return "log"; }
    void OnAdShowStart(const Model::AdRequestPtr&) override { ++m_iStarts; }
    void OnAdClosed(const AdResultPtr&) override { ++m_iCloses; }
    int m_iStarts = 0;
    int m_iCloses = 0;
};

// The members are built before SetUp runs, so the data folder, the fixture resources and the
// console capture are already in place when the manager is created. The manager pointer refers to
// a component that the fixture never deletes itself.
class AdManagerTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_data;
    FixtureResourcesScope m_resources;
    test::ConsoleCapture m_console{true};
    std::shared_ptr<FakeAdService> m_adapter = std::make_shared<FakeAdService>();
    PacedAdManager* m_manager = nullptr;

    void SetUp() override { m_manager = MakeManager(std::make_shared<NamedRulesFail>()); }

    // The adapter hook goes into AdServiceProviders before the first step, and Init comes after
    // that step. A second call puts another manager on the same adapter and data folder, which is
    // how the restart test imitates a new run.
    PacedAdManager* MakeManager(std::shared_ptr<Ads::AdsRules::IRuleSystem> i_rules)
    {
        auto& manager = engine::GameObject::Create("AdManager").AddComponent<PacedAdManager>();
        manager.AdServiceProviders.push_back(std::make_shared<CodeHook>(m_adapter));
        Step();
        manager.Init(ResourcesSettings(), std::move(i_rules), false, false);
        return &manager;
    }

    // Shows the coin doubler and answers it; the result is processed at the next frame.
    void WatchCoinDoubler(EAdResultOutcome i_eOutcome = EAdResultOutcome::Finished)
    {
        m_adapter->m_loaded.insert("DoubleCoinProduction");
        // A failed ASSERT returns from this helper alone: the answer and the step are skipped, but
        // the calling test carries on.
        ASSERT_TRUE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction, [](const AdResultPtr&) {}));
        m_adapter->Return(i_eOutcome);
        Step();
    }

    static std::string SavePath() { return Ads::DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData(); }

    // Goes to the file instead of asking the manager, so tests see what was really written. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value.
    static AdManagerSaveData ReadSaveFile()
    {
        Brisko::Toolbox::Serialization::EzEncDec scrambler(
            Brisko::Toolbox::Serialization::ScramblingKeys::AdvertSaveKey());
        bool bOk = false;
        auto data = Brisko::Toolbox::Serialization::BinSerializationUtils::LoadObjectFromFile<AdManagerSaveData>(
            SavePath(), &scrambler, bOk);
        EXPECT_TRUE(bOk);
        return data;
    }
};

TEST_F(AdManagerTest, RewardedShowPausesAudioAndCallsBackOnceOnALaterFrame)
{
    m_adapter->m_loaded.insert("DoubleCoinProduction");
    ASSERT_TRUE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
    int calls = 0;
    // Starts at a value the test does not expect, so Finished below can only have come from the
    // callback.
    EAdResultOutcome outcome = EAdResultOutcome::Failed;
    ASSERT_TRUE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction,
                                  [&](const AdResultPtr& i_result)
                                  {
                                      ++calls;
                                      outcome = i_result->GetOutcome();
                                  }));
    EXPECT_TRUE(engine::AudioListener::pause());
    ASSERT_EQ(m_adapter->m_shows.size(), 1u);
    EXPECT_EQ(m_adapter->m_shows[0]->GetAdPlacementID(), "DoubleCoinProduction");
    EXPECT_EQ(m_adapter->m_shows[0]->GetDecisionPointID(), "DoubleCoinProduction");

    m_adapter->Return(EAdResultOutcome::Finished);
    // Return merely hands the result over. The callback and the end of the audio pause belong to
    // the next frame, so the count is still 0 here and becomes 1 after the step.
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(outcome, EAdResultOutcome::Finished);
    EXPECT_FALSE(engine::AudioListener::pause());
    // Further frames must not deliver the processed result again.
    StepFrames(3);
    EXPECT_EQ(calls, 1);
}

// The second show is requested while the first result is still waiting for its frame. A single
// step then has to deliver both: each callback gets its own outcome and the listener counts two
// closes.
TEST_F(AdManagerTest, ResultsArrivingBeforeOneFrameAreAllProcessedInOrder)
{
    ListenerLog listener;
    m_manager->RegisterListener(&listener);
    m_adapter->m_loaded.insert("DoubleCoinProduction");
    std::vector<EAdResultOutcome> first;
    std::vector<EAdResultOutcome> second;
    ASSERT_TRUE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction,
                                  [&](const AdResultPtr& i_result) { first.push_back(i_result->GetOutcome()); }));
    m_adapter->Return(EAdResultOutcome::Skipped);
    ASSERT_TRUE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction,
                                  [&](const AdResultPtr& i_result) { second.push_back(i_result->GetOutcome()); }));
    m_adapter->Return(EAdResultOutcome::Finished);
    Step();
    EXPECT_EQ(first, std::vector<EAdResultOutcome>{EAdResultOutcome::Skipped});
    EXPECT_EQ(second, std::vector<EAdResultOutcome>{EAdResultOutcome::Finished});
    EXPECT_EQ(listener.m_iCloses, 2);
    // The manager holds a pointer to this local object, so it has to be unregistered before the
    // test returns.
    m_manager->UnregisterListener(&listener);
}

TEST_F(AdManagerTest, TwoShowsBeforeAFrameEachCallTheirOwnCallbackOnce)
{
    m_adapter->m_loaded.insert("DoubleCoinProduction");
    using Call = std::pair<std::string, EAdResultOutcome>;
    std::vector<Call> calls;
    // Makes a callback that tags its outcome with a name. The name is captured by copy because the
    // string argument is gone by the time a result arrives.
    const auto record = [&calls](const std::string& i_caller) {
        return [&calls, i_caller](const AdResultPtr& i_result)
        { calls.emplace_back(i_caller, i_result->GetOutcome()); };
    };
    ASSERT_TRUE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction, record("first")));
    ASSERT_TRUE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction, record("second")));
    // The later show answers first; a show's second answer reaches no callback.
    m_adapter->Return(1, EAdResultOutcome::Finished);
    // The answers come for shows 1, 0 and 0 again. Callbacks run in the order of the answers, not
    // of the shows, which gives second with Finished and then first with Skipped. The last answer
    // finds the callback of show 0 already used.
    m_adapter->Return(0, EAdResultOutcome::Skipped);
    m_adapter->Return(0, EAdResultOutcome::Finished);
    Step();
    EXPECT_EQ(calls, (std::vector<Call>{{"second", EAdResultOutcome::Finished}, {"first", EAdResultOutcome::Skipped}}));
}

// The second show passes no callback of its own. Were the refused one still held, the Finished
// result would reach it and the count would be 1.
TEST_F(AdManagerTest, ARefusedShowsCallbackCatchesNoLaterResult)
{
    m_adapter->m_loaded.insert("DoubleCoinProduction");
    int refusedCalls = 0;
    m_adapter->m_bAcceptShows = false;
    EXPECT_FALSE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction, [&](const AdResultPtr&) { ++refusedCalls; }));
    m_adapter->m_bAcceptShows = true;
    ASSERT_TRUE(m_manager->ShowAd(std::make_shared<Model::AdRequest>("", Foundation::ServiceProviderID("GoogleAdMob"),
                                                                     EAdType::Reward, "DoubleCoinProduction")));
    m_adapter->Return(EAdResultOutcome::Finished);
    Step();
    EXPECT_EQ(refusedCalls, 0);
}

namespace
{
// Unregisters itself when it goes away; m_onClosed runs after the count.
class OwnedListener : public ListenerLog
{
public:
    OwnedListener(Ads::AdManager& io_manager, std::string i_id) : m_manager(io_manager), m_sId(std::move(i_id))
    {
        // The id is set in the initialiser list, so GetAdEventListenerID already works when the
        // manager receives this pointer.
        m_manager.RegisterListener(this);
    }
    ~OwnedListener() override { m_manager.UnregisterListener(this); }
    std::string GetAdEventListenerID() override { return m_sId; }
    void OnAdClosed(const AdResultPtr& i_result) override
    {
        ListenerLog::OnAdClosed(i_result);
        if (m_onClosed)
        {
            m_onClosed();
        }
    }
    std::function<void()> m_onClosed;

private:
    // The destructor calls through this reference, so the manager has to outlive each listener.
    Ads::AdManager& m_manager;
    std::string m_sId;
};
} // namespace

// The first listener destroys the second from inside its own close notice, and that destructor
// unregisters while the manager is still telling its listeners. The manager must neither call the
// destroyed object nor lose its place: the remaining listener still gets exactly one notice.
TEST_F(AdManagerTest, AListenerDestroyedByAnotherWhileTheBannerHidesIsNotTold)
{
    OwnedListener first(*m_manager, "a");
    auto doomed = std::make_unique<OwnedListener>(*m_manager, "b");
    OwnedListener last(*m_manager, "c");
    // Captures the unique_ptr by reference, so the check that doomed is null proves that this
    // callback ran.
    first.m_onClosed = [&doomed] { doomed.reset(); };
    m_manager->HideBannerAd();
    EXPECT_EQ(first.m_iCloses, 1);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(last.m_iCloses, 1);
}

// The placement is loaded, so the refusal comes from the adapter itself. Audio must not stay
// paused, as no result will arrive to resume it.
TEST_F(AdManagerTest, ShowRefusedByTheAdapterKeepsAudioAndRecordsNoShow)
{
    m_adapter->m_loaded.insert("DoubleCoinProduction");
    m_adapter->m_bAcceptShows = false;
    EXPECT_FALSE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction, [](const AdResultPtr&) {}));
    EXPECT_FALSE(engine::AudioListener::pause());
    // The latest id is still the reserved invalid one, the state of a default-built AdID, so the
    // failed attempt left no trace.
    EXPECT_TRUE(m_manager->GetLatestAdIDShown().IsReservedInvalid());
    EXPECT_FALSE(m_manager->ShowAd(EAdID::Noof, [](const AdResultPtr&) {}));
}

// A check on an allowed advert that is not loaded returns false and asks the adapter for a load.
// Repeats are not suppressed, so two checks leave Prestige in the list twice.
TEST_F(AdManagerTest, AllowedAdvertWithNothingLoadedStartsALoadOnEveryCheck)
{
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToPrestige));
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToPrestige));
    EXPECT_EQ(m_adapter->m_loads, (std::vector<std::string>{"Prestige", "Prestige"}));
    EXPECT_TRUE(m_console.Contains("[AdManager]: Brisko.Ads: LoadAd(Reward, Prestige, GoogleAdMob)."));
}

TEST_F(AdManagerTest, PacingRefusesAndAllowsAsTheClockMoves)
{
    // With all four placements loaded, no refusal below can be blamed on a missing advert.
    m_adapter->m_loaded = {"DoubleCoinProduction", "DoubleOfflineEarnings", "UpgradeMysteryBox", "CoreSceneBanner"};
    WatchCoinDoubler();
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
    // This advert needs 30 seconds between shows. At 29.9 seconds it is still refused, and the
    // further 0.1 completes the wait.
    m_runner.deviceClock().AdvanceSeconds(29.9);
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
    m_runner.deviceClock().AdvanceSeconds(0.1);
    EXPECT_TRUE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));

    // The second show of the session reaches the limit of 2.
    WatchCoinDoubler(EAdResultOutcome::Skipped);
    // An hour is far beyond the 30-second wait, so this refusal comes from the session limit. The
    // skipped show counted just like the finished one: 1 + 1 = 2.
    m_runner.deviceClock().AdvanceSeconds(3600);
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));

    // A limit of 0 lets an advert through only while it has no record.
    EXPECT_TRUE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleOfflineEarnings));
    // Marking the advert as watched gives it a record without any show taking place, which is
    // enough to close a limit of 0.
    m_manager->ForceMarkAdAsWatched(EAdID::WatchAdToDoubleOfflineEarnings);
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleOfflineEarnings));

    // A named rule fails; a disabled group disables its adverts.
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToUpgradeMysteryBox));
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::CoreSceneBanner));
    EXPECT_FALSE(m_manager->GetAdInfo(EAdID::CoreSceneBanner)->IsEnabled());
}

TEST_F(AdManagerTest, WithoutValidNetworkTimeEveryAdvertIsRefused)
{
    m_adapter->m_loaded.insert("Prestige");
    // Passing once first shows that nothing else blocks the advert, so the invalid clock alone
    // explains the refusal that follows.
    ASSERT_TRUE(m_manager->IsOkToShowAD(EAdID::WatchAdToPrestige));
    m_manager->m_clock->m_bValid = false;
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToPrestige));
    // Neither check asked for a load: the first found an advert ready and the second was refused.
    EXPECT_TRUE(m_adapter->m_loads.empty());
}

// The record is dated 30 days ahead, as it would be after the device clock was set back. The wait
// must be the usual 30 seconds from now, not 30 days and 30 seconds.
TEST_F(AdManagerTest, LastShownTimeInTheFutureCountsFromNow)
{
    m_adapter->m_loaded.insert("DoubleCoinProduction");
    m_manager->GetSaveData()
        ->GetAdInfoSaveData("WatchAdToDoubleCoinProduction", true)
        ->OnAdWatched(engine::DeviceClock::UtcNow() + engine::TimeSpan::FromDays(30));
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
    // The corrected start has to persist between the two checks. If each check moved it to its own
    // current time, the wait would begin afresh and the second one would fail too.
    m_runner.deviceClock().AdvanceSeconds(30);
    EXPECT_TRUE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
}

TEST_F(AdManagerTest, HistoryIsSavedScrambledAndSurvivesARestartWithCountsReset)
{
    // Creating and initialising a manager writes no file; the first show does.
    EXPECT_FALSE(engine::Files::Exists(SavePath()));
    WatchCoinDoubler();
    const engine::DateTime shownAt = engine::DeviceClock::UtcNow();
    // The step inside WatchCoinDoubler processed the result and also saved it, so nothing is
    // pending.
    EXPECT_FALSE(m_manager->IsDirty());
    ASSERT_TRUE(engine::Files::Exists(SavePath()));

    AdManagerSaveData saved = ReadSaveFile();
    const Model::AdInfoSaveData* record = saved.GetAdInfoSaveData("WatchAdToDoubleCoinProduction");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNumShownThisSession(), 1);
    // The time was read just after the show was recorded, so a small gap is allowed.
    EXPECT_LE((shownAt - record->GetLastShownTimestampUTC()).TotalSeconds(), 0.1);

    // Read without the key the file is not a stream.
    bool bOk = true;
    (void)Brisko::Toolbox::Serialization::BinSerializationUtils::LoadObjectFromFile<AdManagerSaveData>(SavePath(), bOk);
    EXPECT_FALSE(bOk);

    // The new manager loads what the first one saved. The session count starts again at 0, while
    // the time of the last show is kept so that pacing continues.
    PacedAdManager* restarted = MakeManager(nullptr);
    const Model::AdInfoSaveData* loaded = restarted->GetSaveData()->GetAdInfoSaveData("WatchAdToDoubleCoinProduction");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetNumShownThisSession(), 0);
    // The pointer on the right leads into the local copy read from the file, so the comparison is
    // with the stored time and not with the first manager's memory.
    EXPECT_EQ(loaded->GetLastShownTimestampUTC(), record->GetLastShownTimestampUTC());
    // Resetting the count from 1 to 0 changes the loaded data, so the manager is dirty straight
    // away and the next step writes the 0 to the file.
    EXPECT_TRUE(restarted->IsDirty());
    Step();
    EXPECT_EQ(ReadSaveFile().GetAdInfoSaveData("WatchAdToDoubleCoinProduction")->GetNumShownThisSession(), 0);
}

TEST_F(AdManagerTest, FailedWriteStaysDirtyAndRetriesWithBackOff)
{
    // A file where the folder belongs makes every write fail.
    const std::string folder = std::filesystem::path(SavePath()).parent_path().string();
    // This works only while the save folder does not exist yet, which holds because nothing has
    // been saved so far.
    ASSERT_TRUE(engine::Files::WriteAllText(folder, "blocker"));
    WatchCoinDoubler();
    EXPECT_TRUE(m_manager->IsDirty());
    EXPECT_TRUE(m_console.Contains("Failed to save the advert history"));

    // Writing is possible again from here, but a failed save is not retried on the very next
    // frame. The data stays dirty until the further 1.1 seconds have outlasted the back-off.
    std::filesystem::remove(folder);
    Step();
    EXPECT_TRUE(m_manager->IsDirty()) << "the retry waits for its back-off";
    m_runner.StepSeconds(1.1f);
    EXPECT_FALSE(m_manager->IsDirty());
    EXPECT_TRUE(engine::Files::Exists(SavePath()));
}

TEST_F(AdManagerTest, PlacementListsReachTheNamedAdapterWithDefault)
{
    // The test registers nothing itself: these ids come from the fixture settings that MakeManager
    // passes to Init. The banner set holds "default" beside its configured placement.
    EXPECT_TRUE(m_adapter->AdService_HasAdPlacementID(EAdType::Reward, "DoubleCoinProduction"));
    EXPECT_TRUE(m_adapter->AdService_HasAdPlacementID(EAdType::Reward, "MissingPlacement"));
    EXPECT_TRUE(m_adapter->AdService_HasAdPlacementID(EAdType::Banner, "CoreSceneBanner"));
    EXPECT_TRUE(m_adapter->AdService_HasAdPlacementID(EAdType::Banner, "default"));
    EXPECT_TRUE(m_console.Contains("[AdManager]: Brisko.Ads: Found Ad Group: Banners"));
}

TEST_F(AdManagerTest, ConsentReachesEveryAdapterAndPrimaryIsTheFirstStarted)
{
    auto late = std::make_shared<FakeAdService>("Second");
    // This adapter does not become ready during Init, and one such adapter is enough to keep
    // AreAllAdServicesInitialised false.
    late->m_bInitialiseOnInit = false;
    auto& manager = engine::GameObject::Create("Other").AddComponent<PacedAdManager>();
    manager.AdServiceProviders = {std::make_shared<CodeHook>(late), std::make_shared<CodeHook>(m_adapter),
                                  std::make_shared<CodeHook>(std::make_shared<FakeAdService>("EditorOnly"), true)};
    Step();
    // Consent is given before Init and must still reach the adapter, exactly once.
    manager.GiveGDPRConsent(true);
    EXPECT_EQ(late->m_consents, std::vector<bool>{true});
    // Three hooks were listed, but the one built with true as its second argument is left out,
    // which leaves 2.
    EXPECT_EQ(manager.GetAggregator()->GetAllServices().size(), 2u);
    EXPECT_EQ(manager.GetServiceMetaDataForPrimaryProvider(), nullptr) << "nothing before Init";
    EXPECT_FALSE(manager.AreAllAdServicesInitialised());
    manager.Init(ResourcesSettings(), nullptr, false, true);
    // Primary means first in the provider list, not first to be ready: this adapter is still not
    // initialised.
    EXPECT_EQ(manager.GetServiceMetaDataForPrimaryProvider()->GetServiceProviderID().GetIDValue(), "Second");
    EXPECT_FALSE(manager.AreAllAdServicesInitialised());
}

TEST_F(AdManagerTest, ClaimTimeoutRunsTheTimerAndTheAnimationOverTheTimeout)
{
    auto& animator = engine::GameObject::Create("Claim").AddComponent<engine::Animator>();
    animator.AddClip({"Claim", 2.0f, {}});
    Brisko::Toolbox::TimeUtils::GenericTimer timer;
    m_manager->SetupAdClaimTimeout(EAdID::WatchAdToPrestige, &timer, &animator, "Claim");
    EXPECT_TRUE(timer.IsTimerOn());
    EXPECT_FLOAT_EQ(timer.SecondsLeftSinceLastTick(), 10.0f);
    EXPECT_EQ(animator.currentState(), "Claim");
    // The clip lasts 2 seconds and the timeout is 10, so a speed of 2 / 10 = 0.2 stretches one run
    // of the animation over the whole wait.
    EXPECT_FLOAT_EQ(animator.speed(), 0.2f);
}

TEST_F(AdManagerTest, SaverServesOnlyItsObjectIdAndResetWritesBlankData)
{
    Ads::DefaultAdManagerSaverAndLoader saver;
    // This object id differs from the one in the load below only in its letter case, and that is
    // enough for the save to be refused and no file to appear.
    EXPECT_FALSE(saver.SaveObject("AdManager", "admanagersavedata", AdManagerSaveData{}));
    EXPECT_FALSE(engine::Files::Exists(SavePath()));
    // Starts as true, so the false checked below must have been set by LoadObject.
    bool bOk = true;
    (void)saver.LoadObject<AdManagerSaveData>("AdManager", "AdManagerSaveData", nullptr, bOk);
    EXPECT_FALSE(bOk) << "no file yet";

    // The reset saves at once: the file can be read and the manager is no longer dirty without a
    // step in between.
    m_manager->ResetAllSaveData();
    EXPECT_FALSE(m_manager->IsDirty());
    AdManagerSaveData blank = ReadSaveFile();
    EXPECT_TRUE(blank.GetAllRecords().empty());
    EXPECT_TRUE(blank.GetAllQueuedOfferwallRewards().empty());
    EXPECT_EQ(blank.GetTotalOfferwallCreditsReceived(), 0);
}
} // namespace

namespace
{
// An adapter that opens offerwalls and keeps the listener it was given.
class OfferwallAdService : public FakeAdService
{
public:
    // Keeping the pointer lets a test play the advert kit's part later, from whatever thread it
    // chooses.
    bool AdService_ShowOfferwall(const Model::AdRequestPtr&, Model::IOfferwallListener* i_listener) override
    {
        m_offerwallListener = i_listener;
        return true;
    }
    Model::IOfferwallListener* m_offerwallListener = nullptr;
};

class OfferwallLog : public Model::IOfferwallListener
{
public:
    void OnOfferwallOpened() override { Note("opened"); }
    void OnOfferwallClosed() override { Note("closed"); }
    void OnOfferwallAwardedUserWithCredits(const AdResultPtr&, int i_credits) override
    {
        Note("credits " + std::to_string(i_credits));
    }
    void Note(std::string i_what)
    {
        m_notes.push_back(std::move(i_what));
        // Once false, the flag stays false, so a single notice on the wrong thread is still
        // visible at the end.
        m_bAllOnMainThread = m_bAllOnMainThread && std::this_thread::get_id() == m_mainThread;
    }
    std::vector<std::string> m_notes;
    // Taken when the log is built, so the log has to be created on the thread that steps the
    // frames.
    std::thread::id m_mainThread = std::this_thread::get_id();
    bool m_bAllOnMainThread = true;
};

class OfferwallTest : public AdManagerTest
{
protected:
    // The adapter has to be replaced before the base SetUp, which hands it to the manager. The
    // second pointer keeps the derived type, through which tests reach the stored listener.
    void SetUp() override
    {
        m_offerwalls = std::make_shared<OfferwallAdService>();
        m_adapter = m_offerwalls;
        AdManagerTest::SetUp();
    }
    std::shared_ptr<OfferwallAdService> m_offerwalls;
};

TEST_F(OfferwallTest, NoticesFromAnyThreadReachTheListenerOnTheMainThreadUntilItCloses)
{
    ListenerLog starts;
    m_manager->RegisterListener(&starts);
    OfferwallLog log;
    auto request = std::make_shared<Model::AdRequest>("dp", Foundation::ServiceProviderID("GoogleAdMob"),
                                                      EAdType::Reward, "default");
    ASSERT_TRUE(m_manager->ShowAd_Offerwall(request, &log));
    // The request was built as a Reward; the call changes the caller's own object to Offerwall.
    EXPECT_EQ(request->GetAdType(), EAdType::Offerwall);
    // Unlike a rewarded show, an offerwall leaves the audio running, though listeners are still
    // told of the start.
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(starts.m_iStarts, 1);
    ASSERT_NE(m_offerwalls->m_offerwallListener, nullptr);

    Model::IOfferwallListener* relay = m_offerwalls->m_offerwallListener;
    std::thread kit(
        [relay]
        {
            relay->OnOfferwallOpened();
            relay->OnOfferwallAwardedUserWithCredits(nullptr, 50);
            relay->OnOfferwallClosed();
            relay->OnOfferwallAwardedUserWithCredits(nullptr, 7);
        });
    kit.join();
    // After the join all four notices have been sent, so an empty log proves that they are held
    // back until the main thread runs a frame.
    EXPECT_TRUE(log.m_notes.empty());
    Step();
    // Four notices went in and three come out. The 7 credits were reported after the close, and
    // from then on the listener hears nothing more.
    EXPECT_EQ(log.m_notes, (std::vector<std::string>{"opened", "credits 50", "closed"}));
    EXPECT_TRUE(log.m_bAllOnMainThread);
    m_manager->UnregisterListener(&starts);
}

TEST_F(OfferwallTest, CreditsCountEvenWithoutRewardsAndTheQueueClears)
{
    Step();
    // Clears the flag so that a dirty manager below can only be the work of AddOfferwallRewards.
    m_manager->SetDirty(false);
    const std::vector<Model::Reward> none;
    // An empty reward list still adds its 50 credits to the total and marks the data dirty, but
    // puts no entry in the queue.
    m_manager->AddOfferwallRewards(50, &none);
    EXPECT_EQ(m_manager->GetTotalOfferwallCreditsReceived(), 50);
    EXPECT_TRUE(m_manager->IsDirty());
    ASSERT_NE(m_manager->GetAllQueuedOfferwallRewards(), nullptr);
    EXPECT_TRUE(m_manager->GetAllQueuedOfferwallRewards()->empty());

    std::vector<Model::Reward> rewards(2);
    rewards[0].m_rewardType = "Coins";
    rewards[0].m_amount = 10;
    // Both rewards travel in one queue entry, so the queue has size 1 and its list size 2, while
    // the total rises from 50 to 55.
    m_manager->AddOfferwallRewards(5, &rewards);
    EXPECT_EQ(m_manager->GetTotalOfferwallCreditsReceived(), 55);
    ASSERT_EQ(m_manager->GetAllQueuedOfferwallRewards()->size(), 1u);
    // Refers into the queue itself, so it must not be used once the queue is cleared.
    const auto& queued = m_manager->GetAllQueuedOfferwallRewards()->front();
    ASSERT_TRUE(queued.m_rewardList);
    EXPECT_EQ(queued.m_rewardList->size(), 2u);
    EXPECT_EQ((*queued.m_rewardList)[0].m_rewardType, "Coins");
    EXPECT_EQ(queued.m_dateReceived.Kind(), engine::DateTimeKind::Local);

    m_manager->SetDirty(false);
    m_manager->ClearQueuedOfferwallRewards();
    EXPECT_TRUE(m_manager->GetAllQueuedOfferwallRewards()->empty());
    EXPECT_TRUE(m_manager->IsDirty());
}

TEST_F(OfferwallTest, SalesIncludeBothEndsAndNeedTheExactPattern)
{
    const auto at = [](int i_month, int i_day, int i_hour, int i_minute, int i_second, int i_year = 2021)
    { return *engine::DateTime::FromComponents(i_year, i_month, i_day, i_hour, i_minute, i_second, 0); };
    // A null name means that no sale is expected. Christmas runs from 1 December 00:00:00 to 24
    // December 23:59:59 with both seconds included: 30 November 23:59:59 is one second too early,
    // and 25 December 00:00:00 already yields the other sale.
    const struct
    {
        engine::DateTime m_date;
        const char* m_sale;
    } cases[] = {
        {at(12, 1, 0, 0, 0), "Christmas"},   {at(12, 24, 23, 59, 59), "Christmas"},
        {at(12, 22, 12, 0, 0), "Christmas"}, {at(12, 25, 0, 0, 0), "Overlapping"},
        {at(11, 30, 23, 59, 59), nullptr},   {at(1, 15, 0, 0, 0, 2022), nullptr},
        {at(2, 15, 0, 0, 0, 2022), nullptr},
    };
    for (const auto& c : cases)
    {
        // Reset for each case, so a sale found earlier cannot pass for a match now.
        const Model::OfferwallSale* sale = nullptr;
        const bool bActive = m_manager->IsOfferwallSaleActive(c.m_date, &sale);
        EXPECT_EQ(bActive, c.m_sale != nullptr) << c.m_date.ToString();
        // Null on either side becomes an empty string, so cases without a sale go through the same
        // comparison.
        EXPECT_EQ(sale != nullptr ? sale->m_saleType : std::string(), c.m_sale != nullptr ? c.m_sale : "")
            << c.m_date.ToString();
    }
}
} // namespace
