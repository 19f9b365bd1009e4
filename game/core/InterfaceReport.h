#pragma once

#include <string_view>

// The interface report every button and popup of the game sends: the UI name, screen, action and
// type parameters in this order, then "EventId_UiInteraction".
void ReportInterface(std::string_view i_name, std::string_view i_screen, std::string_view i_type = "BUTTON",
                     std::string_view i_action = "CLICK");
