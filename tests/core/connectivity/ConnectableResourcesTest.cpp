/*
 * Drives the internet and time server resources by hand, calling Process with fixed amounts of
 * seconds and recording what reaches their listener. Two channels are kept apart: a change of
 * state is reported once it has held for 1.5 s, while a refresh has its own answer. The internet
 * resource answers a refresh inside the call, whereas the time server resource needs further steps
 * and gives up after ten counted seconds. Reachability is static and is reset around each test by
 * the base fixture.
 */
#include "ConnectivityTestSupport.h"
#include "core/connectivity/ConnectivityUtils.h"
#include "core/connectivity/InternetConnResource.h"
#include "core/connectivity/NTPTimeProviderResource.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using Brisko::Services::Connectivity::EConnState;
using Brisko::Services::Connectivity::InternetConnResource;
using Brisko::Services::Connectivity::NTPTimeProviderResource;
using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using Brisko::Toolbox::TimeUtils::NTPTime;
using connectivity_test::RecordingResourceListener;
using engine::net::ENetworkReachability;
using engine::net::Reachability;

constexpr auto kOff = ENetworkReachability::NotReachable;
constexpr auto kLan = ENetworkReachability::ReachableViaLocalAreaNetwork;
constexpr auto kCarrier = ENetworkReachability::ReachableViaCarrierDataNetwork;
constexpr float kStep = 0.25f;

class ConnectableResourcesTest : public connectivity_test::ConnectivityFixture
{
protected:
    RecordingResourceListener m_listener;
};

// One scripted run: entry i of the reachability list is set just before step i.
struct DebounceCase
{
    const char* m_name;
    std::vector<ENetworkReachability> m_reachabilityPerStep;
    // (step index, reported state) in order.
    std::vector<std::pair<int, EConnState>> m_expected;
};

TEST_F(ConnectableResourcesTest, InternetResourceReportsTheStateOneAndAHalfSecondsAfterTheLastChange)
{
    // Eight steps are enough for the Connected report at step 5, and they put the first entry of a
    // tail at step 8.
    const std::vector<ENetworkReachability> online(8, kLan);
    auto script = [&](std::vector<ENetworkReachability> i_tail)
    {
        std::vector<ENetworkReachability> steps = online;
        steps.insert(steps.end(), i_tail.begin(), i_tail.end());
        return steps;
    };
    // The first step sees a change from the initial not reachable: Connected after 6 steps of 0.25 s.
    const std::vector<DebounceCase> cases = {
        {"first step", online, {{5, EConnState::Connected}}},
        {"drop for 1 s and back",
         script({kOff, kOff, kOff, kOff, kLan, kLan, kLan, kLan, kLan, kLan, kLan}),
         {{5, EConnState::Connected}, {17, EConnState::Connected}}},
        {"drop and stay down",
         script({kOff, kOff, kOff, kOff, kOff, kOff, kOff}),
         {{5, EConnState::Connected}, {13, EConnState::NotConnected}}},
        {"carrier for LAN is a change",
         script({kCarrier, kCarrier, kCarrier, kCarrier, kCarrier, kCarrier}),
         {{5, EConnState::Connected}, {13, EConnState::Connected}}},
    };
    // The step that sees a change already counts its 0.25 s, so a report comes five steps later. A
    // drop at step 8 would be due at 13, but the return at step 12 restarts the wait and gives 12
    // + 5 = 17. Connected is then reported again, although it was also the last state reported.
    for (const DebounceCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_name);
        RecordingResourceListener listener;
        // The live reachability left by the previous case is still set here, yet the first report
        // is expected at step 5 again. The resource therefore must not take its starting value
        // from it.
        InternetConnResource resource(&listener);
        std::vector<std::pair<int, EConnState>> reported;
        for (int step = 0; step < static_cast<int>(testCase.m_reachabilityPerStep.size()); ++step)
        {
            Reachability::SetInternetReachability(testCase.m_reachabilityPerStep[static_cast<std::size_t>(step)]);
            // Remembering the size ties whatever this Process call adds to the current step.
            const std::size_t before = listener.m_states.size();
            resource.Process(kStep);
            for (std::size_t i = before; i < listener.m_states.size(); ++i)
            {
                reported.emplace_back(step, listener.m_states[i]);
            }
        }
        EXPECT_EQ(reported, testCase.m_expected);
        EXPECT_TRUE(listener.m_refreshes.empty());
    }
}

