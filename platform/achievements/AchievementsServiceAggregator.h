/*
 * Puts one front on a set of achievements adapters, so the manager need not walk them itself.
 * Hooks come in first through RegisterTheseProviders, and InitTheseAchievementServices then starts
 * the adapters from a hook list; the manager waits for the login between the two. One adapter can
 * be picked as primary, and all calls work on the shared m_services.
 */
#pragma once

#include "platform/achievements/IAchievementsService.h"
#include "platform/services/PlatformServiceAggregator.h"

#include <optional>
#include <string>

namespace Brisko::Services::Platform::NativeAchievements
{
// The achievements adapters the manager's hooks supply; the screen goes to the primary, reports
// and requests to every adapter.
class AchievementsServiceAggregator
{
public:
    AchievementsServiceAggregator();

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.RegisterTheseProviders(i_hooks);
    }
    void InitTheseAchievementServices(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.InitTheseProviders(i_hooks, true);
    }

    bool SetPrimaryService(const ServicesFoundation::ServiceProviderID& i_id) { return m_services.SetPrimary(i_id); }
    bool SetPrimaryService(const ServicesFoundation::ServiceObjectRef& i_service)
    {
        return m_services.SetPrimary(i_service);
    }
    // Callers must be ready for null: the manager tests the result before it shows the screen or
    // pushes updates.
    [[nodiscard]] IAchievementsService* GetPrimaryService() const { return m_services.GetPrimary(); }

    // Asks the adapter registered under the id; nothing without one.
    [[nodiscard]] std::optional<AchievementID>
    AchievementService_GetAchievementTypeForServiceSpecificKey(const ServicesFoundation::ServiceProviderID& i_id,
                                                               const std::string& i_key) const;
    // Const like the other broadcasts: the adapters act on the call, while the set of adapters
    // held here stays as it is.
    void AchievementsService_ReportAchievementProgress(const Achievement& i_achievement) const;
    void AchievementsService_ReportAchievementUnlocked(const Achievement& i_achievement) const;
    void AchievementService_RequestAchievementsListFromOnline() const;
    void AchievementService_RegisterIAchievementsServiceListener(IAchievementsServiceListener* i_listener) const;

    [[nodiscard]] const PlatformServiceAggregator<IAchievementsService>& GetServices() const { return m_services; }

private:
    PlatformServiceAggregator<IAchievementsService> m_services;
};
} // namespace Brisko::Services::Platform::NativeAchievements
