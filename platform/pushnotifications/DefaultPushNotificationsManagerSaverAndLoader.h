/*
 * Supplies a fixed object id and relative file path to the shared platform saver and loader, which
 * provides the behaviour.
 */
#pragma once

#include "platform/services/PlatformDefaultSaverAndLoader.h"

namespace Brisko::Services::Platform::PushNotifications
{
// Keeps the request method in "<persistent>/PushNotifications/PermissionRequestData.ser".
class DefaultPushNotificationsManagerSaverAndLoader : public PlatformDefaultSaverAndLoader
{
public:
    // Changing this id or the path below can leave previously saved data unfound.
    static constexpr const char* kObjectID = "PushNotifPermissionRequestMethod";

    DefaultPushNotificationsManagerSaverAndLoader()
        : PlatformDefaultSaverAndLoader(kObjectID, "PushNotifications/PermissionRequestData.ser")
    {
    }
};
} // namespace Brisko::Services::Platform::PushNotifications