TEST_F(ConnectableResourcesTest, InternetResourceReadsTheLiveReachabilityAndAnswersARefreshAtOnce)
{
    engine::GameObject::Create("Poller").AddComponent<ConnectivityUtils>();
    InternetConnResource resource(&m_listener);
    ASSERT_EQ(ConnectivityUtils::NetworkReachability(), kLan);

    // No frame runs after this, so the poller keeps its old value while the resource already sees
    // the new one.
    Reachability::SetInternetReachability(kOff);
    EXPECT_EQ(ConnectivityUtils::NetworkReachability(), kLan) << "the poller's cache is not refreshed yet";
    EXPECT_FALSE(resource.IsConnected());
    // The direct query answers Unknown when nothing is reachable, whereas the delayed report in
    // the test above says NotConnected.
    EXPECT_EQ(resource.GetConnState(), EConnState::Unknown);
    resource.RefreshConnection();

    Reachability::SetInternetReachability(kCarrier);
    EXPECT_EQ(resource.GetConnState(), EConnState::Connected);
    resource.RefreshConnection();

    const std::vector<std::pair<std::string, bool>> expected = {{"InternetConnection", false},
                                                                {"InternetConnection", true}};
    EXPECT_EQ(m_listener.m_refreshes, expected);
}

TEST_F(ConnectableResourcesTest, TimeServerRefreshGivesUpAfterTenSecondsWhileNetworkTimeStaysInvalid)
{
    NTPTimeProviderResource resource(&m_listener);
    EXPECT_EQ(resource.GetState(), NTPTimeProviderResource::EState::Idle);
    EXPECT_FALSE(resource.IsConnected());

    resource.RefreshConnection();
    EXPECT_EQ(resource.GetState(), NTPTimeProviderResource::EState::RefreshingConnection);
    resource.Process(1.0f); // entry: asks for a re-sync, counts nothing
    // Seconds 1 to 9 are counted here; with the entry step that makes ten Process calls, and the
    // eleventh reaches the limit.
    for (int second = 1; second < 10; ++second)
    {
        resource.Process(1.0f);
        // If a repeated request restarted the count, the answer would not arrive on the step after
        // this loop.
        resource.RefreshConnection(); // ignored while refreshing
    }
    EXPECT_TRUE(m_listener.m_refreshes.empty()) << "9 s counted";
    resource.Process(1.0f);

    const std::vector<std::pair<std::string, bool>> expected = {{"NTPTimeProvider", false}};
    EXPECT_EQ(m_listener.m_refreshes, expected);
    EXPECT_EQ(resource.GetState(), NTPTimeProviderResource::EState::Idle);
    // A refresh that times out is not reported as a change of state.
    EXPECT_TRUE(m_listener.m_states.empty());
}

TEST_F(ConnectableResourcesTest, TimeServerRefreshWhileNetworkTimeIsValidReturnsConnectedOnTheNextStepAndForcesAResync)
{
    time_test::ScriptedFetcher& fetcher = MakeValidNetworkTime();
    ASSERT_EQ(fetcher.m_refreshes, 1);
    NTPTimeProviderResource resource(&m_listener);
    EXPECT_EQ(resource.GetConnState(), EConnState::Connected);

    resource.RefreshConnection();
    // The first step only enters the refreshing state; the second finds valid time and answers.
    resource.Process(kStep);
    EXPECT_TRUE(m_listener.m_refreshes.empty());
    resource.Process(kStep);
    const std::vector<std::pair<std::string, bool>> expected = {{"NTPTimeProvider", true}};
    EXPECT_EQ(m_listener.m_refreshes, expected);

    // 25 frames of 0.1 s make 2.5 s, enough to pass the 2 s delay.
    StepFrames(25, 0.1f);
    EXPECT_EQ(fetcher.m_refreshes, 2) << "network time re-syncs 2 s after the request";
}

TEST_F(ConnectableResourcesTest, TimeServerReportsValidityChangesDebouncedWhileIdle)
{
    NTPTimeProviderResource resource(&m_listener);
    resource.Process(kStep);
    EXPECT_TRUE(m_listener.m_states.empty()) << "invalid from the start is no change";

    MakeValidNetworkTime();
    // Five steps are 1.25 s, still short of the 1.5 s wait; the sixth completes it.
    for (int step = 0; step < 5; ++step)
    {
        resource.Process(kStep);
    }
    EXPECT_TRUE(m_listener.m_states.empty());
    resource.Process(kStep);
    ASSERT_EQ(m_listener.m_states, std::vector<EConnState>{EConnState::Connected});

    Reachability::SetInternetReachability(kOff);
    // One frame is enough for network time to turn invalid once the network is gone.
    Step();
    ASSERT_FALSE(NTPTime::IsValid());
    for (int step = 0; step < 6; ++step)
    {
        resource.Process(kStep);
    }
    // The extra parentheses are needed because the preprocessor would split the macro arguments at
    // the comma inside the braces.
    EXPECT_EQ(m_listener.m_states, (std::vector<EConnState>{EConnState::Connected, EConnState::NotConnected}));
}
} // namespace
