/*
 * Drives the AdMob adapter through its service hook against a fake kit and checks the outcomes,
 * kit calls and console lines that result. A test usually scripts the kit, initialises the
 * adapter, asks for a load or a show, fires kit events by ad unit and then pumps, so that the
 * adapter takes the events in on a frame. Outcomes gather in m_results through the callback given
 * with each show. The banner and interstitial fixtures further down build on the same base, so
 * they share its kit, hook and adapter.
 */
#include "ads/admob/GoogleAdMobBase.h"

#include "ads/admob/GoogleAdMobServiceHook.h"
#include "ads/admob/RewardAdPlacement.h"
#include "engine/device/Application.h"
#include "engine/kits/admob/FakeAdMobKit.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "tests/ads/service/AdsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob;
using adstest::Model::AdRequest;
using adstest::Model::AdResultPtr;
using adstest::Model::EAdResultOutcome;
using adstest::Model::EAdType;
using Brisko::Services::ServicesFoundation::BriskoServiceIDConstants;
using Brisko::Services::ServicesFoundation::ServiceObjectRef;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using engine::kits::admob::FakeAdMobKit;

class GoogleAdMobBaseTest : public test::EngineFixture
{
protected:
    adstest::FixtureResourcesScope m_resources;
    test::ConsoleCapture m_console{true};
    std::shared_ptr<FakeAdMobKit> m_kit = std::make_shared<FakeAdMobKit>();
    GoogleAdMobServiceHook* m_hook = nullptr;
    GoogleAdMobBase* m_adapter = nullptr;
    std::vector<EAdResultOutcome> m_results;

    void SetUp() override
    {
        // Adapter lines are written only in a debug build, as the release test below shows, and
        // most tests here read the console.
        engine::Application::SetDebugBuild(true);
        // The fake has to be in place before a test initialises the adapter, or the calls and
        // scripts on m_kit would have nothing to do with it.
        engine::kits::admob::AdMobKit::Set(m_kit);
        m_hook = &engine::GameObject::Create("AdMob").AddComponent<GoogleAdMobServiceHook>();
        m_hook->Settings->AssetSourceType = Brisko::Toolbox::AssetUtils::EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR;
        m_hook->Settings->EnableDebugLogs = true;
        m_adapter = m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::ADS).As<GoogleAdMobBase>();
    }

    void TearDown() override
    {
        // The kit and the application settings are global, so they are put back to keep one test's
        // setup out of the next.
        engine::kits::admob::AdMobKit::Set(nullptr);
        engine::Application::ResetToDefaults();
    }

    // Waits for the kit but steps no frame, so a test that checks AdService_IsInitialised straight
    // afterwards also checks that completion needs no frame.
    void InitAdapter()
    {
        m_adapter->AdService_Init(m_hook->GetProviderAdapterSettings(BriskoServiceIDConstants::ADS));
        m_kit->WaitIdle();
    }

    // Lets the kit's thread raise what it has and the adapter take it in.
    void Pump(int i_frames = 1)
    {
        // The wait comes first so that all events fired so far have been raised before the frame
        // runs. The other way round, the frame could pass before an event arrives and a test would
        // fail by chance.
        m_kit->WaitIdle();
        StepFrames(i_frames);
    }

    // Returns the adapter's own answer, while the outcome arrives separately through the callback.
    // The provider checks inside the callback therefore run for failed shows as well as for
    // finished ones.
    bool Show(const std::string& i_placement)
    {
        auto request =
            std::make_shared<AdRequest>("dp", ServiceProviderID("GoogleAdMob"), EAdType::Reward, i_placement);
        return m_adapter->AdService_ShowRewardVideo(request,
                                                    [this](const AdResultPtr& i_result)
                                                    {
                                                        m_results.push_back(i_result->GetOutcome());
                                                        EXPECT_EQ(i_result->GetAdProviderID(), "GoogleAdMob");
                                                        EXPECT_EQ(i_result->GetAdProviderVersion(), "UNKNOWN");
                                                    });
    }

    void LoadAndShowCoins()
    {
        InitAdapter();
        m_adapter->AdService_LoadRewardVideo("DoubleCoinProduction");
        Pump();
        // An ASSERT in a helper leaves only the helper. The calling test still runs on, so a
        // failure here can bring further failures after it.
        ASSERT_TRUE(m_adapter->AdService_IsRewardVideoAvailable("DoubleCoinProduction"));
        ASSERT_TRUE(Show("DoubleCoinProduction"));
    }
};

