/*
 * Prepares a catalogue event on first use and serves the cached result afterwards, so both getters
 * may be called without an explicit preparing call.
 */
#include "analytics/telemetry/TelemetryXml.h"

#include "analytics/catalogue/AnalyticsCatalogueXml.h"

namespace Brisko::Services::Telemetry::Telemetry
{
void AnalyticsXMLEvent::Prep()
{
    if (m_bPrepped)
    {
        return;
    }
    m_sendToServiceProvidersAsSet = nullptr;
    // An event without send-to text skips the parser and keeps a null set.
    if (m_sendToServiceProvidersCSV)
    {
        const std::string& text = *m_sendToServiceProvidersCSV;
        const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
        const std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
        // For example " A, B " becomes "A, B". All-blank text becomes empty here, since substr
        // from npos would throw.
        m_sendToServiceProvidersCSV = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        m_sendToServiceProvidersAsSet =
            Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsEventStructureUtils::ParseSendToSettings(
                m_sendToServiceProvidersCSV, m_name);
    }
    // Set last, so that a parser that throws leaves the event unprepared.
    m_bPrepped = true;
}

std::shared_ptr<const Brisko::Services::Analytics::ProviderIDSet>
AnalyticsXMLEvent::GetSendToServiceProvidersAsStringSet()
{
    Prep();
    return m_sendToServiceProvidersAsSet;
}

const std::vector<AnalyticsParameter>& AnalyticsXMLEvent::GetParameters()
{
    Prep();
    return m_parameters;
}
} // namespace Brisko::Services::Telemetry::Telemetry
