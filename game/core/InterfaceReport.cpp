/*
 * Fills four string parameters on the shared analytics service before sending the event that goes
 * with them; action is set ahead of type, the reverse of the argument order.
 */
#include "game/core/InterfaceReport.h"

#include "game/economy/GameAnalytics.h"

void ReportInterface(std::string_view i_name, std::string_view i_screen, std::string_view i_type,
                     std::string_view i_action)
{
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetStringParameter("MeasureId_UI_NAME", i_name);
    analytics.SetStringParameter("MeasureId_UI_SCREEN", i_screen);
    analytics.SetStringParameter("MeasureId_UI_ACTION", i_action);
    analytics.SetStringParameter("MeasureId_UI_TYPE", i_type);
    analytics.SendEvent("EventId_UiInteraction");
}
