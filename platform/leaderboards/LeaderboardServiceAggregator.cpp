/*
 * Builds the aggregator around the leaderboard service ID, the same ID the manager uses when it
 * preprocesses its hooks.
 */
#include "platform/leaderboards/LeaderboardServiceAggregator.h"

namespace Brisko::Services::Platform::Leaderboards
{
LeaderboardServiceAggregator::LeaderboardServiceAggregator()
    : m_services(ServicesFoundation::BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_LEADERBOARDS)
{
}
} // namespace Brisko::Services::Platform::Leaderboards
