#pragma once

#include "analytics/catalogue/AnalyticsCatalogueXml.h"
#include "analytics/catalogue/EventParameterPlan.h"
#include "analytics/service/AnalyticEvent.h"

#include <array>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
// A catalogue event: built from its catalogue entry, with the values of its parameters captured once,
// synchronously, when it is built (values set later belong to later events).
class NewAnalyticEvent final : public Brisko::Services::Analytics::AnalyticEvent
{
public:
    using Brisko::Services::Analytics::AnalyticEvent::PushDataToDict;

    NewAnalyticEvent() : AnalyticEvent(nullptr) {}
    // For an event built as soon as it is made (the catalogue's sends): it starts with the name and
    // description the build gives it, so the build copies no text into new room.
    NewAnalyticEvent(std::shared_ptr<AnalyticsXMLEvent> i_eventSpec, std::shared_ptr<const EventParameterPlan> i_plan);

    // The catalogue entry is shared, not copied.
    void SetAnalyticEventSpec(std::shared_ptr<AnalyticsXMLEvent> i_eventSpec) { m_eventSpec = std::move(i_eventSpec); }
    [[nodiscard]] const std::shared_ptr<AnalyticsXMLEvent>& GetAnalyticEventSpec() const { return m_eventSpec; }

    void BuildEvent() override;
    // The base push, then Name -> value for each listed parameter with a captured value whose special
    // options let it reach the provider. A Name already present keeps its first value (logged).
    void PushDataToDict(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_provider,
                        Brisko::Services::Analytics::AnalyticsDictionary& io_dict) override;
    // The full push, keeping only the Names of the listed parameters.
    void PushDataToDict_Minimal(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_provider,
                                Brisko::Services::Analytics::AnalyticsDictionary& io_dict) override;

    // The captured value of a parameter identifier (null when none was captured).
    [[nodiscard]] const Brisko::Services::Analytics::AnalyticsValue*
    GetCapturedValue(const std::string& i_parameterID) const;

private:
    void CaptureValues();
    // The plan, when it fits the store and the catalogue entry the values were captured from.
    [[nodiscard]] const EventParameterPlan* FittingPlan(const AnalyticsParameterData* i_store,
                                                        const AnalyticsXMLEvent* i_capturedFrom) const;
    void AddParameter(Brisko::Services::Analytics::AnalyticsDictionary& io_dict, const AnalyticsParameter* i_parameter,
                      const Brisko::Services::Analytics::AnalyticsValue* i_value) const;

    std::shared_ptr<AnalyticsXMLEvent> m_eventSpec;
    // Where the entry's parameters sit in the store; used only while it fits the store and the entry.
    std::shared_ptr<const EventParameterPlan> m_plan;
    // Keyed by views of the identifiers in the catalogue entry they were captured from, which m_capturedSpec
    // keeps alive (the event's entry may be replaced afterwards).
    std::shared_ptr<AnalyticsXMLEvent> m_capturedSpec;
    using CapturedValue = std::pair<std::string_view, Brisko::Services::Analytics::AnalyticsValue>;
    // Room inside the event for the values of a typical event, so capturing them takes no allocation.
    static constexpr std::size_t kValuesHeldInside = 8;
    alignas(CapturedValue) std::array<std::byte, kValuesHeldInside * sizeof(CapturedValue)> m_valueRoom;
    std::pmr::monotonic_buffer_resource m_valueResource{m_valueRoom.data(), m_valueRoom.size()};
    std::pmr::vector<CapturedValue> m_capturedValues{&m_valueResource};
    bool m_bHasLoadedParamValues = false;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
