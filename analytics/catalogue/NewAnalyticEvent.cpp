/*
 * Captures the parameter values of a catalogue event once and later writes them into a dictionary
 * for each provider. Both halves have two roads: a fitting plan leads straight to slots and
 * captured places, otherwise each identifier is looked up in the current store. The roads must
 * agree on repeated identifiers and empty values, since an event may capture by plan and push by
 * look-up when the store is loaded again in between. The capture normally happens in BuildEvent; a
 * push without a build does it first.
 */
#include "analytics/catalogue/NewAnalyticEvent.h"

#include "analytics/catalogue/AnalyticsParameterData.h"
#include "core/toolbox/logging/BriskoLogger.h"

#include <algorithm>
#include <unordered_set>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
using Brisko::Services::Analytics::AnalyticsDictionary;
using Brisko::Services::Analytics::AnalyticsValue;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Brisko::Toolbox::Logging::BriskoLogger;

// The base is initialised before the members, so the name and description are read before
// i_eventSpec is moved from. A null entry gives empty texts.
NewAnalyticEvent::NewAnalyticEvent(std::shared_ptr<AnalyticsXMLEvent> i_eventSpec,
                                   std::shared_ptr<const EventParameterPlan> i_plan)
    : AnalyticEvent(nullptr, i_eventSpec ? i_eventSpec->m_name : std::string(),
                    i_eventSpec ? i_eventSpec->m_description : std::string()),
      m_eventSpec(std::move(i_eventSpec)), m_plan(std::move(i_plan))
{
}

void NewAnalyticEvent::BuildEvent()
{
    AnalyticEvent::BuildEvent();
    if (m_eventSpec)
    {
        m_eventName = m_eventSpec->m_name;
        m_eventDesc = m_eventSpec->m_description;
        m_sendToServices = m_eventSpec->GetSendToServiceProvidersAsStringSet();
    }
    // Name, description and service list are refreshed at every build, the values only captured
    // once, so building again does not pick up newer store values.
    if (!m_bHasLoadedParamValues)
    {
        CaptureValues();
        m_bHasLoadedParamValues = true;
    }
    MarkBuilt();
}

const EventParameterPlan* NewAnalyticEvent::FittingPlan(const AnalyticsParameterData* i_store,
                                                        const AnalyticsXMLEvent* i_capturedFrom) const
{
    // The entry the values came from must still be the event's current one, or the plan's places
    // would be paired with another parameter list.
    return m_plan && i_store != nullptr && i_capturedFrom == m_eventSpec.get() && m_plan->Fits(i_store, i_capturedFrom)
               ? m_plan.get()
               : nullptr;
}

void NewAnalyticEvent::CaptureValues()
{
    m_capturedValues.clear();
    m_capturedSpec = m_eventSpec;
    if (!m_eventSpec)
    {
        return;
    }
    const AnalyticsParameterData* store = AnalyticsParameterData::Instance();
    const std::vector<std::string>& parameters = m_eventSpec->Parameters();
    if (const EventParameterPlan* plan = FittingPlan(store, m_eventSpec.get()))
    {
        // Reserving first matters because a monotonic resource does not reuse freed blocks:
        // growing step by step would use up the room inside the event.
        m_capturedValues.reserve(plan->CapturedCount());
        for (std::size_t position = 0; position < parameters.size(); ++position)
        {
            const EventParameterPlan::Step& step = plan->Steps()[position];
            // Appending lands on m_capturedIndex because the plan numbers first listings in list
            // order. For A, B, A the third step overwrites entry 0, so A keeps its first place and
            // takes its last value.
            AnalyticsValue& value = step.m_bFirstListing
                                        ? m_capturedValues.emplace_back(parameters[position], AnalyticsValue()).second
                                        : m_capturedValues[step.m_capturedIndex].second;
            if (step.m_slots != nullptr)
            {
                store->ReadValue(*step.m_slots, parameters[position], value);
            }
            else
            {
                // An unknown identifier still takes up its place, or the indexes of the later
                // steps would shift.
                value = std::monostate();
            }
        }
        return;
    }
    m_capturedValues.reserve(parameters.size());
    for (const std::string& parameterID : parameters)
    {
        // Without a store each identifier is captured as empty, and stays so for this event even
        // if a store is published before the push.
        AnalyticsValue value = store != nullptr ? store->GetValue(parameterID) : AnalyticsValue();
        // A parameter listed twice keeps its first place and its last value.
        const auto same = std::find_if(m_capturedValues.begin(), m_capturedValues.end(),
                                       [&](const auto& i_entry) { return i_entry.first == parameterID; });
        if (same != m_capturedValues.end())
        {
            same->second = std::move(value);
        }
        else
        {
            m_capturedValues.emplace_back(parameterID, std::move(value));
        }
    }
}

