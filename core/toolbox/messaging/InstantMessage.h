#pragma once

#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/object/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::GameFeatures::InstantMessagingSystem
{
// Connects a key to actions set on the scene, and sends keys from UI events.
class InstantMessage : public engine::Component
{
    ENGINE_COMPONENT(InstantMessage, "Brisko.GameFeatures.InstantMessagingSystem.InstantMessage")

public:
    // Set on the scene: the key to listen to (empty: none) and the actions to run, in order.
    std::string m_listenerKey;
    std::optional<std::vector<std::function<void()>>> m_listenerActions;

    // Runs the actions; false when there are none set.
    bool Listener(InstantMessageSystem::Parameters* i_params);
    // Sends the key with no parameters.
    void SendInstantMessage(const std::string& i_key);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    InstantMessageSystem::InstantMessageListener AsListener();
};
} // namespace Brisko::GameFeatures::InstantMessagingSystem
