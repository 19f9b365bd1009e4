#pragma once

#include "core/toolbox/designpatterns/KeyedObserverList.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/Widgets.h"
#include "platform/pushnotifications/IInGamePushNotifPermissionPopupListener.h"

#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::Platform::PushNotifications
{
// The game's Allow / Later / Cancel panel: a press tells every registered listener the outcome,
// then closes the panel, which drops the listeners.
class InGamePushNotifPermissionPopup : public engine::Component
{
    ENGINE_COMPONENT(InGamePushNotifPermissionPopup,
                     "Brisko.Services.Platform.PushNotifications.InGamePushNotifPermissionPopup")

public:
    // Set on the scene.
    engine::ObjectRef<engine::Button> AllowButton;
    engine::ObjectRef<engine::Button> LaterButton;
    engine::ObjectRef<engine::Button> CancelButton;

    void ShowPopup();
    void ClosePopup();

    // Ignored for an empty id or no listener; replaces a listener under the same id.
    void Register_PushNotifPermissionInGamePopupListener(const std::string& i_listenerID,
                                                         IInGamePushNotifPermissionPopupListener* i_listener);
    void Unregister_PushNotifPermissionInGamePopupListener(const std::string& i_listenerID);
    void UnregisterAll() { m_registeredListeners.Clear(); }
    [[nodiscard]] std::size_t GetListenerCount() const { return m_registeredListeners.Size(); }

    void ButtonWasPressed_Allow();
    void ButtonWasPressed_Later();
    void ButtonWasPressed_Cancel();
    // Every listener, in registration order.
    void NotifyAll(bool i_bAllow, bool i_bLater, bool i_bCancel);

protected:
    void Awake() override;

private:
    // In registration order; a replaced listener keeps its place.
    Toolbox::DesignPatterns::ObserverDesignPattern::KeyedObserverList<std::string,
                                                                      IInGamePushNotifPermissionPopupListener*>
        m_registeredListeners;
    engine::Subscription m_allowClick;
    engine::Subscription m_laterClick;
    engine::Subscription m_cancelClick;
};
} // namespace Brisko::Services::Platform::PushNotifications
