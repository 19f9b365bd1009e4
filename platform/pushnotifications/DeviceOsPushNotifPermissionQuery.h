#pragma once

#include "engine/device/PushNotificationPermission.h"

namespace Brisko::Services::Platform::PushNotifications
{
// The operating system's answer whether the app may receive push notifications.
class DeviceOsPushNotifPermissionQuery
{
public:
    static bool IsApplicationRegisteredForPushNotifications()
    {
        return engine::PushNotificationPermission::IsGranted();
    }
};
} // namespace Brisko::Services::Platform::PushNotifications
