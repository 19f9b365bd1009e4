/*
 * Drives the app's advert manager, the AdMob hook and a fake ad kit together, frame by frame, from
 * the load of an advert to the callback with its result. Build makes the scene and starts it,
 * StepUntilLoaded or Pump lets kit work and frames pass, and the kit's Fire calls play the user
 * watching or closing an advert. Answers land in a CallbackLog, which shows what was answered, how
 * often and with audio paused or not. The kit, the reachability and the time scale are global, so
 * the fixture puts them back after each test. A kit event needs a Pump before its result can be
 * expected.
 */
#include "ads/app/QuellmoorAdManager.h"

#include "ads/admob/GoogleAdMobBase.h"
#include "ads/admob/GoogleAdMobServiceHook.h"
#include "ads/app/AdBannerManager.h"
#include "ads/service/DefaultAdManagerSaverAndLoader.h"
#include "analytics/catalogue/IPrimaryAdProviderMetaDataSource.h"
#include "core/storage/BinSerializationUtils.h"
#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/audio/Audio.h"
#include "engine/kits/admob/FakeAdMobKit.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/ads/service/AdsTestSupport.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
using namespace Quellmoor::Services::Ads;
using adstest::Model::AdManagerSaveData;
using adstest::Model::AdResultPtr;
using adstest::Model::EAdResultOutcome;
using Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobBase;
using Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobServiceHook;
using engine::kits::admob::FakeAdMobKit;
using engine::net::ENetworkReachability;
using engine::net::Reachability;

// The app's manager with a network clock the test controls.
class ClockedAdManager : public QuellmoorAdManager
{
    ENGINE_COMPONENT(ClockedAdManager, "adstest.ClockedAdManager")

public:
    // Made together with the component, so it exists before CreateTimeProvider can be called on a
    // built manager. The override hands out the same shared pointer, so manager and test work on
    // one clock.
    std::shared_ptr<adstest::TestClock> m_clock = std::make_shared<adstest::TestClock>();

protected:
    std::shared_ptr<Brisko::Toolbox::TimeUtils::IReliableTimeProvider> CreateTimeProvider() override { return m_clock; }
};

// The three lists grow together: entry i of each belongs to the same answer. Tests compare whole
// lists, so an advert that answers twice shows up as an extra entry.
struct CallbackLog
{
    std::vector<EAdResultOutcome> m_outcomes;
    std::vector<bool> m_audioPausedAtCall;
    std::vector<std::thread::id> m_threads;

    QuellmoorAdManager::OnAdReturnedCallback Callback()
    {
        // The lambda keeps the address of this log, so the log must stay alive and in place until
        // the last answer has come.
        return [this](const AdResultPtr& i_result)
        {
            m_outcomes.push_back(i_result->GetOutcome());
            // The pause state is read inside the call, because only there can it show that audio
            // was resumed before the caller heard the result.
            m_audioPausedAtCall.push_back(engine::AudioListener::pause());
            m_threads.push_back(std::this_thread::get_id());
        };
    }
};

