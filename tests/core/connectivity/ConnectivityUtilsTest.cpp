/*
 * Checks how the static ConnectivityUtils accessors move between a cached reachability value and
 * the live one. The fixture installs a source that returns m_live and counts its reads, so a test
 * can change the network, step frames and see whether an answer came from the cache. With a poller
 * component alive, answers come from a cache refreshed at most once a frame; with none, they
 * follow the live value. Cache and source outlive a single test, so both are reset before and
 * after each one.
 */
#include "core/connectivity/ConnectivityUtils.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using engine::net::ENetworkReachability;
using engine::net::Reachability;

namespace
{
class ConnectivityUtilsTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        ConnectivityUtils::ResetCache();
        Reachability::Reset();
        Reachability::SetSource(
            [this]
            {
                ++m_reads;
                return m_live;
            });
    }
    void TearDown() override
    {
        // The source lambda captures this, so it has to be removed before the fixture goes away.
        Reachability::Reset();
        ConnectivityUtils::ResetCache();
    }

    ConnectivityUtils& MakePoller()
    {
        return engine::GameObject::Create("Connectivity").AddComponent<ConnectivityUtils>();
    }

    ENetworkReachability m_live = ENetworkReachability::ReachableViaLocalAreaNetwork;
    // Counts reads of the live source; an unchanged count proves that an answer came from the
    // cache.
    int m_reads = 0;
};
} // namespace

TEST_F(ConnectivityUtilsTest, WithoutAPollerAnswersTheLiveValueAndNeverAChange)
{
    m_live = ENetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_EQ(ConnectivityUtils::NetworkReachability(), ENetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(ConnectivityUtils::NetworkReachabilityRealtime(), ENetworkReachability::ReachableViaCarrierDataNetwork);
    m_live = ENetworkReachability::NotReachable;
    Step();
    EXPECT_FALSE(ConnectivityUtils::NetworkReachabilityHasChanged(true));
    EXPECT_EQ(ConnectivityUtils::NetworkReachability(), ENetworkReachability::NotReachable);
}

TEST_F(ConnectivityUtilsTest, RefreshesAtMostOncePerFrameAndReportsAChangeForOneRefresh)
{
    MakePoller(); // refreshes on creation: the cache started at not reachable
    EXPECT_EQ(m_reads, 1);
    EXPECT_TRUE(ConnectivityUtils::NetworkReachabilityHasChanged(true));
    EXPECT_TRUE(ConnectivityUtils::NetworkReachabilityHasChanged(true));
    EXPECT_EQ(m_reads, 1);

    Step();
    // This call settles the frame's refresh, whether it or the poller's routine does the read, so
    // the count taken next is a stable baseline.
    ConnectivityUtils::NetworkReachabilityHasChanged(true);
    const int readsAfterFrame = m_reads;
    EXPECT_FALSE(ConnectivityUtils::NetworkReachabilityHasChanged(true));
    EXPECT_EQ(m_reads, readsAfterFrame);

    m_live = ENetworkReachability::ReachableViaCarrierDataNetwork;
    // The cache was already refreshed in this frame, so the new live value stays hidden until the
    // next step.
    EXPECT_EQ(ConnectivityUtils::NetworkReachability(), ENetworkReachability::ReachableViaLocalAreaNetwork);
    Step();
    EXPECT_TRUE(ConnectivityUtils::NetworkReachabilityHasChanged(true));
    EXPECT_EQ(ConnectivityUtils::NetworkReachabilityRealtime(), ENetworkReachability::ReachableViaCarrierDataNetwork);
    // The next refresh finds the same carrier value again, which clears the change flag.
    Step();
    EXPECT_FALSE(ConnectivityUtils::NetworkReachabilityHasChanged(true));
}

TEST_F(ConnectivityUtilsTest, RoutineKeepsTheCacheFreshOnGameTime)
{
    ConnectivityUtils& poller = MakePoller();
    // Moves 0.2 s into the routine's interval. The six later frames add 0.6 s, enough to cover one
    // full 0.5 s wait from any starting point.
    StepFrames(2, 0.1f);
    m_live = ENetworkReachability::NotReachable;

    // Nobody asks; within 0.5 s of game time the routine refreshes.
    StepFrames(6, 0.1f);
    EXPECT_EQ(ConnectivityUtils::NetworkReachability(), ENetworkReachability::NotReachable);

    // The poller gone, the accessors fall back to the live value.
    engine::Destroy(poller.gameObject());
    Step();
    m_live = ENetworkReachability::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(ConnectivityUtils::NetworkReachability(), ENetworkReachability::ReachableViaLocalAreaNetwork);
}