const AnalyticsValue* NewAnalyticEvent::GetCapturedValue(const std::string& i_parameterID) const
{
    for (const auto& entry : m_capturedValues)
    {
        if (entry.first == i_parameterID)
        {
            // A listed parameter with an empty value gives the same null as one that was not
            // listed.
            return std::holds_alternative<std::monostate>(entry.second) ? nullptr : &entry.second;
        }
    }
    return nullptr;
}

void NewAnalyticEvent::AddParameter(AnalyticsDictionary& io_dict, const AnalyticsParameter* i_parameter,
                                    const AnalyticsValue* i_value) const
{
    if (i_parameter == nullptr || i_value == nullptr || std::holds_alternative<std::monostate>(*i_value))
    {
        return;
    }
    // The key is the parameter's m_name, not its identifier, so two identifiers sharing a name
    // collide here, as does one identifier listed twice.
    if (!io_dict.Add(i_parameter->m_name, *i_value))
    {
        BriskoLogger::LogWarningFmt("NewAnalyticEvent", "Event {0} pushes key {1} twice; the first value is kept.",
                                    m_eventName, i_parameter->m_name);
    }
}

void NewAnalyticEvent::PushDataToDict(const ServiceProviderID& i_provider, AnalyticsDictionary& io_dict)
{
    if (!m_bHasLoadedParamValues)
    {
        CaptureValues();
        m_bHasLoadedParamValues = true;
    }
    // The base entries go in first, so they win over a catalogue parameter with the same name.
    AnalyticEvent::PushDataToDict(i_provider, io_dict);
    if (!m_eventSpec)
    {
        return;
    }
    const AnalyticsParameterData* store = AnalyticsParameterData::Instance();
    if (store == nullptr)
    {
        return;
    }
    // With a fitting plan the captured values sit at the plan's places.
    if (const EventParameterPlan* plan = FittingPlan(store, m_capturedSpec.get());
        plan != nullptr && m_capturedValues.size() == plan->CapturedCount())
    {
        for (const EventParameterPlan::Step& step : plan->Steps())
        {
            // A parameter without special options has no restriction and goes to each provider.
            if ((step.m_options == nullptr || step.m_options->ShouldSendParamToThisAnalyticsService(i_provider)) &&
                step.m_slots != nullptr)
            {
                AddParameter(io_dict, store->ParameterOf(*step.m_slots),
                             &m_capturedValues[step.m_capturedIndex].second);
            }
        }
        return;
    }
    for (const std::string& parameterID : m_eventSpec->Parameters())
    {
        if (ParameterSpecialOptions* options = m_eventSpec->GetSpecialOptionsForParameter(parameterID);
            options != nullptr && !options->ShouldSendParamToThisAnalyticsService(i_provider))
        {
            continue;
        }
        // The definition comes from the store as it is now, the value from the capture. An
        // identifier that a later load dropped gives a null definition and is skipped.
        AddParameter(io_dict, store->ParameterData(parameterID), GetCapturedValue(parameterID));
    }
}

void NewAnalyticEvent::PushDataToDict_Minimal(const ServiceProviderID& i_provider, AnalyticsDictionary& io_dict)
{
    PushDataToDict(i_provider, io_dict);
    std::unordered_set<std::string> names;
    if (m_eventSpec)
    {
        if (const AnalyticsParameterData* store = AnalyticsParameterData::Instance())
        {
            // The special options are not asked here: a parameter withheld from the provider was
            // not pushed above, so its name in the set has nothing of its own to keep.
            for (const std::string& parameterID : m_eventSpec->Parameters())
            {
                if (const AnalyticsParameter* parameter = store->ParameterData(parameterID))
                {
                    names.insert(parameter->m_name);
                }
            }
        }
    }
    RemoveUnwantedEntries(io_dict, names);
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
