#pragma once

#include "analytics/catalogue/AnalyticsCatalogueXml.h"
#include "analytics/catalogue/AnalyticsParameterData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
// Where each listed parameter of one catalogue event sits in one load of the parameter store, found once so
// that every send of the event captures and pushes its parameters without a look-up by identifier. Made by
// AnalyticsEventData and shared with the events it sends; an event whose store or catalogue entry the plan
// no longer fits takes the look-up road.
class EventParameterPlan
{
public:
    struct Step
    {
        // Null for an identifier the parameter catalogue lacks.
        const AnalyticsParameterData::Slots* m_slots = nullptr;
        ParameterSpecialOptions* m_options = nullptr;
        // The identifier's place among the captured values (each identifier once, in order of first listing).
        std::size_t m_capturedIndex = 0;
        bool m_bFirstListing = true;
    };

    EventParameterPlan(const AnalyticsParameterData& i_store, AnalyticsXMLEvent& io_event);

    // True while the plan describes that event in that store: the same objects, no store load since.
    [[nodiscard]] bool Fits(const AnalyticsParameterData* i_store, const AnalyticsXMLEvent* i_event) const
    {
        return i_store == m_store && i_event == m_event && i_store->LoadStamp() == m_loadStamp &&
               i_event->Parameters().size() == m_steps.size();
    }
    // One step per listed parameter, in list order.
    [[nodiscard]] const std::vector<Step>& Steps() const { return m_steps; }
    [[nodiscard]] std::size_t CapturedCount() const { return m_capturedCount; }

private:
    const AnalyticsParameterData* m_store;
    const AnalyticsXMLEvent* m_event;
    std::uint64_t m_loadStamp;
    std::vector<Step> m_steps;
    std::size_t m_capturedCount = 0;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
