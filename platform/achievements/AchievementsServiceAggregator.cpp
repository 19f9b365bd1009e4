/*
 * Forwards achievements calls to the adapters held in m_services. Reports, the list request and
 * the listener registration are passed to every adapter, while the key lookup goes to the single
 * adapter registered under the given id. A broadcast hands no result back to the caller.
 */
#include "platform/achievements/AchievementsServiceAggregator.h"

namespace Brisko::Services::Platform::NativeAchievements
{
AchievementsServiceAggregator::AchievementsServiceAggregator()
    : m_services(ServicesFoundation::BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_ACHIEVEMENTS)
{
}

std::optional<AchievementID> AchievementsServiceAggregator::AchievementService_GetAchievementTypeForServiceSpecificKey(
    const ServicesFoundation::ServiceProviderID& i_id, const std::string& i_key) const
{
    // An id without an adapter gives an empty result, the same answer an adapter gives for a key
    // it has no kind for, so the caller cannot tell the two cases apart.
    IAchievementsService* service = m_services.GetRegistry().GetService(i_id);
    return service != nullptr ? service->AchievementService_GetAchievementTypeForServiceSpecificKey(i_key)
                              : std::nullopt;
}

void AchievementsServiceAggregator::AchievementsService_ReportAchievementProgress(
    const Achievement& i_achievement) const
{
    m_services.ForEachAdapter([&i_achievement](IAchievementsService& i_service)
                              { i_service.AchievementService_ReportAchievementProgress(i_achievement); });
}

void AchievementsServiceAggregator::AchievementsService_ReportAchievementUnlocked(
    const Achievement& i_achievement) const
{
    m_services.ForEachAdapter([&i_achievement](IAchievementsService& i_service)
                              { i_service.AchievementService_ReportAchievementUnlocked(i_achievement); });
}

void AchievementsServiceAggregator::AchievementService_RequestAchievementsListFromOnline() const
{
    m_services.ForEachAdapter([](IAchievementsService& i_service)
                              { i_service.AchievementService_RequestAchievementsListFromOnline(); });
}

void AchievementsServiceAggregator::AchievementService_RegisterIAchievementsServiceListener(
    IAchievementsServiceListener* i_listener) const
{
    // One listener serves all adapters, so an answer has to name its service; the manager reads
    // that through GetServiceUsed().
    m_services.ForEachAdapter([i_listener](IAchievementsService& i_service)
                              { i_service.AchievementsService_RegisterListener(i_listener); });
}
} // namespace Brisko::Services::Platform::NativeAchievements
