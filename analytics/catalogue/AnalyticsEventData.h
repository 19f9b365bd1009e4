#pragma once

#include "analytics/catalogue/AnalyticsCatalogueXml.h"
#include "analytics/catalogue/EventParameterPlan.h"
#include "core/storage/DeviceStorageTypes.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
// The event catalogue, indexed by identifier; sends catalogue events through the app's analytics
// manager. Published as Instance on creation; unloaded until Load. Load the parameter catalogue first:
// sending captures the parameter values.
class AnalyticsEventData : public engine::Component, public Brisko::Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(AnalyticsEventData, "Quellmoor.Services.Analytics.AnalyticsWrap2.AnalyticsEventData")

public:
    static constexpr const char* kSaveFileName = "eventstructure.xml";
    // The shipped catalogue among the resources.
    static constexpr const char* kDefaultResourceName = "AnalyticsEventCatalogue";

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static AnalyticsEventData* Instance() { return engine::Published<AnalyticsEventData>(); }

    // Set on the scene: the catalogue text.
    void SetEventStructureXML(std::string i_xml) { m_eventStructureXML = std::move(i_xml); }

    // Reads and indexes the catalogue; nothing while storage reads are banned. A text that does not read
    // leaves an empty index; a repeated identifier keeps the first event (logged).
    void Load();
    [[nodiscard]] bool IsLoaded() const { return m_events.has_value(); }

    // Snapshots the catalogue event's parameter values and hands it to the app's analytics manager.
    // False, with nothing sent, before Load, without an initialised app manager, or for an unknown id.
    bool SendEvent(const std::string& i_eventID);

    // The catalogue event at that position, or null outside the list.
    [[nodiscard]] AnalyticsXMLEvent* EventData(std::size_t i_index) const;
    // The catalogue event of an identifier, or null.
    [[nodiscard]] std::shared_ptr<AnalyticsXMLEvent> FindEvent(const std::string& i_eventID) const;

    // Writes the loaded catalogue to the data folder; false while writes are banned or on failure.
    bool Save();

    std::string GetID() const override { return "AnalyticsEventData"; }

protected:
    void Awake() override;

private:
    struct CatalogueEvent
    {
        std::shared_ptr<AnalyticsXMLEvent> m_spec;
        // Remade when it no longer fits the parameter store.
        std::shared_ptr<const EventParameterPlan> m_plan;
    };

    engine::ServiceToken m_publication;

    std::string m_eventStructureXML;
    std::shared_ptr<AnalyticsEventStructure> m_eventStructureData;
    std::optional<std::unordered_map<std::string, CatalogueEvent>> m_events;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