// Members are built before SetUp and destroyed after TearDown in reverse order, so the temporary
// data folder, declared first, outlasts the other members. The base class with its m_runner goes
// last.
class QuellmoorAdManagerTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_data;
    adstest::FixtureResourcesScope m_resources;
    test::ConsoleCapture m_console{true};
    std::shared_ptr<FakeAdMobKit> m_kit = std::make_shared<FakeAdMobKit>();
    // These three do not own anything. They are null until Build sets them, and stale once m_root
    // has been destroyed, until the next Build.
    QuellmoorAdManager* m_manager = nullptr;
    GoogleAdMobServiceHook* m_hook = nullptr;
    engine::GameObject* m_root = nullptr;

    void SetUp() override
    {
        // Kit and network state go in before any component exists, so whatever Build starts finds
        // them in place. Online is the default here; the end-to-end test goes offline before it
        // calls Build.
        engine::kits::admob::AdMobKit::Set(m_kit);
        Reachability::SetInternetReachability(ENetworkReachability::ReachableViaLocalAreaNetwork);
    }

    void TearDown() override
    {
        engine::kits::admob::AdMobKit::Set(nullptr);
        Reachability::Reset();
        // One test sets the scale to zero. Left there, scaled time would stand still for whatever
        // runs next in this process.
        engine::Time::SetTimeScale(1.0f);
    }

    // The root object as the scene sets it up: the manager and the AdMob hook, which is also
    // the primary hook; then start and Init as the start-up sequence does.
    template <class TManager = ClockedAdManager>
    TManager& Build()
    {
        m_root = &engine::GameObject::Create("Root");
        // Passing the plain QuellmoorAdManager as TManager leaves out the test clock, which
        // WithoutNetworkTimeEveryAdvertIsRefused depends on.
        auto& manager = m_root->AddComponent<TManager>();
        m_hook = &engine::GameObject::Create("GoogleAdMob", m_root).AddComponent<GoogleAdMobServiceHook>();
        m_hook->Settings->AssetSourceType = Brisko::Toolbox::AssetUtils::EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR;
        // The hook has to be in this list as well as being named primary: Init drops a primary
        // that is not registered, as UnregisteredPrimaryHookFallsBackToTheBootPrimary shows.
        manager.AdServiceProviders.push_back(m_hook);
        manager.PrimaryAdProviderHook = m_hook;
        // One frame lets the new components start, and WaitIdle lets the kit finish what that
        // frame began, both before Init runs.
        Step();
        m_kit->WaitIdle();
        manager.Init(Brisko::Services::ServicesFoundation::ServiceInitSettings::NewFromEngineResourcesDir(),
                     std::make_shared<QuellmoorAdRuleManagerWrapper>(), false, false);
        m_manager = &manager;
        return manager;
    }

    // Finds the adapter on the hook's own object at each call, so it follows a second Build. It
    // may be called only after Build, since the lookup result is dereferenced directly.
    GoogleAdMobBase& Adapter() { return *m_hook->gameObject().GetComponent<GoogleAdMobBase>(); }

    // Steps until all the named placements have a rewarded advert ready. It gives up at the limit
    // passed below and then returns false, so callers wrap it in ASSERT_TRUE. An empty list counts
    // as loaded at the first look.
    bool StepUntilLoaded(const std::vector<std::string>& i_placements)
    {
        return m_runner.StepUntil(
            [&]
            {
                // Waiting for the kit before each look keeps the outcome from depending on how
                // fast the kit happens to work.
                m_kit->WaitIdle();
                for (const std::string& placement : i_placements)
                {
                    if (!Adapter().AdService_IsRewardVideoAvailable(placement))
                    {
                        return false;
                    }
                }
                return true;
            },
            30);
    }

    // The wait comes before the frames, so that events the kit still has under way are there for
    // those frames to deliver. Stepping first could end before a late event arrives.
    void Pump(int i_frames = 1)
    {
        m_kit->WaitIdle();
        StepFrames(i_frames);
    }

    // Reads the file from disk and not the manager's memory, so it shows what a restart would
    // find. It needs the advert save key to unscramble the data. A failed load marks the test as
    // failed but still returns, so callers check the record they look up.
    static AdManagerSaveData ReadSaveFile()
    {
        Brisko::Toolbox::Serialization::EzEncDec scrambler(
            Brisko::Toolbox::Serialization::ScramblingKeys::AdvertSaveKey());
        bool bOk = false;
        auto data = Brisko::Toolbox::Serialization::BinSerializationUtils::LoadObjectFromFile<AdManagerSaveData>(
            Brisko::Services::Ads::DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData(), &scrambler, bOk);
        EXPECT_TRUE(bOk);
        return data;
    }

    // Leaves the coin advert on screen with its result still open. It returns void because the
    // ASSERT macros need that; a failed ASSERT leaves this helper only, not the test that called
    // it.
    void LoadedAndShown(CallbackLog& io_log)
    {
        Build();
        ASSERT_TRUE(StepUntilLoaded({"DoubleCoinProduction"}));
        ASSERT_TRUE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
        ASSERT_TRUE(m_manager->ShowAd(EAdID::WatchAdToDoubleCoinProduction, io_log.Callback()));
    }
};

