#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"

#include <functional>

// Binds the press of the Button on the same object to a scene operation.
class ButtonBinding : public engine::Component
{
    ENGINE_COMPONENT(ButtonBinding, "ButtonBinding")

public:
    ButtonBinding() = default;
    ButtonBinding(const ButtonBinding& i_other) : Component(i_other), Action(i_other.Action) {}

    // Set on the scene.
    std::function<void()> Action;

protected:
    void Awake() override;
    void OnDestroy() override { m_click.Reset(); }

private:
    engine::Subscription m_click;
};