TEST_F(GoogleAdMobBaseTest, InitialisationRefusesBadSettingsAndRepeats)
{
    EXPECT_TRUE(m_adapter->AdService_ShouldThisServiceBeInitialisedOnBoot());
    m_adapter->AdService_Init(nullptr);
    EXPECT_TRUE(m_console.Contains("[GoogleAdMob]: Trying to initialise GoogleAdMobBase with null config settings."));
    // A settings object of another service's type is refused with a different message from null,
    // and neither attempt leaves the adapter initialised.
    m_adapter->AdService_Init(ServiceObjectRef(std::make_shared<adstest::FakeAdService>()));
    EXPECT_TRUE(m_console.Contains("[GoogleAdMob]: Failed to find GoogleAdMobBase settings."));
    EXPECT_FALSE(m_adapter->AdService_IsInitialised());

    // Holding back the kit's answer keeps initialisation under way, which is what lets the second
    // InitAdapter below meet the 'currently initialising' case.
    m_kit->GetScript().m_bCompleteInitialization = false;
    m_hook->Settings->ShouldInitImmediatelyOnBoot = false;
    m_hook->Settings->EnableVerboseLogs = true;
    InitAdapter();
    // The same question was answered with true at the top of the test; the changed setting shows
    // once the adapter has been given its settings.
    EXPECT_FALSE(m_adapter->AdService_ShouldThisServiceBeInitialisedOnBoot());
    EXPECT_FALSE(m_adapter->AdService_IsInitialised());
    InitAdapter();
    EXPECT_TRUE(m_console.Contains("Trying to initialise GoogleAdMobBase but is currently initialising."));
    // Two InitAdapter calls have been made by now, but only the first may reach the kit.
    EXPECT_EQ(m_kit->GetInitializeCount(), 1);

    engine::kits::admob::InitializationStatus status;
    // One network with state Ready, description 'Up' and latency 12 has to come out as the single
    // status line expected below.
    status.m_adapterStatusMap["NetA"] = {engine::kits::admob::AdapterStatus::EState::Ready, "Up", 12};
    m_kit->CompleteInitialization(status);
    m_kit->WaitIdle();
    EXPECT_TRUE(m_adapter->AdService_IsInitialised());
    EXPECT_TRUE(m_console.Contains("[GoogleAdMob]: Brisko.Ads: AdMob Initialization Successful"));
    EXPECT_TRUE(m_console.Contains("[GoogleAdMob]: Brisko.Ads -- AdMob -- Initialization status for 'NetA': "
                                   "state='Ready', description='Up', latency='12'."));
    // A repeat after completion is refused too, with its own message, so the two refusals can be
    // told apart.
    InitAdapter();
    EXPECT_TRUE(m_console.Contains("Trying to initialise GoogleAdMobBase but is already initialised."));
    EXPECT_FALSE(m_adapter->AdService_IsAdTypeSupported(EAdType::Offerwall));
    EXPECT_EQ(m_adapter->GetAdServiceMetaData()->GetHumanFriendlyName(), "GoogleAdMob");
}

TEST_F(GoogleAdMobBaseTest, ReleaseBuildWritesNoAdapterLines)
{
    // The same null call writes a line in a debug build, so its absence here comes from the build
    // flag alone.
    engine::Application::SetDebugBuild(false);
    m_adapter->AdService_Init(nullptr);
    EXPECT_FALSE(m_console.Contains("null config settings"));
}

