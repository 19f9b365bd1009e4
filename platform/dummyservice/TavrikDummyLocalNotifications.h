/*
 * Declares a stateless notification provider that can stand wherever a real one is expected. Its
 * queries give fixed answers, and its other operations only log, except the update, which is
 * silent.
 */
#pragma once

#include "core/services/ServiceMetaData.h"
#include "platform/localnotifications/ILocalNotificationService.h"

#include <memory>
#include <string>
#include <string_view>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// Local notifications when no provider is wanted: each operation warns that they are not
// supported and nothing is scheduled.
class TavrikDummyLocalNotifications final : public Services::LocalNotifications::ILocalNotificationService
{
public:
    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetLocalNotifServiceID() override;
    void LocalNotifService_Init(const Services::ServicesFoundation::ServiceObjectRef&) override;
    // True before init and after shutdown too, as there is no state that could be unready.
    [[nodiscard]] bool LocalNotifService_IsInitialised() override { return true; }
    // Silent, unlike the other operations, so regular updates do not fill the log.
    void LocalNotifService_Update(float) override {}
    void LocalNotifService_Shutdown() override;
    void SendLocalNotification(const Services::LocalNotifications::LocalNotification&) override;
    void SendRepeatingLocalNotification(const Services::LocalNotifications::RepeatingLocalNotification&) override;
    void CancelLocalNotification(int32_t) override;
    void CancelAllLocalNotifications() override;
    [[nodiscard]] std::optional<std::vector<std::string>> GetIDsForClickedLocalNotifications() override
    {
        // An empty optional, not an empty list, so callers must test it before reading. This query
        // logs no warning.
        return std::nullopt;
    }
    [[nodiscard]] bool DoesUserAllowLocalNotifications() override;
    void RegisterUserForLocalNotifications() override;

    [[nodiscard]] std::string GetLocalNotifServiceName() const { return "TavrikDummyService"; }
    // Const, so it can be called through a const reference, which GetLocalNotifServiceID cannot.
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetLocalNotifServiceMetaData() const;

private:
    void PrintOutNotSupportedWarning(std::string_view i_operation) const;
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
