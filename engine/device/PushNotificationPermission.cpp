/*
 * Keeps the permission in one process-wide atomic flag, so threads can read and set it without a
 * separate mutex.
 */
#include "engine/device/PushNotificationPermission.h"

#include <atomic>

namespace engine
{
namespace
{
std::atomic<bool> s_bGranted{false};
} // namespace

bool PushNotificationPermission::IsGranted()
{
    return s_bGranted.load();
}

void PushNotificationPermission::SetGranted(bool i_b)
{
    s_bGranted.store(i_b);
}

void PushNotificationPermission::ResetToDefaults()
{
    s_bGranted.store(false);
}
} // namespace engine