TEST_F(GoogleAdMobBaseTest, PlacementFileMakesRewardedObjectsByExactFormat)
{
    InitAdapter();
    EXPECT_NE(m_adapter->GetRewardAdPlacementInstanceByID("default"), nullptr);
    // The format may be given as a number, but a name in the wrong case is not accepted, so
    // LowerCaseFormat gets no rewarded object.
    EXPECT_NE(m_adapter->GetRewardAdPlacementInstanceByID("Prestige"), nullptr) << "a format by number";
    EXPECT_EQ(m_adapter->GetRewardAdPlacementInstanceByID("LowerCaseFormat"), nullptr);

    // When a placement is listed more than once the later entry wins, for the current platform's
    // unit and for Android's alike.
    auto& twice = m_adapter->GetRewardAdPlacementInstanceByID("Twice")->GetSettings();
    EXPECT_EQ(twice.GetAdUnitSettingsForCurrentPlatform()->GetID(), "unit-twice-second");
    EXPECT_EQ(twice.GetAdUnitSettingsForPlatform(GoogleAdMobPlacementsFeature::EPlatform::Android)->GetID(),
              "unit-twice-android-second");
    // Property names are matched with their exact case.
    EXPECT_TRUE(twice.HasProperty("BannerType"));
    EXPECT_FALSE(twice.HasProperty("bannertype"));
    // A placement without a unit for the current platform still exists; only its unit lookup gives
    // null. The load test below uses this to get a load that cannot start.
    auto& androidOnly = m_adapter->GetRewardAdPlacementInstanceByID("AndroidOnly")->GetSettings();
    EXPECT_EQ(androidOnly.GetAdUnitSettingsForCurrentPlatform(), nullptr);
    EXPECT_FALSE(androidOnly.HasProperty("BannerType"));
    EXPECT_EQ(androidOnly.GetPropertyValue("BannerType"), std::nullopt);
}

TEST_F(GoogleAdMobBaseTest, MissingPlacementFileLeavesNoPlacementsButInitialises)
{
    // Has to be set before InitAdapter, since the placement file is looked up during
    // initialisation.
    m_hook->Settings->TavrikGoogleAdMobPlacementSettingsFileResourceName = "GoogleAdMob/NoSuchFile";
    InitAdapter();
    EXPECT_TRUE(m_console.Contains("[GoogleAdMob]: Failed to find GoogleAdMobPlacementSettings file."));
    EXPECT_TRUE(m_adapter->AdService_IsInitialised());
    // A missing file is not fatal: the adapter is initialised but knows no placement, so even
    // 'default' fails, both in the return value and through the callback.
    EXPECT_FALSE(Show("default"));
    EXPECT_EQ(m_results, std::vector<EAdResultOutcome>{EAdResultOutcome::Failed});
}

TEST_F(GoogleAdMobBaseTest, LoadsAreRecordedOncePerPlacementUntilAnswered)
{
    // With no automatic answer the first load stays open, so the second request meets its record
    // and is turned away before it reaches the kit.
    m_kit->GetScript().m_bAutoAnswerLoads = false;
    InitAdapter();
    m_adapter->AdService_LoadRewardVideo("DoubleCoinProduction");
    m_adapter->AdService_LoadRewardVideo("DoubleCoinProduction");
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Tried to LoadRewardAd at Placement 'DoubleCoinProduction', but an Ad "
                                   "is already being loaded for this placement."));
    EXPECT_EQ(m_kit->GetLoadLog(), std::vector<std::string>{"unit-coins"});
    EXPECT_TRUE(m_adapter->AdService_IsRewardVideoBeingLoaded(std::string("DoubleCoinProduction")));

    // A load the kit never answers is given up, and the placement loads again.
    m_runner.StepSeconds(static_cast<float>(GoogleAdMobBase::kLoadRecordTimeoutSeconds) + 0.1f);
    // The step above goes 0.1 seconds past the timeout, which is enough for the open record to be
    // dropped without any answer from the kit.
    EXPECT_FALSE(m_adapter->AdService_IsRewardVideoBeingLoaded(std::string("DoubleCoinProduction")));
    m_adapter->AdService_LoadRewardVideo("DoubleCoinProduction");
    // Of three requests two reached the kit: the first, and the one made after the timeout.
    EXPECT_EQ(m_kit->GetLoadLog().size(), 2u);

    m_kit->FireLoaded("unit-coins");
    Pump();
    // The answer has to do both things: end the loading record and make the advert available.
    EXPECT_FALSE(m_adapter->AdService_IsRewardVideoBeingLoaded(std::string("DoubleCoinProduction")));
    EXPECT_TRUE(m_adapter->AdService_IsRewardVideoAvailable("DoubleCoinProduction"));
}

