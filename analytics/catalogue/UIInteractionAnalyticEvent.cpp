/*
 * Reports a click on a UI element as a catalogue event. The details are not passed to the send:
 * they travel through the shared string slots of the parameter store, from which the event
 * captures its values. All slots must therefore be written before SendEvent, and they keep these
 * values until something overwrites them.
 */
#include "analytics/catalogue/UIInteractionAnalyticEvent.h"

#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/text/Format.h"

#include <cmath>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
std::string UIInteractionAnalyticEvent::FormatLocation(engine::Vector3 i_screenPoint)
{
    // The main camera covers the whole screen: a viewport point is the screen point over the screen size.
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // A screen size of zero gives 0 instead of a division by zero.
    float x = width > 0.0f ? i_screenPoint.x / width : 0.0f;
    float y = height > 0.0f ? i_screenPoint.y / height : 0.0f;
    const float z = i_screenPoint.z;
    // On a 1000 x 2000 screen the point (500, 1000, 0) gives 0.5 and 0.5, length 0.707, and the
    // text "(0.7, 0.7)". z is not printed, but a larger z shrinks both numbers.
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > 0.0f && std::isfinite(length))
    {
        x /= length;
        y /= length;
    }
    return engine::text::Format("({0:F1}, {1:F1})", x, y);
}

void UIInteractionAnalyticEvent::SendAnalyticEvent()
{
    const std::string location = FormatLocation(transform().position());
    if (AnalyticsParameterData* parameters = AnalyticsParameterData::Instance())
    {
        const engine::GameObject* parent = gameObject().parent();
        parameters->SetStringParameter(AnalyticsConstants::kMeasureId_UI_NAME,
                                       m_EventName.empty() ? name() : m_EventName);
        // The parent's name stands in for an unset screen; an object without a parent gives an
        // empty text.
        parameters->SetStringParameter(AnalyticsConstants::kMeasureId_UI_SCREEN,
                                       !m_Screen.empty() ? m_Screen
                                                         : (parent != nullptr ? parent->name() : std::string()));
        parameters->SetStringParameter(AnalyticsConstants::kMeasureId_UI_ACTION, "CLICK");
        parameters->SetStringParameter(AnalyticsConstants::kMeasureId_UI_TYPE, "BUTTON");
        parameters->SetStringParameter(AnalyticsConstants::kMeasureId_UI_LOCATION, location);
    }
    if (AnalyticsEventData* events = AnalyticsEventData::Instance())
    {
        events->SendEvent(AnalyticsConstants::kEventId_UIInteraction);
    }
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
