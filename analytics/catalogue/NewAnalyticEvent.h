#pragma once

#include "analytics/catalogue/AnalyticsCatalogueXml.h"
#include "analytics/service/AnalyticEvent.h"

#include <memory>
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

    std::shared_ptr<AnalyticsXMLEvent> m_eventSpec;
    // Keyed by views of the identifiers in the catalogue entry they were captured from, which m_capturedSpec
    // keeps alive (the event's entry may be replaced afterwards).
    std::shared_ptr<AnalyticsXMLEvent> m_capturedSpec;
    std::vector<std::pair<std::string_view, Brisko::Services::Analytics::AnalyticsValue>> m_capturedValues;
    bool m_bHasLoadedParamValues = false;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