TEST_F(GoogleAdMobBaseTest, LoadThatCannotStartOrFailsFreesThePlacement)
{
    // Concerns only loads that get as far as the kit, which here is the one for Prestige.
    m_kit->GetScript().m_bLoadsSucceed = false;
    InitAdapter();
    // This placement exists but has no unit for the current platform. The load must not leave a
    // record behind, or later loads would be refused as already running.
    m_adapter->AdService_LoadRewardVideo("AndroidOnly");
    EXPECT_FALSE(m_adapter->AdService_IsRewardVideoBeingLoaded(std::string("AndroidOnly")));
    m_adapter->AdService_LoadRewardVideo("NotInTheFile");
    EXPECT_TRUE(m_console.Contains(
        "Brisko.Ads: Tried to LoadRewardAd at Placement 'NotInTheFile', but placement does not exist."));
    // Neither the placement without a unit nor the unknown one may have asked the kit for
    // anything.
    EXPECT_TRUE(m_kit->GetLoadLog().empty());

    // This load does reach the kit and fails there, so a frame is needed before the record is
    // cleared.
    m_adapter->AdService_LoadRewardVideo("Prestige");
    Pump();
    EXPECT_FALSE(m_adapter->AdService_IsRewardVideoBeingLoaded(std::string("Prestige")));
    EXPECT_FALSE(m_adapter->AdService_IsRewardVideoAvailable("Prestige"));
    EXPECT_TRUE(m_console.Contains(
        "[GoogleAdMob]: Brisko.Ads: ErrorLogged 'OnRewardAdFailedToLoad' for Placement 'Prestige'."));
    EXPECT_FALSE(m_console.Contains("responseInfo"));
}

TEST_F(GoogleAdMobBaseTest, RequestsStayNonPersonalisedUntilConsent)
{
    InitAdapter();
    m_adapter->AdService_LoadRewardVideo("Prestige");
    // The request is read before the pump, as the flag is settled when the load is asked for and
    // not when it is answered.
    EXPECT_TRUE(m_kit->GetLatestAd("unit-prestige")->GetLastRequest().m_bNonPersonalisedAds);
    // Lets the first load finish; while it was open, the second one would be refused as a repeat.
    Pump();
    m_adapter->AdService_GiveGDPRConsent(true);
    // Consent affects requests made after it, so a new load is needed to see the flag change.
    m_adapter->AdService_LoadRewardVideo("Prestige");
    EXPECT_FALSE(m_kit->GetLatestAd("unit-prestige")->GetLastRequest().m_bNonPersonalisedAds);
}

TEST_F(GoogleAdMobBaseTest, RewardThenCloseSettlesFinishedAtTheNextFrame)
{
    LoadAndShowCoins();
    m_kit->FireOpening("unit-coins");
    Pump();
    EXPECT_TRUE(m_adapter->AdService_IsAnyRewardVideoBeingShown());
    m_kit->FireEarnedReward("unit-coins", {"Coins", 2.0});
    // The close is fired with a delay of 5 ms. Pump waits for the kit first, so reward and close
    // are both there for the one frame that follows.
    m_kit->FireClosed("unit-coins", std::chrono::milliseconds(5));
    Pump();
    // With both events in, the show settles at once and does not go through the wait that a lone
    // close or a lone reward needs.
    EXPECT_EQ(m_results, std::vector<EAdResultOutcome>{EAdResultOutcome::Finished})
        << "the first frame after both events";
    // A hundred more frames would bring out a second result if the show's record were still there.
    StepFrames(100);
    EXPECT_EQ(m_results.size(), 1u);
    EXPECT_FALSE(m_adapter->AdService_IsAnyRewardVideoBeingShown());
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: HandleOnRewardAdRewarded. Placement 'DoubleCoinProduction'. RewardType "
                                   "'Coins'. RewardAmount '2'."));
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Outcome for CompleteRewardAdOutcomeProcessing for Placement "
                                   "'DoubleCoinProduction' was 'Finished'."));
}

