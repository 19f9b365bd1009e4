/*
 * Passes the frame update and the shutdown to the adapters the platform aggregator visits, not
 * just to the primary one.
 */
#include "platform/localnotifications/LocalNotificationServiceAggregator.h"

namespace Brisko::Services::LocalNotifications
{
LocalNotificationServiceAggregator::LocalNotificationServiceAggregator()
    : m_services(ServicesFoundation::BriskoServiceIDConstants::LOCAL_NOTIFICATIONS)
{
}

void LocalNotificationServiceAggregator::LocalNotifService_Update(float i_seconds) const
{
    // The step is captured by value, so the adapters visited in one call receive the same time.
    m_services.ForEachAdapter([i_seconds](ILocalNotificationService& i_adapter)
                              { i_adapter.LocalNotifService_Update(i_seconds); });
}

void LocalNotificationServiceAggregator::LocalNotifService_Shutdown() const
{
    m_services.ForEachAdapter([](ILocalNotificationService& i_adapter) { i_adapter.LocalNotifService_Shutdown(); });
}
} // namespace Brisko::Services::LocalNotifications