TEST_F(QuellmoorAdManagerTest, RewardedAdvertEndToEnd)
{
    // Set before Build, so the adapter has to initialise without a network. The load log must then
    // stay empty until the network is back.
    Reachability::SetInternetReachability(ENetworkReachability::NotReachable);
    ClockedAdManager& manager = Build();
    EXPECT_EQ(QuellmoorAdManager::Get(), &manager);
    Pump(3);
    EXPECT_TRUE(Adapter().AdService_IsInitialised());
    EXPECT_TRUE(m_kit->GetLoadLog().empty()) << "offline: the one-time load waits";

    Reachability::SetInternetReachability(ENetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(StepUntilLoaded({"DoubleCoinProduction", "Prestige", "UpgradeMysteryBox", "DoubleOfflineEarnings"}));
    // The whole log is compared, so the order counts and an extra or repeated load would fail.
    EXPECT_EQ(m_kit->GetLoadLog(),
              (std::vector<std::string>{"unit-coins", "unit-prestige", "unit-mystery", "unit-offline"}));
    Pump(5);
    EXPECT_EQ(m_kit->GetLoadLog().size(), 4u) << "the one-time load runs once";

    ASSERT_TRUE(manager.IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
    CallbackLog log;
    ASSERT_TRUE(manager.ShowAd(EAdID::WatchAdToDoubleCoinProduction, log.Callback()));
    EXPECT_TRUE(engine::AudioListener::pause());
    m_kit->FireOpening("unit-coins");
    // The times put the reward (2 ms) ahead of the close (4 ms). Pump waits for the kit before it
    // steps, so both have happened when the frames run.
    m_kit->FireEarnedReward("unit-coins", {"Reward", 1.0}, std::chrono::milliseconds(2));
    m_kit->FireClosed("unit-coins", std::chrono::milliseconds(4));
    Pump(2);
    ASSERT_EQ(log.m_outcomes, std::vector<EAdResultOutcome>{EAdResultOutcome::Finished});
    // The answer has to arrive on the thread that steps the frames, and with audio already running
    // again.
    EXPECT_EQ(log.m_threads[0], std::this_thread::get_id());
    EXPECT_FALSE(log.m_audioPausedAtCall[0]);
    // The extra frames give a second answer the chance to appear; there must still be only one.
    Pump(5);
    EXPECT_EQ(log.m_outcomes.size(), 1u);

    AdManagerSaveData saved = ReadSaveFile();
    const auto* record = saved.GetAdInfoSaveData("WatchAdToDoubleCoinProduction");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNumShownThisSession(), 1);
    const engine::DateTime shownAt = record->GetLastShownTimestampUTC();
    EXPECT_LE((engine::DeviceClock::UtcNow() - shownAt).TotalSeconds(), 1.0);

    // Restart: a new manager reads the history back with this session's count reset.
    engine::Destroy(m_root);
    // Gives the destruction a frame to take effect, so that the old manager is gone before the
    // second Build makes a new one.
    Step();
    ClockedAdManager& restarted = Build();
    const auto* loaded = restarted.GetSaveData()->GetAdInfoSaveData("WatchAdToDoubleCoinProduction");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetNumShownThisSession(), 0);
    EXPECT_EQ(loaded->GetLastShownTimestampUTC(), shownAt);
    ASSERT_TRUE(StepUntilLoaded({"DoubleCoinProduction"}));
    // The advert is loaded, but the timestamp read back from the save still holds it off: less
    // than 30 s have passed since it was shown. Moving the clock on by 30 s ends the wait, so the
    // reload time carries over a restart.
    EXPECT_FALSE(restarted.IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction)) << "reload time 30 s";
    m_runner.deviceClock().AdvanceSeconds(30.0);
    EXPECT_TRUE(restarted.IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
}