TEST_F(GoogleAdMobBaseTest, CloseWithoutRewardIsSkippedAfterUnscaledWaitEvenWhenTimeStands)
{
    // Scaled time stands still from here on, so the wait below can only end if it counts unscaled
    // seconds.
    engine::Time::SetTimeScale(0.0f);
    LoadAndShowCoins();
    m_kit->FireClosed("unit-coins");
    Pump();
    // Brackets the wait: nothing may be settled after 1.4 seconds, and the further 0.15 seconds
    // bring it to 1.55, by when the result must be there.
    m_runner.StepSeconds(1.4f);
    EXPECT_TRUE(m_results.empty());
    m_runner.StepSeconds(0.15f);
    EXPECT_EQ(m_results, std::vector<EAdResultOutcome>{EAdResultOutcome::Skipped});
}

TEST_F(GoogleAdMobBaseTest, RewardOnlySettlesFinishedAndALateCloseReachesNobody)
{
    LoadAndShowCoins();
    // No close follows, so the reward alone has to lead to Finished once the wait is over.
    m_kit->FireEarnedReward("unit-coins", {"Coins", 1.0});
    Pump();
    m_runner.StepSeconds(1.6f);
    EXPECT_EQ(m_results, std::vector<EAdResultOutcome>{EAdResultOutcome::Finished});
    // The show has already been settled. The second 1.6 seconds give a wrongly started new wait
    // time to end and add a result, which the size check would catch.
    m_kit->FireClosed("unit-coins");
    Pump();
    m_runner.StepSeconds(1.6f);
    EXPECT_EQ(m_results.size(), 1u);
}

TEST_F(GoogleAdMobBaseTest, FailedToShowGivesFailedWithThreeWarnings)
{
    LoadAndShowCoins();
    engine::kits::admob::AdError error;
    // Code and message are made up by the test; the message has to turn up again in the otherInfo
    // line below.
    error.m_iCode = 1;
    error.m_sMessage = "Ad was reused.";
    m_kit->FireFailedToShow("unit-coins", error);
    Pump();
    EXPECT_EQ(m_results, std::vector<EAdResultOutcome>{EAdResultOutcome::Failed});
    EXPECT_TRUE(
        m_console.Contains("Brisko.Ads: ErrorLogged 'OnRewardAdFailedToShow' for Placement 'DoubleCoinProduction'."));
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: otherInfo 'Ad was reused.'."));
}

TEST_F(GoogleAdMobBaseTest, ShowsThatCannotStartFailAtOnce)
{
    InitAdapter();
    // Prestige exists but was never loaded, while LowerCaseFormat has no rewarded object at all.
    // Both report Failed within the call, which is why no pump comes before the check.
    EXPECT_FALSE(Show("Prestige"));
    EXPECT_FALSE(Show("LowerCaseFormat"));
    EXPECT_EQ(m_results, (std::vector<EAdResultOutcome>{EAdResultOutcome::Failed, EAdResultOutcome::Failed}));
    EXPECT_TRUE(
        m_console.Contains("Brisko.Ads: Failed to invoke Show RewardAd as it wasn't loaded. Placement: 'Prestige'."));
    EXPECT_TRUE(m_console.Contains(
        "Brisko.Ads: Tried to ShowRewardAd at Placement 'LowerCaseFormat', but placement does not exist."));
}

TEST_F(GoogleAdMobBaseTest, HookOffersAdsOnlyAndKeepsOneAdapter)
{
    EXPECT_EQ(m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::ADS).As<GoogleAdMobBase>(), m_adapter);
    // For a service other than ads the hook gives neither an adapter nor settings.
    EXPECT_EQ(m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::ANALYTICS).As<GoogleAdMobBase>(), nullptr);
    EXPECT_FALSE(m_hook->GetProviderAdapterSettings(BriskoServiceIDConstants::ANALYTICS));
    // Asking again returned the same adapter, and this count shows that no second component was
    // added on the way.
    EXPECT_EQ(m_hook->gameObject().GetComponents<GoogleAdMobBase>().size(), 1u);

    auto& other = engine::GameObject::Create("Other");
    // Here the adapter is on the object before the hook. The hook has to take that one over and
    // not add its own.
    auto& existing = other.AddComponent<GoogleAdMobBase>();
    auto& hook = other.AddComponent<GoogleAdMobServiceHook>();
    EXPECT_EQ(hook.GetProviderAdapterInstance(BriskoServiceIDConstants::ADS).As<GoogleAdMobBase>(), &existing);
    EXPECT_EQ(other.GetComponents<GoogleAdMobBase>().size(), 1u);
}
} // namespace

