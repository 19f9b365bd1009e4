/*
 * Builds an event from its catalogue entry, collects parameter values and writes them into a
 * provider's dictionary. The constructor creates an empty slot for each declared parameter, Add
 * fills or replaces slots, and Send queues the event through Analytics. PushDataToDict runs later,
 * once the values are in place, and reports required slots that are still empty.
 */
#include "analytics/telemetry/TelemetryEvent.h"

#include "analytics/telemetry/Analytics.h"
#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::Services::Telemetry
{
using Brisko::Services::Analytics::AnalyticsDictionary;
using Brisko::Services::Analytics::AnalyticsValue;
using Toolbox::Logging::BriskoLogger;

namespace
{
// The empty state is not in this list, so passing std::monostate to Add trips the assert.
bool IsSupported(const AnalyticsValue& i_value)
{
    return std::holds_alternative<std::string>(i_value) || std::holds_alternative<float>(i_value) ||
           std::holds_alternative<std::int32_t>(i_value) || std::holds_alternative<bool>(i_value) ||
           std::holds_alternative<std::int64_t>(i_value);
}
} // namespace

TelemetryEvent::TelemetryEvent(const std::shared_ptr<Telemetry::AnalyticsXMLEvent>& i_spec)
    : AnalyticEvent(nullptr), m_spec(i_spec)
{
    if (!m_spec)
    {
        return;
    }
    m_eventName = m_spec->GetName();
    m_eventDesc = m_spec->GetDescription();
    m_bAllowsDynamicParameters = m_spec->AllowsDynamicParameters();
    m_sendToServices = m_spec->GetSendToServiceProvidersAsStringSet();
    for (const Telemetry::AnalyticsParameter& parameter : m_spec->GetParameters())
    {
        // std::monostate marks a declared parameter that has no value yet, which lets the push
        // tell "never filled" from a real zero or empty string.
        m_parameters.Set(parameter.GetName(), std::monostate{});
        m_optionals.insert_or_assign(parameter.GetName(), parameter.IsOptional());
    }
}

TelemetryEvent& TelemetryEvent::Add(const std::string& i_name, AnalyticsValue i_value)
{
    BriskoLogger::AssertFmt(IsSupported(i_value), kLogTag, "Parameter '{0}' type not supported.", i_name);
    // With dynamic parameters allowed, undeclared names are accepted and the lookup is skipped.
    if (!m_bAllowsDynamicParameters)
    {
        BriskoLogger::AssertFmt(m_optionals.contains(i_name), kLogTag,
                                "Parameter '{0}' not found in event config for event '{1}'.", i_name, m_eventName);
    }
    m_parameters.Set(i_name, std::move(i_value));
    return *this;
}

void TelemetryEvent::Send()
{
    // Only shared events can be queued; MakeEvent makes every event shared.
    if (std::shared_ptr<TelemetryEvent> self = weak_from_this().lock())
    {
        Analytics::SendToPublished(std::move(self));
    }
}

void TelemetryEvent::PushDataToDict(const ServicesFoundation::ServiceProviderID& i_provider,
                                    AnalyticsDictionary& io_dict)
{
    // The base class goes first, so its keys win over a parameter of the same name.
    AnalyticEvent::PushDataToDict(i_provider, io_dict);
    for (const auto& [name, value] : m_parameters)
    {
        if (std::holds_alternative<std::monostate>(value))
        {
            const auto optional = m_optionals.find(name);
            // Dynamic parameters have no entry in m_optionals and so never cause this warning; an
            // optional one may stay empty silently.
            if (optional != m_optionals.end() && !optional->second)
            {
                BriskoLogger::LogWarningFmt(kLogTag, "The parameter '{0}' is missing a value for event '{1}'.", name,
                                            m_eventName);
            }
        }
        // Empty values are offered to the dictionary too, since the warning above doesn't skip the
        // parameter.
        if (!io_dict.Add(name, value))
        {
            BriskoLogger::LogWarningFmt(kLogTag, "Event '{0}' pushes key '{1}' twice; the first value is kept.",
                                        m_eventName, name);
        }
    }
}
} // namespace Brisko::Services::Telemetry
