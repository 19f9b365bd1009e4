/*
 * Drives the start-up routine and the splash version label in simulated time and judges them by
 * recorded events, console lines and the current scene location. Build assembles a root object
 * with analytics, a scene switcher and, by case, adverts, then steps once so that the components
 * start. Tests then call Init on the boot component and Run to advance frames of 0.1 s.
 * BuiltEvents stamps analytics events with game time, which lets a test measure the wait between
 * two of them. The label tests need only the engine fixture and a choice of resource folder.
 */
#include "ads/admob/GoogleAdMobBase.h"
#include "ads/admob/GoogleAdMobServiceHook.h"
#include "ads/app/QuellmoorAdManager.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/service/SessionManager.h"
#include "engine/device/Application.h"
#include "engine/io/Resources.h"
#include "engine/kits/admob/FakeAdMobKit.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "shell/app/GlobalManager.h"
#include "shell/boot/SimpleBootSequence.h"
#include "shell/boot/SplashSceneManager.h"
#include "shell/scenes/QuellmoorSceneManager.h"
#include "shell/ui/TextLabelRef.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/ads/service/AdsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace
{
using Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobBase;
using Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobServiceHook;
using Quellmoor::Services::Ads::EAdID;
using Quellmoor::Services::Ads::QuellmoorAdManager;
using Quellmoor::Services::Analytics::QuellmoorAnalyticsManager;
using namespace Quellmoor::Services::Analytics::AnalyticsWrap2;

// The app's advert manager with a network clock that is always valid, so a loaded advert may show.
class TrustedClockAdManager : public QuellmoorAdManager
{
    ENGINE_COMPONENT(TrustedClockAdManager, "shelltest.TrustedClockAdManager")

protected:
    // Used for the Ready case alone. The NeverReady case takes the plain manager, so it does not
    // get this clock.
    std::shared_ptr<Brisko::Toolbox::TimeUtils::IReliableTimeProvider> CreateTimeProvider() override
    {
        return std::make_shared<adstest::TestClock>();
    }
};

// Every event the analytics manager builds, with the game time it was built at.
class BuiltEvents final : public Brisko::Services::Analytics::IAnalyticEventBuildListener
{
public:
    void AnalyticEventWasBuilt(Brisko::Services::Analytics::AnalyticEvent& i_event) override
    {
        // The name and time are pushed together, so equal indexes in the two vectors belong to the
        // same event. TimeOf depends on that.
        m_names.push_back(i_event.GetName());
        m_times.push_back(engine::Time::timeAsDouble());
    }
    // Returns the time of the first event with this name, or -1 if none was built. Callers assert
    // the count first, so that a -1 never enters a subtraction.
    double TimeOf(const std::string& i_name) const
    {
        for (std::size_t index = 0; index < m_names.size(); ++index)
        {
            if (m_names[index] == i_name)
            {
                return m_times[index];
            }
        }
        return -1.0;
    }
    int Count(const std::string& i_name) const
    {
        return static_cast<int>(std::count(m_names.begin(), m_names.end(), i_name));
    }
    std::vector<std::string> m_names;
    std::vector<double> m_times;
};

// None adds no advert manager at all. NeverReady adds the manager and its hook but does not load
// an advert ahead. Ready also starts the manager early and waits until a rewarded advert is
// available.
enum class EAdverts
{
    None,
    NeverReady,
    Ready,
};

// The root object's analytics pieces and scene switcher, the advert manager of the case and the
// start-up routine on its own object.
class StartUpTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    std::shared_ptr<engine::kits::admob::FakeAdMobKit> m_kit = std::make_shared<engine::kits::admob::FakeAdMobKit>();
    std::shared_ptr<BuiltEvents> m_events = std::make_shared<BuiltEvents>();
    engine::GameObject& m_root = engine::GameObject::Create("GlobalManager");
    // Null until Build has run. The game object owns the component, so the test must not delete
    // it.
    SimpleBootSequence* m_boot = nullptr;

    StartUpTest()
    {
        // The fake kit goes in before Build makes any advert component, so the advert code meets
        // it instead of a real one. The destructor takes it out again.
        engine::kits::admob::AdMobKit::Set(m_kit);
        engine::net::Reachability::SetInternetReachability(
            engine::net::ENetworkReachability::ReachableViaLocalAreaNetwork);
        // The routine ends by going to this scene. The loader is empty because the tests look only
        // at the location the scene manager reports.
        engine::SceneManager::RegisterScene("TOSScene", [](engine::Scene) {});
        // The boot component sits on a child of this object, so the root has to survive the scene
        // change for the routine to finish.
        engine::DontDestroyOnLoad(m_root);
    }
    ~StartUpTest() override
    {
        engine::kits::admob::AdMobKit::Set(nullptr);
        engine::net::Reachability::Reset();
        // One test stops game time. The scale is global, so it is put back here even if that test
        // ends early.
        engine::Time::SetTimeScale(1.0f);
    }

    // Must run once, before Init on m_boot. With i_bAnalytics false the analytics manager is left
    // out, so Get() below gives null, no listener is registered and m_events stays empty.
    void Build(EAdverts i_eAdverts, bool i_bAnalytics = true)
    {
        if (i_bAnalytics)
        {
            m_root.AddComponent<QuellmoorAnalyticsManager>();
        }
        m_root.AddComponent<Quellmoor::Features::SessionManagement::SessionManager>();
        auto& parameters = m_root.AddComponent<AnalyticsParameterData>();
        auto& events = m_root.AddComponent<AnalyticsEventData>();
        parameters.SetParametersStructureXML(
            engine::Resources::Load(AnalyticsParameterData::kDefaultResourceName)->Text());
        events.SetEventStructureXML(engine::Resources::Load(AnalyticsEventData::kDefaultResourceName)->Text());
        m_root.AddComponent<QuellmoorSceneManager>();
        if (i_eAdverts != EAdverts::None)
        {
            QuellmoorAdManager& ads = i_eAdverts == EAdverts::Ready ? m_root.AddComponent<TrustedClockAdManager>()
                                                                    : m_root.AddComponent<QuellmoorAdManager>();
            // The hook lives on a child object, which is why the provider is later looked up with
            // GetComponentInChildren on the root.
            auto& hook = engine::GameObject::Create("GoogleAdMob", &m_root).AddComponent<GoogleAdMobServiceHook>();
            hook.Settings->AssetSourceType =
                Brisko::Toolbox::AssetUtils::EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR;
            // The one hook is both a listed provider and the primary one. The manager holds plain
            // pointers to it, while the game object keeps it alive.
            ads.AdServiceProviders.push_back(&hook);
            ads.PrimaryAdProviderHook = &hook;
        }
        m_boot = &engine::GameObject::Create("Boot", &m_root).AddComponent<SimpleBootSequence>();
        // Lets the new components start before anything asks for the managers through Get().
        // WaitIdle then lets the fake kit finish what that frame set off.
        Step();
        m_kit->WaitIdle();
        if (auto* analytics = QuellmoorAnalyticsManager::Get())
        {
            // Registered before the test calls Init, so the events the routine builds are all
            // seen.
            analytics->Register_AnalyticEventBuildListener("test", m_events);
        }
        if (i_eAdverts == EAdverts::Ready)
        {
            // Started early, so the advert has loaded when the routine asks.
            QuellmoorAdManager::Get()->Init(
                Brisko::Services::ServicesFoundation::ServiceInitSettings::NewFromEngineResourcesDir(),
                std::make_shared<Quellmoor::Services::Ads::QuellmoorAdRuleManagerWrapper>(), false, false);
            // Asks once a frame, for at most 60 frames, and lets the kit go idle before each
            // question. Without this wait the routine's first check could come too soon, and the
            // case would no longer expect exactly one check.
            ASSERT_TRUE(m_runner.StepUntil(
                [&]
                {
                    m_kit->WaitIdle();
                    return m_root.GetComponentInChildren<GoogleAdMobBase>()->AdService_IsRewardVideoAvailable(
                        "DoubleOfflineEarnings");
                },
                60));
        }
    }

    // Steps in frames of 0.1 s, letting the advert kit answer between them.
    void Run(float i_fSeconds)
    {
        // The kit is drained before the step, so its answers are there for that frame. The sum of
        // 0.1f is not exact and may give one frame more or less than expected, so tests leave room
        // around their limits.
        for (float done = 0.0f; done < i_fSeconds; done += 0.1f)
        {
            m_kit->WaitIdle();
            Step(0.1f);
        }
    }
};