namespace
{
using adstest::Model::AdRequestPtr;
using adstest::Model::EBannerPosition;
using engine::kits::admob::AdPosition;
using engine::kits::admob::AdSize;

// Gives the banner tests their own suite on the shared setup; the tests of the base fixture are
// not run again for it.
class GoogleAdMobBannerTest : public GoogleAdMobBaseTest
{
protected:
    // Carries no callback, unlike the other show helpers, because AdService_ShowBanner takes none
    // and the tests look at the view and the console.
    static AdRequestPtr BannerRequest(const std::string& i_placement)
    {
        return std::make_shared<AdRequest>("dp", ServiceProviderID("GoogleAdMob"), EAdType::Banner, i_placement);
    }
};

TEST_F(GoogleAdMobBannerTest, LoadKeepsTheViewHiddenWithTheSizeOfItsProperty)
{
    InitAdapter();
    m_adapter->AdService_LoadBanner("DefaultBannerAd");
    // Unlike a reward video, a banner counts as available before the kit has answered, so this is
    // checked without a pump.
    EXPECT_TRUE(m_adapter->AdService_IsBannerAdAvailable("DefaultBannerAd")) << "available once the load started";
    // Has to come before the pump, while the first load is still open, to be refused as a repeat.
    m_adapter->AdService_LoadBanner("DefaultBannerAd");
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Tried to LoadBanner at Placement 'DefaultBannerAd', but an Ad is "
                                   "already being loaded for this placement."));
    m_adapter->AdService_LoadBanner("WideBanner");
    m_adapter->AdService_LoadBanner("OddBanner");
    Pump();
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Banner ad loaded. Placement 'DefaultBannerAd'."));
    EXPECT_FALSE(m_adapter->AdService_IsBannerAdBeingLoaded(std::string("DefaultBannerAd")));

    // Only the wide banner gets the adaptive size. The odd one falls back to the same standard
    // size as the default banner.
    const struct
    {
        const char* m_unit;
        AdSize m_size;
    } cases[] = {
        {"unit-banner", AdSize::Banner()},
        {"unit-wide-banner", AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth)},
        {"unit-odd-banner", AdSize::Banner()},
    };
    for (const auto& c : cases)
    {
        auto view = m_kit->GetLatestAd(c.m_unit);
        // Stops the test on a missing view, since the checks below go through the pointer.
        ASSERT_TRUE(view) << c.m_unit;
        EXPECT_EQ(view->GetSize(), c.m_size) << c.m_unit;
        EXPECT_FALSE(view->IsVisible()) << c.m_unit;
        EXPECT_EQ(view->GetPosition(), AdPosition::Bottom) << c.m_unit;
    }
    m_adapter->AdService_LoadBanner("Missing");
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Tried to LoadBanner at Placement 'Missing', but placement does not "
                                   "exist."));
    EXPECT_FALSE(m_adapter->AdService_IsBannerAdBeingLoaded(std::string("Missing")));
    // An empty placement name is refused with its own message, apart from the one for an unknown
    // name.
    m_adapter->AdService_LoadBanner("");
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Tried to LoadBanner but the provided Placement ID was empty/null."));
}

TEST_F(GoogleAdMobBannerTest, PositionsOutsideTheRangeBecomeBottomAndMoveEveryView)
{
    // Called on purpose before InitAdapter; the view made afterwards must still be at the bottom.
    m_adapter->AdService_SetBannerPosition(EBannerPosition::Top);
    InitAdapter();
    m_adapter->AdService_LoadBanner("DefaultBannerAd");
    EXPECT_EQ(m_kit->GetLatestAd("unit-banner")->GetPosition(), AdPosition::Bottom) << "ignored before Init";
    // Positions are given as plain numbers so that values outside the enum can be tried. Both 9
    // and -1 must become Bottom. BottomRight stands last because the check after the loop needs a
    // position that differs from the default.
    const struct
    {
        int m_in;
        AdPosition m_out;
    } cases[] = {{0, AdPosition::Top},
                 {6, AdPosition::Center},
                 {9, AdPosition::Bottom},
                 {-1, AdPosition::Bottom},
                 {5, AdPosition::BottomRight}};
    for (const auto& c : cases)
    {
        m_adapter->AdService_SetBannerPosition(static_cast<EBannerPosition>(c.m_in));
        // It is the same view each time, so every call has to move a view that already exists.
        EXPECT_EQ(m_kit->GetLatestAd("unit-banner")->GetPosition(), c.m_out) << c.m_in;
    }
    Pump();
    m_adapter->AdService_LoadBanner("WideBanner");
    EXPECT_EQ(m_kit->GetLatestAd("unit-wide-banner")->GetPosition(), AdPosition::BottomRight)
        << "a new view takes the adapter's position";
}

