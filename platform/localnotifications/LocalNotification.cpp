/*
 * Turns the loosely filled Values into complete notifications by settling the defaults once, at
 * construction, so that readers of the getters need not handle missing fields.
 */
#include "platform/localnotifications/LocalNotification.h"

#include <algorithm>
#include <cctype>

namespace Brisko::Services::LocalNotifications
{
namespace
{
// True for a missing text, an empty one (all_of holds on an empty range) and one of whitespace
// alone. The cast is needed because isspace is undefined for negative char values.
bool IsBlank(const std::optional<std::string>& i_text)
{
    return !i_text || std::all_of(i_text->begin(), i_text->end(),
                                  [](char i_c) { return std::isspace(static_cast<unsigned char>(i_c)) != 0; });
}
} // namespace

// The heads-up fallback reads the member m_message, since i_values.m_message has already been
// moved from. A message "Hi" with a heads-up text of two spaces gives "Hi" for both.
LocalNotification::LocalNotification(Values i_values)
    : m_ID(i_values.m_ID), m_notifConfigID(std::move(i_values.m_notifConfigID)),
      m_channelID(std::move(i_values.m_channelID)), m_channelGroupID(std::move(i_values.m_channelGroupID)),
      m_delayInSec(i_values.m_delayInSec), m_title(std::move(i_values.m_title)),
      m_message(std::move(i_values.m_message)),
      m_headsUpText(IsBlank(i_values.m_headsUpText) ? m_message : *i_values.m_headsUpText),
      m_bgColor(i_values.m_bgColor), m_bigIcon(std::move(i_values.m_bigIcon).value_or(std::string())),
      m_smallIcon(std::move(i_values.m_smallIcon).value_or(std::string())),
      m_soundConfig(std::move(i_values.m_soundConfig).value_or(SoundConfig(true, std::string()))),
      m_vibrationConfig(std::move(i_values.m_vibrationConfig).value_or(VibrationConfig(true, std::nullopt))),
      m_lightsConfig(i_values.m_lightsConfig.value_or(LightsConfig(true, LightsConfig::GREEN))),
      m_actionsConfig(std::move(i_values.m_actionsConfig)), m_eExecuteMode(i_values.m_eExecuteMode)
{
}

// The base is constructed before the body could run, so the lambda sets the mode first and then
// hands the values on. i_values is this constructor's own copy, so the caller's object keeps its
// mode.
RepeatingLocalNotification::RepeatingLocalNotification(Values i_values, int64_t i_repeatTimeoutInSec)
    : LocalNotification(
          [&i_values]
          {
              i_values.m_eExecuteMode = NotificationExecuteMode::Inexact;
              return std::move(i_values);
          }()),
      m_repeatTimeoutInSec(i_repeatTimeoutInSec)
{
}
} // namespace Brisko::Services::LocalNotifications