struct ProbeCase
{
    const char* m_sName;
    EAdverts m_eAdverts;
    // Checks made in total, counting the one that succeeds: 1 when the advert is ready, 5 when the
    // routine gives up.
    int m_iChecks;
    // Expected game time between client_device and session_start, at one second for each failed
    // check.
    double m_dProbeSeconds;
    // The event is expected once, and only where a service was initialised and still had no
    // advert. With no advert manager there is nothing to report.
    int m_iNotAvailableEvents;
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const ProbeCase& i_case, std::ostream* o_stream)
{
    *o_stream << i_case.m_sName;
}

class AdvertProbeTest : public StartUpTest, public ::testing::WithParamInterface<ProbeCase>
{
};

TEST_P(AdvertProbeTest, ChecksAtMostFiveTimesAndReportsOnlyAServiceThatIsInitialisedButNeverReady)
{
    const ProbeCase& c = GetParam();
    Build(c.m_eAdverts);
    m_boot->Init(nullptr);
    // The longest case needs the 2 s opening wait and five failed checks of 1 s, about 7 s, so 12
    // s leaves room for the routine to move on.
    Run(12.0f);

    EXPECT_EQ(m_boot->AdChecks(), c.m_iChecks);
    EXPECT_EQ(m_events->Count("ads_not_available"), c.m_iNotAvailableEvents);
    // These two are assertions because TimeOf answers -1 for an absent event, which would make the
    // difference below meaningless.
    ASSERT_EQ(m_events->Count("client_device"), 1);
    ASSERT_EQ(m_events->Count("session_start"), 1) << "the routine went on";
    // Both times are game time taken as the events were built, so the time Build spent loading an
    // advert does not count. Five failed checks give 5.0, and a first check that succeeds gives
    // 0.0.
    EXPECT_NEAR(m_events->TimeOf("session_start") - m_events->TimeOf("client_device"), c.m_dProbeSeconds, 1e-3)
        << "one 1 s game-time wait after each failed check";
    EXPECT_EQ(QuellmoorSceneManager::Get()->GetCurrentInGameLocation(), EInGameLocation::TOSScene);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertProbeTest,
                         ::testing::Values(ProbeCase{"ReadyAtTheFirstCheck", EAdverts::Ready, 1, 0.0, 0},
                                           ProbeCase{"InitialisedButNeverReady", EAdverts::NeverReady, 5, 5.0, 1},
                                           ProbeCase{"NeverInitialised", EAdverts::None, 5, 5.0, 0}),
                         [](const ::testing::TestParamInfo<ProbeCase>& i_info) { return i_info.param.m_sName; });