TEST_F(GoogleAdMobBannerTest, ShowThenHideThroughTheFirstBannerRecord)
{
    InitAdapter();
    // The flag picks between showing and hiding. A null request is fine for hiding, which here
    // only finds nothing to hide, but showing needs one.
    m_adapter->AdService_ShowBanner(nullptr, false);
    EXPECT_TRUE(m_console.Contains("Brisko Ads: Tried to HideBanner but no banners are currently being shown."));
    m_adapter->AdService_ShowBanner(nullptr, true);
    EXPECT_TRUE(m_console.Contains("Brisko Ads: Tried to ShowBanner but was not supplied AdRequest settings."));
    m_adapter->AdService_ShowBanner(BannerRequest("WideBanner"), true);
    EXPECT_TRUE(
        m_console.Contains("Brisko.Ads: Failed to invoke Show BannerAd as it wasn't loaded. Placement: 'WideBanner'."));
    // A show that fails because nothing was loaded must not leave a record that makes the banner
    // count as shown.
    EXPECT_FALSE(m_adapter->AdService_IsBannerAdBeingShown(std::string("WideBanner")));

    m_adapter->AdService_LoadBanner("DefaultBannerAd");
    Pump();
    m_adapter->AdService_ShowBanner(BannerRequest("DefaultBannerAd"), true);
    // The view is visible as soon as the call returns; no kit event or frame is needed.
    EXPECT_TRUE(m_kit->GetLatestAd("unit-banner")->IsVisible());
    EXPECT_TRUE(m_adapter->AdService_IsBannerShowing());
    // The opening event arrives when the banner already counts as showing, and must leave that
    // unchanged.
    m_kit->FireOpening("unit-banner");
    Pump();
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Opening banner ad. Placement 'DefaultBannerAd'."));
    EXPECT_TRUE(m_adapter->AdService_IsBannerShowing());

    // No placement is named, so the adapter has to find the banner from its own record of what is
    // showing; the console line proves which one it took.
    m_adapter->AdService_ShowBanner(nullptr, false);
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Hiding BannerAd at Placement 'DefaultBannerAd'."));
    EXPECT_FALSE(m_kit->GetLatestAd("unit-banner")->IsVisible());
    EXPECT_FALSE(m_adapter->AdService_IsBannerShowing());
    m_adapter->AdService_ShowBanner(BannerRequest("Missing"), true);
    EXPECT_TRUE(
        m_console.Contains("Brisko.Ads: Tried to ShowBanner at Placement 'Missing', but placement does not exist."));
}

TEST_F(GoogleAdMobBannerTest, ClosedBannerEndsItsRecord)
{
    InitAdapter();
    m_adapter->AdService_LoadBanner("DefaultBannerAd");
    Pump();
    m_adapter->AdService_ShowBanner(BannerRequest("DefaultBannerAd"), true);
    // The kit closes the banner itself, without a hide call, and that too must end the record.
    m_kit->FireClosed("unit-banner");
    Pump();
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Closing banner ad. Placement 'DefaultBannerAd'."));
    EXPECT_FALSE(m_adapter->AdService_IsBannerAdBeingShown(std::string("DefaultBannerAd")));
    EXPECT_FALSE(m_adapter->AdService_IsBannerShowing());
}

// Shares the base setup but has its own show helper, as interstitials use a different adapter call
// and earn no reward.
class GoogleAdMobInterstitialTest : public GoogleAdMobBaseTest
{
protected:
    bool ShowInterstitial(const std::string& i_placement)
    {
        auto request =
            std::make_shared<AdRequest>("dp", ServiceProviderID("GoogleAdMob"), EAdType::Interstitial, i_placement);
        // Only the outcome is kept here; the provider checks of the rewarded helper are not
        // repeated.
        return m_adapter->AdService_ShowInterstitial(request, [this](const AdResultPtr& i_result)
                                                     { m_results.push_back(i_result->GetOutcome()); });
    }

