#include "platform/pushnotifications/InGamePushNotifPermissionPopup.h"

#include "engine/object/GameObject.h"

#include <algorithm>

namespace Brisko::Services::Platform::PushNotifications
{
void InGamePushNotifPermissionPopup::Awake()
{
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
    const auto found = std::find_if(m_registeredListeners.begin(), m_registeredListeners.end(),
                                    [&](const auto& i_entry) { return i_entry.first == i_listenerID; });
    if (found != m_registeredListeners.end())
    {
        found->second = i_listener;
        return;
    }
    m_registeredListeners.emplace_back(i_listenerID, i_listener);
}

void InGamePushNotifPermissionPopup::Unregister_PushNotifPermissionInGamePopupListener(const std::string& i_listenerID)
{
    std::erase_if(m_registeredListeners, [&](const auto& i_entry) { return i_entry.first == i_listenerID; });
}

void InGamePushNotifPermissionPopup::NotifyAll(bool i_bAllow, bool i_bLater, bool i_bCancel)
{
    // Copy: a listener may register or unregister while told.
    const auto listeners = m_registeredListeners;
    for (const auto& [id, listener] : listeners)
    {
        listener->GameSpecificAllowPushNotifPopup_ReturnedWithOutcome(i_bAllow, i_bLater, i_bCancel);
    }
}

void InGamePushNotifPermissionPopup::ButtonWasPressed_Allow()
{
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
