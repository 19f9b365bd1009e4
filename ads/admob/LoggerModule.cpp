/*
 * Passes messages to the framework logger under the module's tag, one method per severity, each
 * behind the same test.
 */
#include "ads/admob/LoggerModule.h"

#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::Logging
{
using Toolbox::Logging::BriskoLogger;

void LoggerModule::LogInfo(const std::optional<std::string>& i_message) const
{
    // A missing message is dropped, while an empty text still counts as a message.
    if (i_message && m_bEnabled)
    {
        BriskoLogger::Log(m_tag, *i_message);
    }
}

void LoggerModule::LogWarning(const std::optional<std::string>& i_message) const
{
    if (i_message && m_bEnabled)
    {
        BriskoLogger::LogWarning(m_tag, *i_message);
    }
}

void LoggerModule::LogError(const std::optional<std::string>& i_message) const
{
    // The switch silences errors as well.
    if (i_message && m_bEnabled)
    {
        BriskoLogger::LogError(m_tag, *i_message);
    }
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::Logging
