#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "engine/xml/XmlBinding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quellmoor::Services::AppAttribution
{
// One attribution event of the table: the identifier the app asks for, the name the provider
// receives and the providers it goes to (comma-separated ids; none listed means every provider,
// "None" means no provider).
class AppAttributionCustomEvent
{
public:
    [[nodiscard]] const std::string& GetID() const { return m_identifier; }
    [[nodiscard]] const std::string& GetName() const { return m_name; }
    // Null when the send-to text lists no provider.
    const std::optional<std::unordered_set<Brisko::Services::ServicesFoundation::ServiceProviderID>>&
    GetSendToServicesAsSet();
    // Once: the send-to text is trimmed and split at "," into trimmed, non-blank ids.
    void Prep();
    [[nodiscard]] bool ShouldBeSentToService(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_id);
    [[nodiscard]] bool ShouldNotBeSent();

    static void DescribeXml(engine::xml::Schema<AppAttributionCustomEvent>& io_schema);

    std::string m_identifier;
    std::string m_name;
    std::string m_description;
    std::string m_sendToServicesCSV;

private:
    bool m_bPrepped = false;
    std::optional<std::unordered_set<Brisko::Services::ServicesFoundation::ServiceProviderID>> m_sendToServicesAsSet;
};

// The attribution event table "AppAttributionStructure.xml".
class AppAttributionStructure
{
public:
    // The event filed under the id (a later event with the same identifier wins), or null.
    AppAttributionCustomEvent* GetEventByID(const std::string& i_id);
    // Once: indexes the events by identifier; without an event list there is no index.
    void Prep();

    static void DescribeXml(engine::xml::Schema<AppAttributionStructure>& io_schema);

    std::optional<std::vector<AppAttributionCustomEvent>> m_eventList;

private:
    // Positions in m_eventList, so that a copy of the table stays valid.
    std::optional<std::unordered_map<std::string, std::size_t>> m_eventsByID;
    bool m_bPrepped = false;
};
} // namespace Quellmoor::Services::AppAttribution
