/*
 * Checks a reachability value held in static state: its local-network default, a value set by
 * hand, and a callback source that overrides that value. Since the state outlives the test, it
 * resets before and after.
 */
#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

using engine::net::ENetworkReachability;
using engine::net::Reachability;

TEST(Reachability, DefaultsToLocalNetworkAndFollowsSettingOrSource)
{
    Reachability::Reset();
    EXPECT_EQ(Reachability::InternetReachability(), ENetworkReachability::ReachableViaLocalAreaNetwork);

    Reachability::SetInternetReachability(ENetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::InternetReachability(), ENetworkReachability::NotReachable);

    int reads = 0;
    Reachability::SetSource(
        [&reads]
        {
            ++reads;
            return ENetworkReachability::ReachableViaCarrierDataNetwork;
        });
    EXPECT_EQ(Reachability::InternetReachability(), ENetworkReachability::ReachableViaCarrierDataNetwork);
    // One query made exactly one call, so installing the source did not read it.
    EXPECT_EQ(reads, 1);

    // Also drops the source, whose lambda refers to the local counter.
    Reachability::Reset();
    EXPECT_EQ(Reachability::InternetReachability(), ENetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(static_cast<int>(ENetworkReachability::ReachableViaCarrierDataNetwork), 1);
}
