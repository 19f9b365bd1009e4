/*
 * Tests the leaderboards manager on top of a social platform whose login the test reports by hand.
 * SetUp wires together the social manager with a recording platform, the leaderboards manager
 * under test and a recording provider behind a hook. The manager waits for the login, then
 * initialises its provider, becomes Ready and pushes its leaderboards, and after that pushes again
 * at intervals unless told not to.
 */
#include "platform/leaderboards/NativeLeaderboardsManager.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "tests/platform/social/SocialTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace socialtest;
namespace Boards = Brisko::Services::Platform::Leaderboards;
using Boards::NativeLeaderboardsManager;

struct NamedLeaderboard : Boards::LeaderboardID
{
    explicit NamedLeaderboard(std::string i_name) : m_name(std::move(i_name)) {}
    std::string m_name;
};

// A game's leaderboards: two of them, each push recorded by name.
class GameLeaderboards : public NativeLeaderboardsManager
{
public:
    std::vector<std::string> m_pushes;

    // Overriding one overload hides the base class's others of the same name; the using
    // declaration below brings back the one without arguments, which a test calls. The cast to a
    // reference throws std::bad_cast for another kind of id.
    void PushUpdateToOnlineLeaderboards(const Boards::LeaderboardID& i_leaderboard) override
    {
        m_pushes.push_back(dynamic_cast<const NamedLeaderboard&>(i_leaderboard).m_name);
    }
    std::vector<LeaderboardPtr> GetAllSupportedLeaderboardTypes() override
    {
        return {std::make_shared<NamedLeaderboard>("Score"), std::make_shared<NamedLeaderboard>("Stars")};
    }
    bool DoesCodeSupportLeaderboard(const Boards::LeaderboardID&) override { return true; }
    using NativeLeaderboardsManager::PushUpdateToOnlineLeaderboards;
};

// Provider that notes whether it was initialised and how often its screen was requested.
class RecordingLeaderboards : public Boards::ILeaderboardsService, public Foundation::ServiceObject
{
public:
    Foundation::ServiceProviderID GetLeaderboardServiceID() override { return Foundation::ServiceProviderID("Boards"); }
    void LeaderboardService_Init(const Foundation::ServiceObjectRef&) override { m_bInitialised = true; }
    bool LeaderboardService_IsInitialised() override { return m_bInitialised; }
    void LeaderboardService_ShowLeaderboardsUI() override { ++m_screensShown; }

    bool m_bInitialised = false;
    int m_screensShown = 0;
};

// One push covers both supported leaderboards in the order GetAllSupportedLeaderboardTypes lists
// them, so two pushes make four entries.
const std::vector<std::string> kOnePush{"Score", "Stars"};
const std::vector<std::string> kTwoPushes{"Score", "Stars", "Score", "Stars"};

class NativeLeaderboardsManagerTest : public test::EngineFixture
{
protected:
    test::ConsoleCapture m_console{true};
    std::shared_ptr<RecordingPlatform> m_platform = std::make_shared<RecordingPlatform>("Engine.Social");
    std::shared_ptr<RecordingLeaderboards> m_provider = std::make_shared<RecordingLeaderboards>();
    GameLeaderboards* m_boards = nullptr;

    void SetUp() override
    {
        auto& social =
            engine::GameObject::Create("Social")
                .AddComponent<Brisko::Services::Platform::SocialGamingPlatform::NativeSocialGamingPlatformManager>();
        // This list and the references below are set before the first frame is stepped, so the
        // managers have them when they start processing.
        social.NativeSocialGamingPlatformProviders = {SocialHook("Engine", m_platform)};
        m_boards = &engine::GameObject::Create("Leaderboards").AddComponent<GameLeaderboards>();
        m_boards->NativeSocialGamingPlatformMang = &social;
        m_boards->NativeLeaderboardsServiceProviders = {std::make_shared<sharingtest::CodeHook>(
            "BoardsHook", m_provider, false,
            Foundation::BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_LEADERBOARDS)};
    }

    // Logs in and steps until the manager is ready; its first push happens then.
    void LogInAndBecomeReady()
    {
        m_platform->ReportLogin(true);
        // Getting ready may take several frames, so up to ten are allowed. The loop stops in the
        // frame that reaches Ready, and the timing tests count from there.
        for (int frame = 0; frame < 10 && m_boards->GetState() != NativeLeaderboardsManager::EState::Ready; ++frame)
        {
            Step();
        }
        ASSERT_EQ(m_boards->GetState(), NativeLeaderboardsManager::EState::Ready);
    }
};

TEST_F(NativeLeaderboardsManagerTest, WaitsForTheSocialLoginBeforeStartingItsProviders)
{
    // No login is reported, so five frames leave the manager waiting. It has no aggregator yet,
    // and both selecting a provider and showing the screen return without effect.
    StepFrames(5);

    EXPECT_EQ(NativeLeaderboardsManager::Get(), m_boards);
    EXPECT_EQ(m_boards->GetInitSequenceStage(),
              NativeLeaderboardsManager::EInitSequenceStage::WaitingForParentSocialGamingPlatformToInit);
    EXPECT_EQ(m_boards->GetLeaderboardServiceAggregator(), nullptr);
    EXPECT_FALSE(m_boards->SelectPrimaryProvider(Foundation::ServiceProviderID("Boards")));
    m_boards->ShowLeaderboardsUI();
    EXPECT_EQ(m_provider->m_screensShown, 0);
    EXPECT_TRUE(m_boards->m_pushes.empty());
    EXPECT_FALSE(m_provider->m_bInitialised);
}

TEST_F(NativeLeaderboardsManagerTest, LeaderboardsPushOnReadyAndThenEvery60sOfUnscaledTime)
{
    StepFrames(3);
    LogInAndBecomeReady();

    EXPECT_EQ(m_boards->m_pushes, kOnePush);
    EXPECT_TRUE(m_console.Contains("Initialised AbsLeaderboardsManager."));
    EXPECT_TRUE(m_provider->m_bInitialised);
    EXPECT_EQ(m_boards->GetInitSequenceStage(), NativeLeaderboardsManager::EInitSequenceStage::AllDone);

    // With scaled time stopped, a second push shows that the interval runs on unscaled time. After
    // 59 frames of 1 s there is still one push; the 60th adds the next.
    engine::Time::SetTimeScale(0.0f);
    StepFrames(59, 1.0f);
    EXPECT_EQ(m_boards->m_pushes, kOnePush) << "59 s";
    Step(1.0f);
    EXPECT_EQ(m_boards->m_pushes, kTwoPushes) << "60 s";
    engine::Time::SetTimeScale(1.0f);

    m_boards->ShowLeaderboardsUI();
    EXPECT_EQ(m_provider->m_screensShown, 1);
    EXPECT_TRUE(m_boards->SelectPrimaryProvider(Foundation::ServiceProviderID("Boards")));
}

TEST_F(NativeLeaderboardsManagerTest, WithoutAutoUploadOnlyTheFirstPushHappens)
{
    // Turned off before the manager gets ready: this stops the periodic pushes, not the one made
    // on becoming Ready.
    m_boards->AutoUploadToLeaderboardPeriodically = false;
    LogInAndBecomeReady();
    // 61 s go past the 60 s interval, and the list still holds a single push.
    StepFrames(61, 1.0f);
    EXPECT_EQ(m_boards->m_pushes, kOnePush);

    m_boards->PushUpdateToOnlineLeaderboards();
    // A push by hand still works with the periodic upload off.
    EXPECT_EQ(m_boards->m_pushes, kTwoPushes);
}
} // namespace
