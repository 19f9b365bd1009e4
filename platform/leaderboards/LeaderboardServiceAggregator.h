/*
 * Wraps the generic adapter aggregator for leaderboards, forwarding each call to a single
 * m_services member and adding no state of its own. The manager registers the providers from its
 * hook list first, then starts them from the same list, and afterwards works through the primary
 * one.
 */
#pragma once

#include "platform/leaderboards/ILeaderboardsService.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::Platform::Leaderboards
{
// The leaderboard adapters the manager's hooks supply; single operations go to the primary.
class LeaderboardServiceAggregator
{
public:
    LeaderboardServiceAggregator();

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.RegisterTheseProviders(i_hooks);
    }
    void InitTheseLeaderboardServices(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.InitTheseProviders(i_hooks, true);
    }

    // Both overloads pass on the result of SetPrimary, so a caller can tell whether the choice was
    // accepted.
    bool SetPrimaryService(const ServicesFoundation::ServiceProviderID& i_id) { return m_services.SetPrimary(i_id); }
    bool SetPrimaryService(const ServicesFoundation::ServiceObjectRef& i_service)
    {
        return m_services.SetPrimary(i_service);
    }
    // Callers treat null as no primary and must check before use.
    [[nodiscard]] ILeaderboardsService* GetPrimaryService() const { return m_services.GetPrimary(); }

    [[nodiscard]] const PlatformServiceAggregator<ILeaderboardsService>& GetServices() const { return m_services; }

private:
    PlatformServiceAggregator<ILeaderboardsService> m_services;
};
} // namespace Brisko::Services::Platform::Leaderboards
