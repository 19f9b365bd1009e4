/*
 * Sets the contract between a leaderboard provider's adapter and the generic
 * PlatformServiceAggregator. The abstract class gives an adapter an identity, a start-up call with
 * settings, a readiness query and one user-facing action. The trait specialisation below it maps
 * the first three onto the fixed names Id, Init and IsInitialised, so the aggregator template
 * needs no leaderboard-specific names.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::Platform::Leaderboards
{
// A leaderboard provider's adapter.
class ILeaderboardsService
{
public:
    virtual ~ILeaderboardsService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetLeaderboardServiceID() = 0;
    // The hook's settings for the service; the adapter checks their type itself.
    virtual void LeaderboardService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool LeaderboardService_IsInitialised() = 0;
    // Shows the provider's own leaderboards screen.
    virtual void LeaderboardService_ShowLeaderboardsUI() = 0;
};
} // namespace Brisko::Services::Platform::Leaderboards

namespace Brisko::Services::Platform
{
// This must be visible wherever PlatformServiceAggregator<ILeaderboardsService> is instantiated,
// so it sits beside the interface. The functions are static and stateless and take a non-const
// adapter, because the interface methods are not const.
template <>
struct PlatformAdapterTraits<Leaderboards::ILeaderboardsService>
{
    static ServicesFoundation::ServiceProviderID Id(Leaderboards::ILeaderboardsService& i_adapter)
    {
        return i_adapter.GetLeaderboardServiceID();
    }
    static void Init(Leaderboards::ILeaderboardsService& i_adapter,
                     const ServicesFoundation::ServiceObjectRef& i_settings)
    {
        i_adapter.LeaderboardService_Init(i_settings);
    }
    static bool IsInitialised(Leaderboards::ILeaderboardsService& i_adapter)
    {
        return i_adapter.LeaderboardService_IsInitialised();
    }
};
} // namespace Brisko::Services::Platform
