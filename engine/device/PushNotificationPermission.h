#pragma once

namespace engine
{
// Whether the operating system lets the app receive push notifications. The headless app has no
// notification service, so the answer is false until the backend or a test sets it
// (ResetToDefaults restores false).
class PushNotificationPermission
{
public:
    static bool IsGranted();
    static void SetGranted(bool i_b);
    static void ResetToDefaults();
};
} // namespace engine
