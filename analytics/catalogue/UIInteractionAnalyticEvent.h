#pragma once

#include "engine/object/Component.h"
#include "engine/object/Vector.h"

#include <string>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
// Placed on a button: its click (bound by the UI) sends "EventId_UiInteraction" with the button's name,
// screen, action "CLICK", type "BUTTON" and its location on screen.
class UIInteractionAnalyticEvent : public engine::Component
{
    ENGINE_COMPONENT(UIInteractionAnalyticEvent,
                     "Quellmoor.Services.Analytics.AnalyticsWrap2.UIInteractionAnalyticEvent")

public:
    void SendAnalyticEvent();

    // "(x.x, y.y)": the position as a screen point, taken to the full-screen viewport and scaled to unit
    // length (zero stays zero).
    static std::string FormatLocation(engine::Vector3 i_screenPoint);

    // Set on the scene. Empty: the object's own name.
    std::string m_EventName;
    // Empty: the name of the object's parent.
    std::string m_Screen;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
