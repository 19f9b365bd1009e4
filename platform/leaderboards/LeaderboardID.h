#pragma once

namespace Brisko::Services::Platform::Leaderboards
{
// The identifier of one leaderboard; a game derives its own ids from it.
class LeaderboardID
{
public:
    virtual ~LeaderboardID() = default;
};
} // namespace Brisko::Services::Platform::Leaderboards
