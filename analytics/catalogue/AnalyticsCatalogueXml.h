#pragma once

#include "analytics/service/AnalyticEvent.h"
#include "core/services/ServiceIdentifiers.h"
#include "engine/xml/XmlBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The game's event and parameter catalogues as read from XML. The event root shares its element name with
// the telemetry catalogue but not its schema, hence this namespace.
namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
using Brisko::Services::Analytics::ProviderIDSet;

class AnalyticsEventStructureUtils
{
public:
    // The distinct trimmed, non-blank comma-separated pieces (ordinal); null for a missing or blank text
    // or one with no piece left. The owner name is for callers' messages only.
    static std::shared_ptr<const ProviderIDSet> ParseSendToSettings(const std::optional<std::string>& i_sendTo,
                                                                    std::string_view i_ownerName);
};

// Per-parameter provider filter of one event.
class ParameterSpecialOptions
{
public:
    void Prep();
    [[nodiscard]] std::shared_ptr<const ProviderIDSet> GetSendToServiceProvidersAsStringSet();
    // True when the filter's set is missing or empty, else whether it holds the provider's id.
    [[nodiscard]] bool
    ShouldSendParamToThisAnalyticsService(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_provider);

    static void DescribeXml(engine::xml::Schema<ParameterSpecialOptions>& io_schema)
    {
        io_schema.Attribute("Identifier", &ParameterSpecialOptions::m_identifier)
            .Attribute("SendTo", &ParameterSpecialOptions::m_sendToServiceProvidersCSV);
    }

    std::string m_identifier;
    std::string m_sendToServiceProvidersCSV;

private:
    bool bPrepped = false;
    std::shared_ptr<const ProviderIDSet> m_sendToServiceProvidersAsSet;
};

// One catalogue event: identifier, sent name, providers, parameter identifiers and their filters.
class AnalyticsXMLEvent
{
public:
    // Once: trims the send-to text, parses it, and indexes the special options by parameter (first entry
    // per parameter wins).
    void Prep();
    [[nodiscard]] std::shared_ptr<const ProviderIDSet> GetSendToServiceProvidersAsStringSet();
    // The filter of a parameter, or null.
    [[nodiscard]] ParameterSpecialOptions* GetSpecialOptionsForParameter(const std::string& i_parameterID);
    [[nodiscard]] const std::vector<std::string>& Parameters() const { return m_parameters; }

    static void DescribeXml(engine::xml::Schema<AnalyticsXMLEvent>& io_schema)
    {
        io_schema.Attribute("Identifier", &AnalyticsXMLEvent::m_identifier)
            .Attribute("Name", &AnalyticsXMLEvent::m_name)
            .Attribute("Description", &AnalyticsXMLEvent::m_description)
            .Attribute("SendTo", &AnalyticsXMLEvent::m_sendToServiceProvidersCSV)
            .Array("Parameters", "Parameter", &AnalyticsXMLEvent::m_parameters)
            .Array("ParameterSpecialOptionsList", "ParameterSpecialOptions",
                   &AnalyticsXMLEvent::m_parameterSpecialOptionsList);
    }

    std::string m_identifier;
    std::string m_name;
    std::string m_description;
    std::string m_sendToServiceProvidersCSV;
    std::vector<std::string> m_parameters;
    std::optional<std::vector<ParameterSpecialOptions>> m_parameterSpecialOptionsList;

private:
    bool bPrepped = false;
    std::shared_ptr<const ProviderIDSet> m_sendToServiceProvidersAsSet;
    // Positions in the options list (safe to copy).
    std::optional<std::unordered_map<std::string, std::size_t>> m_parameterSpecialOptionsByTavrikParameterID;
};

class AnalyticsEventStructure
{
public:
    [[nodiscard]] std::vector<AnalyticsXMLEvent>& Events() { return m_event; }
    [[nodiscard]] const std::vector<AnalyticsXMLEvent>& Events() const { return m_event; }

    static void DescribeXml(engine::xml::Schema<AnalyticsEventStructure>& io_schema)
    {
        io_schema.Root("AnalyticsEventStructure").Array("EventData", "Event", &AnalyticsEventStructure::m_event);
    }

    std::vector<AnalyticsXMLEvent> m_event;
};

class AnalyticsParameter
{
public:
    static void DescribeXml(engine::xml::Schema<AnalyticsParameter>& io_schema)
    {
        io_schema.Attribute("Identifier", &AnalyticsParameter::m_identifier)
            .Attribute("Type", &AnalyticsParameter::m_type)
            .Attribute("Name", &AnalyticsParameter::m_name)
            .Attribute("Description", &AnalyticsParameter::m_description);
    }

    std::string m_identifier;
    // "INTEGER", "STRING", "BOOLEAN" or "FLOAT".
    std::string m_type;
    std::string m_name;
    std::string m_description;
};

class AnalyticsParameterStructure
{
public:
    [[nodiscard]] const std::vector<AnalyticsParameter>& Parameters() const { return m_parameter; }

    static void DescribeXml(engine::xml::Schema<AnalyticsParameterStructure>& io_schema)
    {
        io_schema.Root("AnalyticsParameterStructure")
            .Array("ParameterData", "Parameter", &AnalyticsParameterStructure::m_parameter);
    }

    std::vector<AnalyticsParameter> m_parameter;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