    void LoadAndShow()
    {
        InitAdapter();
        m_adapter->AdService_LoadInterstitial("DefaultInterstitialAd");
        Pump();
        ASSERT_TRUE(m_adapter->AdService_IsInterstitialAvailable("DefaultInterstitialAd"));
        ASSERT_TRUE(ShowInterstitial("DefaultInterstitialAd"));
        // Goes one step further than the rewarded helper and fires the opening event, so tests
        // start with the interstitial counted as showing and can check that the flag is cleared.
        m_kit->FireOpening("unit-interstitial");
        Pump();
        ASSERT_TRUE(m_adapter->AdService_IsAnyInterstitialBeingShown());
    }
};

TEST_F(GoogleAdMobInterstitialTest, ClosedSettlesFinishedAndClearsTheShowingFlag)
{
    LoadAndShow();
    EXPECT_TRUE(m_console.Contains("[InterstitialAdPlacement]: Found AdUnitID 'unit-interstitial' for Placement "
                                   "'DefaultInterstitialAd' during LoadAd."));
    m_kit->FireClosed("unit-interstitial");
    Pump();
    // One pump is enough: a closed interstitial is Finished straight away, with no reward to wait
    // for.
    EXPECT_EQ(m_results, std::vector<EAdResultOutcome>{EAdResultOutcome::Finished});
    EXPECT_FALSE(m_adapter->AdService_IsAnyInterstitialBeingShown());
    // The first close used up the show's record, so the same event again must find no callback to
    // call.
    m_kit->FireClosed("unit-interstitial");
    Pump();
    EXPECT_EQ(m_results.size(), 1u) << "a close without a show record reaches nobody";
}

TEST_F(GoogleAdMobInterstitialTest, FailedToShowSettlesFailed)
{
    LoadAndShow();
    m_kit->FireFailedToShow("unit-interstitial", {1, "fake", "Ad was reused."});
    Pump();
    EXPECT_EQ(m_results, std::vector<EAdResultOutcome>{EAdResultOutcome::Failed});
    EXPECT_TRUE(m_console.Contains(
        "Brisko.Ads: ErrorLogged 'OnInterstitialAdFailedToShow' for Placement 'DefaultInterstitialAd'."));
    // The opening event had set the showing flag, so a failure must clear it just as a close does.
    EXPECT_FALSE(m_adapter->AdService_IsAnyInterstitialBeingShown());
}

TEST_F(GoogleAdMobInterstitialTest, MissingOrUnloadedFailsBeforeTheCallReturns)
{
    // Keeps the load further down open until the test fails it by hand.
    m_kit->GetScript().m_bAutoAnswerLoads = false;
    InitAdapter();
    EXPECT_FALSE(ShowInterstitial("Missing"));
    EXPECT_FALSE(ShowInterstitial("DefaultInterstitialAd"));
    // Read without a pump, because both failures have to be reported before the calls return.
    EXPECT_EQ(m_results, (std::vector<EAdResultOutcome>{EAdResultOutcome::Failed, EAdResultOutcome::Failed}));
    m_adapter->AdService_LoadInterstitial("DefaultInterstitialAd");
    // The first load is still unanswered, so this one is refused.
    m_adapter->AdService_LoadInterstitial("DefaultInterstitialAd");
    EXPECT_TRUE(m_console.Contains("Brisko.Ads: Tried to LoadInterstitial at Placement 'DefaultInterstitialAd', but "
                                   "an Ad is already being loaded for this placement."));
    m_kit->FireFailedToLoad("unit-interstitial", {});
    Pump();
    // Asked without naming a placement, so no open load may be left after the failure.
    EXPECT_FALSE(m_adapter->AdService_IsInterstitialBeingLoaded(std::nullopt));
    EXPECT_TRUE(m_console.Contains(
        "Brisko.Ads: ErrorLogged 'OnInterstitialAdFailedToLoad' for Placement 'DefaultInterstitialAd'."));
}
} // namespace