TEST_F(QuellmoorAdManagerTest, CloseWithoutRewardGivesSkippedAfterUnscaledWaitAtTimeScaleZero)
{
    CallbackLog log;
    LoadedAndShown(log);
    // At scale zero scaled time stands still, so the answer below can come only if the wait counts
    // unscaled time.
    engine::Time::SetTimeScale(0.0f);
    m_kit->FireClosed("unit-coins");
    Pump();
    // A close without a reward is not answered at once. Nothing has come after about 1.4 s, and
    // Skipped is there 0.2 s later, which puts the end of the wait between roughly 1.4 s and 1.6
    // s.
    m_runner.StepSeconds(1.4f);
    EXPECT_TRUE(log.m_outcomes.empty());
    m_runner.StepSeconds(0.2f);
    EXPECT_EQ(log.m_outcomes, std::vector<EAdResultOutcome>{EAdResultOutcome::Skipped});
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(QuellmoorAdManagerTest, FailedToShowGivesFailed)
{
    CallbackLog log;
    LoadedAndShown(log);
    // No close event follows, so the failure alone has to settle the advert and give the audio
    // back.
    m_kit->FireFailedToShow("unit-coins", {});
    Pump(2);
    EXPECT_EQ(log.m_outcomes, std::vector<EAdResultOutcome>{EAdResultOutcome::Failed});
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(QuellmoorAdManagerTest, MissingPlacementFailsAtOnceWithoutPausingAudio)
{
    Build();
    Pump(2);
    CallbackLog log;
    EXPECT_FALSE(m_manager->ShowAd(EAdID::WatchAdToOpenStore, log.Callback()));
    // A refused show never gets a result, and the result is what resumes audio, so a pause left on
    // here would stay.
    EXPECT_FALSE(engine::AudioListener::pause());
    // The adapter answered Failed before refusing; the refusal is the caller's only answer.
    Step();
    EXPECT_TRUE(log.m_outcomes.empty());
}

TEST_F(QuellmoorAdManagerTest, ARewardedAdvertOnScreenIsNeitherReloadedNorOfferedAgain)
{
    CallbackLog log;
    LoadedAndShown(log);
    m_kit->FireOpening("unit-coins");
    Pump();
    // Counted after the show, so the comparison below holds however many loads start-up made.
    const std::size_t loads = m_kit->GetLoadLog().size();
    // Goes past the 30 s reload time, so the refusals below must come from the advert still being
    // on screen.
    m_runner.deviceClock().AdvanceSeconds(60.0);
    for (int second = 0; second < 3; ++second)
    {
        EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction));
        EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToPrestige)) << "no second advert over the first";
        // An explicit load is turned down too. A new advert in this placement would replace the
        // one whose reward and close are still to come.
        m_manager->LoadAd(EAdID::WatchAdToDoubleCoinProduction);
        Pump();
    }
    EXPECT_EQ(m_kit->GetLoadLog().size(), loads);
    EXPECT_TRUE(m_console.Contains("Not loading RewardAd at Placement 'DoubleCoinProduction'"));

    // The advert shown was kept: its reward and close still settle it.
    m_kit->FireEarnedReward("unit-coins", {"Reward", 1.0});
    m_kit->FireClosed("unit-coins");
    Pump(2);
    EXPECT_EQ(log.m_outcomes, std::vector<EAdResultOutcome>{EAdResultOutcome::Finished});
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(m_manager->IsOkToShowAD(EAdID::WatchAdToPrestige));
    // With the reload time over, only the replacement that is not ready yet holds the advert back.
    // The log shows exactly one load more than the first count.
    m_runner.deviceClock().AdvanceSeconds(31.0);
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::WatchAdToDoubleCoinProduction)) << "reloading now";
    EXPECT_EQ(m_kit->GetLoadLog().size(), loads + 1);
}

