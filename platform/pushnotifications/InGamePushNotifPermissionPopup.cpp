/*
 * Turns a press on one of three buttons into one outcome call to the registered listeners, then
 * empties the listener list and hides the panel. Awake ties the buttons to their handlers. Showing
 * the panel registers nobody, and closing it forgets everybody, so a listener has to register
 * again before each showing.
 */
#include "platform/pushnotifications/InGamePushNotifPermissionPopup.h"

#include "engine/object/GameObject.h"

namespace Brisko::Services::Platform::PushNotifications
{
void InGamePushNotifPermissionPopup::Awake()
{
    // A button left unset on the scene is skipped, so the panel also works with fewer than three.
    if (AllowButton)
    {
        m_allowClick = AllowButton->onClick().Subscribe([this] { ButtonWasPressed_Allow(); });
    }
    if (LaterButton)
    {
        m_laterClick = LaterButton->onClick().Subscribe([this] { ButtonWasPressed_Later(); });
    }
    if (CancelButton)
    {
        m_cancelClick = CancelButton->onClick().Subscribe([this] { ButtonWasPressed_Cancel(); });
    }
}

void InGamePushNotifPermissionPopup::ShowPopup()
{
    gameObject().SetActive(true);
}

void InGamePushNotifPermissionPopup::ClosePopup()
{
    // This runs on a direct close too, so listeners dropped that way hear no outcome.
    UnregisterAll();
    gameObject().SetActive(false);
}

void InGamePushNotifPermissionPopup::Register_PushNotifPermissionInGamePopupListener(
    const std::string& i_listenerID, IInGamePushNotifPermissionPopupListener* i_listener)
{
    if (i_listenerID.empty() || i_listener == nullptr)
    {
        return;
    }
    m_registeredListeners.Set(i_listenerID, i_listener);
}

void InGamePushNotifPermissionPopup::Unregister_PushNotifPermissionInGamePopupListener(const std::string& i_listenerID)
{
    m_registeredListeners.Remove(i_listenerID);
}

void InGamePushNotifPermissionPopup::NotifyAll(bool i_bAllow, bool i_bLater, bool i_bCancel)
{
    // A listener may register, unregister or destroy any listener while told.
    m_registeredListeners.ForEach(
        [&](const std::string&, IInGamePushNotifPermissionPopupListener* i_listener)
        { i_listener->GameSpecificAllowPushNotifPopup_ReturnedWithOutcome(i_bAllow, i_bLater, i_bCancel); });
}

void InGamePushNotifPermissionPopup::ButtonWasPressed_Allow()
{
    // Telling comes before closing, because ClosePopup clears the list and the other order would
    // reach nobody.
    NotifyAll(true, false, false);
    ClosePopup();
}

void InGamePushNotifPermissionPopup::ButtonWasPressed_Later()
{
    NotifyAll(false, true, false);
    ClosePopup();
}

void InGamePushNotifPermissionPopup::ButtonWasPressed_Cancel()
{
    NotifyAll(false, false, true);
    ClosePopup();
}
} // namespace Brisko::Services::Platform::PushNotifications