// With the scale at zero, real-time waits still run out but a wait in game time cannot. The
// routine therefore reaches its first advert check and stays there: one check, and no
// session_start even after 30 s of frames.
TEST_F(StartUpTest, AtTimeScaleZeroTheRealTimeWaitsEndAndTheAdvertWaitDoesNot)
{
    Build(EAdverts::NeverReady);
    engine::Time::SetTimeScale(0.0f);
    m_boot->Init(nullptr);
    Run(30.0f);
    EXPECT_EQ(m_events->Count("client_device"), 1) << "the 2 s and the analytics waits are real time";
    EXPECT_EQ(m_boot->AdChecks(), 1);
    EXPECT_EQ(m_events->Count("session_start"), 0);
}

TEST_F(StartUpTest, AnalyticsThatNeverInitialisesIsGivenUpOnAfterFifteenSecondsWithOneWarning)
{
    Build(EAdverts::None, false);
    m_boot->Init(nullptr);
    // Stops one second short of the limit: the 2 s opening wait and 14 of the 15 s allowed for
    // analytics. No warning may have appeared and the location must still be Invalid.
    Run(2.0f + 14.0f);
    const auto giveUps = [this]
    {
        // Reads the console afresh on every call, so the same lambda serves before and after the
        // limit.
        const std::vector<std::string> warnings = m_console.Lines(engine::ELogType::Warning);
        return std::count_if(warnings.begin(), warnings.end(),
                             [](const std::string& i_line)
                             { return i_line.find("Analytics did not initialise within 15 s") != std::string::npos; });
    };
    EXPECT_EQ(QuellmoorSceneManager::Get()->GetCurrentInGameLocation(), EInGameLocation::Invalid);
    EXPECT_EQ(giveUps(), 0);
    // Brings the total to 24 s. The routine needs about 22: 2 s to open, 15 s waiting for
    // analytics and 5 s of advert checks without a manager.
    Run(8.0f);
    EXPECT_EQ(giveUps(), 1);
    EXPECT_EQ(QuellmoorSceneManager::Get()->GetCurrentInGameLocation(), EInGameLocation::TOSScene);
}

