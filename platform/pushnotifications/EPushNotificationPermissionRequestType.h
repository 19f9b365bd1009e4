#pragma once

#include <cstdint>

namespace Brisko::Services::Platform::PushNotifications
{
// When the app may ask the player for push-notification permission; chosen on the scene. The
// enumerator names are the stored mode names, double underscores included.
enum class EPushNotificationPermissionRequestType : std::int32_t
{
    IMMEDIATE = 0,
    ON_SESSION_START = 1,
    DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT = 2, // NOLINT(bugprone-reserved-identifier)
    PROGRAMMER_TRIGGERED = 3,
};
} // namespace Brisko::Services::Platform::PushNotifications
