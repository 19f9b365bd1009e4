#pragma once

#include "analytics/service/AnalyticEvent.h"
#include "analytics/telemetry/TelemetryXml.h"
#include "core/toolbox/datastructures/OrderedMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Brisko::Services::Telemetry
{
// A technical event made from its catalogue entry: the declared parameters start out null, in catalogue
// order; Add stores any value (types outside text, 32/64-bit int, 32-bit float and bool, and undeclared
// names without dynamic parameters, only raise silent asserts). One thread fills an event until Send.
class TelemetryEvent final : public Brisko::Services::Analytics::AnalyticEvent,
                             public std::enable_shared_from_this<TelemetryEvent>
{
public:
    static constexpr const char* kLogTag = "TelemetryEvent";

    explicit TelemetryEvent(const std::shared_ptr<Telemetry::AnalyticsXMLEvent>& i_spec);

    TelemetryEvent& Add(const std::string& i_name, Brisko::Services::Analytics::AnalyticsValue i_value);
    TelemetryEvent& Add(const std::string& i_name, const char* i_text) { return Add(i_name, std::string(i_text)); }
    // To the published telemetry component's queue; dropped when there is none. Any thread.
    void Send();

    using AnalyticEvent::PushDataToDict;
    // The measure sets first, then every parameter in order, nulls included (a declared, required one
    // with a warning).
    void PushDataToDict(const ServicesFoundation::ServiceProviderID& i_provider,
                        Brisko::Services::Analytics::AnalyticsDictionary& io_dict) override;

    [[nodiscard]] const Toolbox::DataStructures::OrderedMap<std::string, Brisko::Services::Analytics::AnalyticsValue>&
    GetParameters() const
    {
        return m_parameters;
    }
    [[nodiscard]] bool AllowsDynamicParameters() const { return m_bAllowsDynamicParameters; }

private:
    // Kept so that the send-to set stays the catalogue's.
    std::shared_ptr<Telemetry::AnalyticsXMLEvent> m_spec;
    Toolbox::DataStructures::OrderedMap<std::string, Brisko::Services::Analytics::AnalyticsValue> m_parameters;
    std::unordered_map<std::string, bool> m_optionals;
    bool m_bAllowsDynamicParameters = false;
};
} // namespace Brisko::Services::Telemetry