TEST_F(StartUpTest, ASecondInitChangesNothing)
{
    class Listener final : public ISimpleBootSequenceListener
    {
    public:
        void OnSimpleBootSequenceFinished() override { ++m_iTold; }
        int m_iTold = 0;
    };
    Build(EAdverts::None);
    Listener first;
    Listener second;
    m_boot->Init(&first);
    // The second call must neither replace the first listener nor start another routine. A second
    // routine would show as a second client_device event.
    m_boot->Init(&second);
    // About 7 s are needed here, 2 s to open and 5 s of failed checks. Both listeners are locals
    // declared before this call, so they are still alive when the routine tells the first one.
    Run(10.0f);
    EXPECT_EQ(first.m_iTold, 1);
    EXPECT_EQ(second.m_iTold, 0);
    EXPECT_EQ(m_events->Count("client_device"), 1);
}

// The splash scene's version label: empty at start, the build information from the first frame on.
class VersionLabelTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    // The resource folder is global. It is remembered before a test can change it and restored in
    // the destructor, so later tests find the shipped resources.
    std::string m_previous = engine::Resources::Folder();
    ~VersionLabelTest() override { engine::Resources::SetFolder(m_previous); }

    // Returns three readings: before any frame, after the first and after the second. Clearing and
    // filling both happen within the first Step, so the empty label is never among them; index 1
    // already holds the build text.
    std::vector<std::string> LabelTexts()
    {
        engine::GameObject& root = engine::GameObject::Create("GlobalManager");
        root.AddComponent<Quellmoor::Global::GlobalManager>();
        engine::GameObject& splash = engine::GameObject::Create("Splash");
        auto& manager = splash.AddComponent<SplashSceneManager>();
        engine::GameObject& label = engine::GameObject::Create("VersionLabel", &splash);
        auto& text = label.AddComponent<engine::Text>();
        text.SetText("scene text");
        // The scene would normally fill this reference. It has to be set before the first Step,
        // because the start pass already writes to the label.
        manager.m_lblGameVersion = &label.AddComponent<Quellmoor::Toolbox::UI::TextLabelRef>();
        std::vector<std::string> texts{text.text()};
        // Start pass: the root object's Init, then the manager clears the label; Update fills it.
        Step();
        texts.push_back(text.text());
        Step();
        texts.push_back(text.text());
        return texts;
    }
};

TEST_F(VersionLabelTest, ReadsTheShippedResources)
{
    const std::string version = engine::Application::Version();
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"scene text", "V " + version + " (016, 1616)",
                                                      "V " + version + " (016, 1616)"}));
}

TEST_F(VersionLabelTest, ShowsTheDefaultsWithoutTheResources)
{
    // Points the resources at an empty folder. The version still comes from the application, while
    // the build numbers fall back to "000" and to nothing, giving "(000, )".
    engine::Resources::SetFolder(m_folder.Path());
    const std::string version = engine::Application::Version();
    EXPECT_EQ(LabelTexts()[1], "V " + version + " (000, )");
}

TEST_F(VersionLabelTest, ASecondSplashManagerWarnsAndDestroysItself)
{
    auto& first = engine::GameObject::Create("Splash").AddComponent<SplashSceneManager>();
    // An ObjectRef is used because the object is destroyed during the Step. The reference then
    // compares equal to null, where a raw pointer would dangle.
    const engine::ObjectRef<SplashSceneManager> second =
        &engine::GameObject::Create("Splash2").AddComponent<SplashSceneManager>();
    Step();
    EXPECT_EQ(SplashSceneManager::Instance(), &first);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(m_console.Contains("Multiple SplashSceneManager instances?"));
}
} // namespace
