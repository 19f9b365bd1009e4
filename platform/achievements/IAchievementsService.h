#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "platform/achievements/Achievement.h"
#include "platform/achievements/OnlineAchievementsData.h"
#include "platform/services/PlatformServiceAggregator.h"

#include <optional>
#include <string>

namespace Brisko::Services::Platform::NativeAchievements
{
// Where a provider hands over the player's progress as it sees it.
class IAchievementsServiceListener
{
public:
    virtual ~IAchievementsServiceListener() = default;
    virtual void ReceivedAchievementsListFromOnline(const OnlineAchievementsData* i_data) = 0;
};

// An achievements provider's adapter.
class IAchievementsService
{
public:
    virtual ~IAchievementsService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetAchievementServiceID() = 0;
    // The hook's settings for the service; the adapter checks their type itself.
    virtual void AchievementService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool AchievementService_IsInitialised() = 0;
    // The answer comes later through the registered listener.
    virtual void AchievementService_RequestAchievementsListFromOnline() = 0;
    virtual void AchievementService_ReportAchievementProgress(const Achievement& i_achievement) = 0;
    virtual void AchievementService_ReportAchievementUnlocked(const Achievement& i_achievement) = 0;
    // The game's kind for the provider's own key; nothing when it has none.
    [[nodiscard]] virtual std::optional<AchievementID>
    AchievementService_GetAchievementTypeForServiceSpecificKey(const std::string& i_key) = 0;
    virtual void AchievementsService_ShowAchievementsUI() = 0;
    virtual void AchievementsService_RegisterListener(IAchievementsServiceListener* i_listener) = 0;
};
} // namespace Brisko::Services::Platform::NativeAchievements

namespace Brisko::Services::Platform
{
template <>
struct PlatformAdapterTraits<NativeAchievements::IAchievementsService>
{
    static ServicesFoundation::ServiceProviderID Id(NativeAchievements::IAchievementsService& i_adapter)
    {
        return i_adapter.GetAchievementServiceID();
    }
    static void Init(NativeAchievements::IAchievementsService& i_adapter,
                     const ServicesFoundation::ServiceObjectRef& i_settings)
    {
        i_adapter.AchievementService_Init(i_settings);
    }
    static bool IsInitialised(NativeAchievements::IAchievementsService& i_adapter)
    {
        return i_adapter.AchievementService_IsInitialised();
    }
};
} // namespace Brisko::Services::Platform
