/*
 * Resolves the listed parameters of a catalogue event to store slots and special options once,
 * noting the load stamp by which Fits later tells that the slot pointers have gone stale.
 */
#include "analytics/catalogue/EventParameterPlan.h"

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
EventParameterPlan::EventParameterPlan(const AnalyticsParameterData& i_store, AnalyticsXMLEvent& io_event)
    : m_store(&i_store), m_event(&io_event), m_loadStamp(i_store.LoadStamp())
{
    const std::vector<std::string>& parameters = io_event.Parameters();
    m_steps.reserve(parameters.size());
    for (std::size_t position = 0; position < parameters.size(); ++position)
    {
        Step step;
        step.m_slots = i_store.FindSlots(parameters[position]);
        step.m_options = io_event.GetSpecialOptionsForParameter(parameters[position]);
        step.m_capturedIndex = m_capturedCount;
        // For the list A, B, A the captured places become 0, 1, 0 and the count ends at 2.
        for (std::size_t earlier = 0; earlier < position; ++earlier)
        {
            if (parameters[earlier] == parameters[position])
            {
                step.m_capturedIndex = m_steps[earlier].m_capturedIndex;
                step.m_bFirstListing = false;
                break;
            }
        }
        if (step.m_bFirstListing)
        {
            ++m_capturedCount;
        }
        m_steps.push_back(step);
    }
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
