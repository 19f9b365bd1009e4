/*
 * Maps an XML list of custom attribution events to objects and answers which services an event
 * goes to. The XML schema fills the raw fields; the first query then runs Prep, which turns the
 * comma-separated service list into a set and the event list into an index by id. Prep does its
 * work once per object, so later changes to the raw fields are not picked up.
 */
#include "analytics/attribution/AppAttributionStructure.h"

#include "engine/text/Invariant.h"

namespace Quellmoor::Services::AppAttribution
{
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Brisko::Services::ServicesFoundation::ServiceProviderIDConstants;

void AppAttributionCustomEvent::DescribeXml(engine::xml::Schema<AppAttributionCustomEvent>& io_schema)
{
    io_schema.Attribute("Identifier", &AppAttributionCustomEvent::m_identifier)
        .Attribute("Name", &AppAttributionCustomEvent::m_name)
        .Attribute("Description", &AppAttributionCustomEvent::m_description)
        .Attribute("SendTo", &AppAttributionCustomEvent::m_sendToServicesCSV);
}

void AppAttributionCustomEvent::Prep()
{
    if (m_bPrepped)
    {
        return;
    }
    m_bPrepped = true;
    m_sendToServicesAsSet.reset();
    m_sendToServicesCSV = std::string(engine::text::TrimWhiteSpace(m_sendToServicesCSV));
    std::string_view rest = m_sendToServicesCSV;
    while (!rest.empty())
    {
        const std::size_t comma = rest.find(',');
        // With no comma left, substr takes the whole rest. For "a, ,b" the parts are "a", a blank
        // that is skipped, and "b", giving a set of two.
        const std::string_view part = engine::text::TrimWhiteSpace(rest.substr(0, comma));
        if (!part.empty())
        {
            if (!m_sendToServicesAsSet)
            {
                // Created only for the first real name, so a list such as "," leaves no set, which
                // counts as no restriction.
                m_sendToServicesAsSet.emplace();
            }
            m_sendToServicesAsSet->insert(ServiceProviderID(part));
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
}

const std::optional<std::unordered_set<ServiceProviderID>>& AppAttributionCustomEvent::GetSendToServicesAsSet()
{
    Prep();
    return m_sendToServicesAsSet;
}

bool AppAttributionCustomEvent::ShouldBeSentToService(const ServiceProviderID& i_id)
{
    Prep();
    // An event that names no services goes to all of them.
    return !m_sendToServicesAsSet || m_sendToServicesAsSet->empty() || m_sendToServicesAsSet->contains(i_id);
}

bool AppAttributionCustomEvent::ShouldNotBeSent()
{
    Prep();
    // ShouldBeSentToService does not look for NONE: if a list holds NONE and a service x, it still
    // says yes for x. Ask both questions before sending.
    return m_sendToServicesAsSet && m_sendToServicesAsSet->contains(ServiceProviderIDConstants::NONE);
}

void AppAttributionStructure::DescribeXml(engine::xml::Schema<AppAttributionStructure>& io_schema)
{
    io_schema.Root("AppAttributionStructure").Array("EventData", "Event", &AppAttributionStructure::m_eventList);
}

void AppAttributionStructure::Prep()
{
    if (m_bPrepped)
    {
        return;
    }
    m_bPrepped = true;
    if (!m_eventList)
    {
        return;
    }
    m_eventsByID.emplace();
    // Stores positions, and a later duplicate replaces an earlier one: for the ids a, b, a the
    // index holds a at 2 and b at 1.
    for (std::size_t i = 0; i < m_eventList->size(); ++i)
    {
        (*m_eventsByID)[(*m_eventList)[i].GetID()] = i;
    }
}

AppAttributionCustomEvent* AppAttributionStructure::GetEventByID(const std::string& i_id)
{
    Prep();
    if (!m_eventsByID)
    {
        return nullptr;
    }
    const auto it = m_eventsByID->find(i_id);
    // Points into the event vector, so the result is no longer valid once that vector reallocates.
    return it != m_eventsByID->end() ? &(*m_eventList)[it->second] : nullptr;
}
} // namespace Quellmoor::Services::AppAttribution