TEST_F(QuellmoorAdManagerTest, WithoutNetworkTimeEveryAdvertIsRefused)
{
    // The network is up and the adverts are loaded, so network time is what this manager lacks.
    // Prestige has never been shown and is refused as well, so the refusal does not come from a
    // reload time.
    Build<QuellmoorAdManager>();
    ASSERT_TRUE(StepUntilLoaded({"DoubleCoinProduction", "Prestige"}));
    for (EAdID id : QuellmoorAdManager::GetAllAdIDsUsedByThisProgram())
    {
        EXPECT_FALSE(m_manager->IsOkToShowAD(id)) << static_cast<int>(id);
    }
}

TEST_F(QuellmoorAdManagerTest, NamedRulesFailAndEveryRequirementIsMet)
{
    QuellmoorAdRuleManagerWrapper rules;
    // An empty or blank rule sets no condition and passes, while an unknown name fails. A misspelt
    // rule therefore refuses and does not permit.
    EXPECT_TRUE(rules.CheckRule(""));
    // Besides ASCII blanks the list holds a no-break space, an ideographic space, and a line
    // separator with an em space. In UTF-8 these take several bytes, so a check for ASCII blanks
    // alone would miss them.
    for (const char* blank : {"  ", "\t\r\n", "\u00A0", "\u3000", "\u2028 \u2003"})
    {
        EXPECT_TRUE(rules.CheckRule(blank)) << "Unicode white space is blank";
    }
    EXPECT_FALSE(rules.CheckRule("NeverDefinedRule"));
    EXPECT_TRUE(QuellmoorUnlockRequirementUtils().AreUnlockRequirementsSatisfied({}));

    Build();
    EXPECT_TRUE(m_manager->GetAdInfo(EAdID::WatchAdToDoubleCoinProduction)->IsUnlocked());
    EXPECT_FALSE(m_manager->GetAdInfo(EAdID::WatchAdToUpgradeMysteryBox)->IsUnlocked());
}

TEST_F(QuellmoorAdManagerTest, PrimaryProviderAnswersTheAnalyticsQuestion)
{
    // Holds the address of the static function and does not call it, so each source() below asks
    // again and follows the manager as it comes and goes.
    auto* source = Quellmoor::Services::Analytics::IPrimaryAdProviderMetaDataSource::Get;
    EXPECT_EQ(QuellmoorAdManager::Get(), nullptr);
    Build();
    ASSERT_NE(source(), nullptr);
    EXPECT_EQ(source()->GetServiceMetaDataForPrimaryProvider()->GetHumanFriendlyName(), "GoogleAdMob");
    EXPECT_EQ(m_manager->GetPrimaryAdProviderID()->GetIDValue(), "GoogleAdMob");
    engine::Destroy(m_root);
    Step();
    EXPECT_EQ(source(), nullptr);
}

TEST_F(QuellmoorAdManagerTest, UnregisteredPrimaryHookFallsBackToTheBootPrimary)
{
    auto& root = engine::GameObject::Create("Root");
    auto& manager = root.AddComponent<ClockedAdManager>();
    auto& stranger = engine::GameObject::Create("Stranger", &root).AddComponent<GoogleAdMobServiceHook>();
    // This hook is a real component but is not added to AdServiceProviders. Init therefore clears
    // the field, and the primary ID reads "Invalid".
    manager.PrimaryAdProviderHook = &stranger;
    Step();
    manager.Init(Brisko::Services::ServicesFoundation::ServiceInitSettings::NewFromEngineResourcesDir(), nullptr, false,
                 false);
    EXPECT_EQ(manager.GetPrimaryAdProviderID()->GetIDValue(), "Invalid");
    EXPECT_FALSE(manager.PrimaryAdProviderHook);
    // The network is reachable throughout, so it is the lack of a usable primary that keeps the
    // start-up load from running in these frames.
    StepFrames(3);
    EXPECT_FALSE(manager.HasDoneInitialAutoLoad());
}
} // namespace

