#pragma once

namespace Brisko::Services::Platform::PushNotifications
{
// Told the outcome of the in-game permission popup: exactly one of the three is true.
class IInGamePushNotifPermissionPopupListener
{
public:
    virtual ~IInGamePushNotifPermissionPopupListener() = default;
    virtual void GameSpecificAllowPushNotifPopup_ReturnedWithOutcome(bool i_bAllow, bool i_bLater, bool i_bCancel) = 0;
};
} // namespace Brisko::Services::Platform::PushNotifications
