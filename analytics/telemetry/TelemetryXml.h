#pragma once

#include "analytics/service/AnalyticEvent.h"
#include "engine/xml/XmlBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The telemetry catalogue as read from XML. Its root element shares the name "AnalyticsEventStructure" with
// the game's event catalogue but not its schema, hence its own namespace.
namespace Brisko::Services::Telemetry::Telemetry
{
class AnalyticsParameter
{
public:
    [[nodiscard]] const std::string& GetName() const { return m_name; }
    [[nodiscard]] bool IsOptional() const { return m_bOptional; }

    static void DescribeXml(engine::xml::Schema<AnalyticsParameter>& io_schema)
    {
        io_schema.Text(&AnalyticsParameter::m_name).Attribute("Optional", &AnalyticsParameter::m_bOptional);
    }

    std::string m_name;
    bool m_bOptional = false;
};

class AnalyticsXMLEvent
{
public:
    [[nodiscard]] const std::string& GetName() const { return m_name; }
    [[nodiscard]] const std::string& GetDescription() const { return m_description; }
    [[nodiscard]] bool AllowsDynamicParameters() const { return m_bDynamicParameters; }
    // Both prepare the event first.
    [[nodiscard]] std::shared_ptr<const Brisko::Services::Analytics::ProviderIDSet>
    GetSendToServiceProvidersAsStringSet();
    [[nodiscard]] const std::vector<AnalyticsParameter>& GetParameters();
    // Once: trims the send-to text and parses it into a set (null when blank). Not thread-safe: the
    // telemetry component prepares every event when it loads the catalogue, so later calls only read.
    void Prep();

    static void DescribeXml(engine::xml::Schema<AnalyticsXMLEvent>& io_schema)
    {
        io_schema.Attribute("Name", &AnalyticsXMLEvent::m_name)
            .Attribute("Description", &AnalyticsXMLEvent::m_description)
            .Attribute("DynamicParameters", &AnalyticsXMLEvent::m_bDynamicParameters)
            .Attribute("SendTo", &AnalyticsXMLEvent::m_sendToServiceProvidersCSV)
            .Array("Parameters", "Parameter", &AnalyticsXMLEvent::m_parameters);
    }

    std::string m_name;
    std::string m_description;
    bool m_bDynamicParameters = false;
    std::optional<std::string> m_sendToServiceProvidersCSV;
    std::vector<AnalyticsParameter> m_parameters;

private:
    bool m_bPrepped = false;
    std::shared_ptr<const Brisko::Services::Analytics::ProviderIDSet> m_sendToServiceProvidersAsSet;
};

class AnalyticsEventStructure
{
public:
    static void DescribeXml(engine::xml::Schema<AnalyticsEventStructure>& io_schema)
    {
        io_schema.Root("AnalyticsEventStructure").Array("EventData", "Event", &AnalyticsEventStructure::m_event);
    }

    std::vector<AnalyticsXMLEvent> m_event;
};
} // namespace Brisko::Services::Telemetry::Telemetry