namespace
{
using adstest::Model::AdRequest;
using adstest::Model::EAdType;
using Brisko::Services::ServicesFoundation::ServiceProviderID;

// Asks for a placement directly and not through an EAdID. The provider name has to match the ID
// the hook reports, "GoogleAdMob".
std::shared_ptr<AdRequest> RequestFor(EAdType i_eType, const std::string& i_placement)
{
    return std::make_shared<AdRequest>("dp", ServiceProviderID("GoogleAdMob"), i_eType, i_placement);
}

TEST_F(QuellmoorAdManagerTest, InterstitialPausesAudioUntilItsResultAndMissingOnesFailAtOnce)
{
    Build();
    Pump(2);
    // With the fixture settings the start-up load covers the four rewarded units only, so the
    // interstitial has to be asked for.
    m_manager->LoadAd(EAdType::Interstitial, "DefaultInterstitialAd");
    Pump();
    CallbackLog log;
    ASSERT_TRUE(
        m_manager->ShowAd_Interstital(RequestFor(EAdType::Interstitial, "DefaultInterstitialAd"), log.Callback()));
    EXPECT_TRUE(engine::AudioListener::pause());
    m_kit->FireOpening("unit-interstitial");
    // No reward is fired. For an interstitial the close alone gives Finished, where a rewarded
    // advert closed like this would give Skipped.
    m_kit->FireClosed("unit-interstitial");
    Pump(2);
    EXPECT_EQ(log.m_outcomes, std::vector<EAdResultOutcome>{EAdResultOutcome::Finished});
    EXPECT_FALSE(engine::AudioListener::pause());

    CallbackLog missing;
    EXPECT_FALSE(
        m_manager->ShowAd_Interstital(RequestFor(EAdType::Interstitial, "NoSuchInterstitial"), missing.Callback()));
    EXPECT_FALSE(engine::AudioListener::pause());
    Step();
    EXPECT_TRUE(missing.m_outcomes.empty());
}

TEST_F(QuellmoorAdManagerTest, BannerShownThroughTheManagerIsHiddenByTheBannerManager)
{
    Build();
    Pump(2);
    m_manager->LoadAd(EAdType::Banner, "DefaultBannerAd");
    Pump();
    EXPECT_FALSE(m_kit->GetLatestAd("unit-banner")->IsVisible()) << "loading never shows";
    ASSERT_TRUE(m_manager->ShowAd(RequestFor(EAdType::Banner, "DefaultBannerAd")));
    EXPECT_TRUE(m_manager->IsBannerShowing());
    EXPECT_TRUE(m_kit->GetLatestAd("unit-banner")->IsVisible());

    auto& banners = engine::GameObject::Create("Banners").AddComponent<AdBannerManager>();
    // The first Init fixes the ID, hides the banner and disables the component. The banner was
    // shown by a request to the ad manager, yet it is hidden all the same, because both act on the
    // same ad manager.
    banners.Init(EAdID::CoreSceneBanner);
    banners.Init(EAdID::WatchAdToPrestige);
    EXPECT_EQ(banners.GetAdIDToUse(), EAdID::CoreSceneBanner) << "a second Init changes nothing";
    EXPECT_FALSE(banners.enabled());
    EXPECT_FALSE(m_manager->IsBannerShowing());
    EXPECT_FALSE(m_kit->GetLatestAd("unit-banner")->IsVisible());
}

TEST_F(QuellmoorAdManagerTest, ShippedConfigurationShowsNoBanner)
{
    // The folder is switched before Build, because the settings are read from the resources during
    // start-up.
    engine::Resources::SetFolder("");
    Build();
    ASSERT_TRUE(StepUntilLoaded({"DoubleCoinProduction"}));
    Pump(3);
    const auto banner = m_kit->GetLatestAd("local-invalid-CoreSceneBanner");
    ASSERT_TRUE(banner) << "the start-up load makes the banner's view";
    EXPECT_EQ(banner->GetSize(), engine::kits::admob::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(
                                     engine::kits::admob::AdSize::kFullWidth));
    // The view exists but stays hidden, since loading and showing are separate steps and
    // IsOkToShowAD refuses this banner.
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_FALSE(m_manager->IsOkToShowAD(EAdID::CoreSceneBanner));
    EXPECT_FALSE(m_manager->IsBannerShowing());
}
} // namespace
