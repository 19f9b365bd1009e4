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

void NewAnalyticEvent::BuildEvent()
{
    AnalyticEvent::BuildEvent();
    if (m_eventSpec)
    {
        m_eventName = m_eventSpec->m_name;
        m_eventDesc = m_eventSpec->m_description;
        m_sendToServices = m_eventSpec->GetSendToServiceProvidersAsStringSet();
    }
    if (!m_bHasLoadedParamValues)
    {
        CaptureValues();
        m_bHasLoadedParamValues = true;
    }
    MarkBuilt();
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
    m_capturedValues.reserve(parameters.size());
    for (const std::string& parameterID : parameters)
    {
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
            return std::holds_alternative<std::monostate>(entry.second) ? nullptr : &entry.second;
        }
    }
    return nullptr;
}

void NewAnalyticEvent::PushDataToDict(const ServiceProviderID& i_provider, AnalyticsDictionary& io_dict)
{
    if (!m_bHasLoadedParamValues)
    {
        CaptureValues();
        m_bHasLoadedParamValues = true;
    }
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
    for (const std::string& parameterID : m_eventSpec->Parameters())
    {
        if (ParameterSpecialOptions* options = m_eventSpec->GetSpecialOptionsForParameter(parameterID);
            options != nullptr && !options->ShouldSendParamToThisAnalyticsService(i_provider))
        {
            continue;
        }
        const AnalyticsParameter* parameter = store->ParameterData(parameterID);
        const AnalyticsValue* value = GetCapturedValue(parameterID);
        if (parameter == nullptr || value == nullptr)
        {
            continue;
        }
        if (!io_dict.Add(parameter->m_name, *value))
        {
            BriskoLogger::LogWarningFmt("NewAnalyticEvent", "Event {0} pushes key {1} twice; the first value is kept.",
                                        m_eventName, parameter->m_name);
        }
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
