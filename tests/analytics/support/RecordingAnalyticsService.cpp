/*
 * Stands in for a real analytics backend by appending each init, send, property, upload and
 * shutdown call to one list. Updates are only counted. The hook hands the same adapter to whoever
 * asks for the analytics service, so a test holding that adapter sees all the traffic in order.
 */
#include "tests/analytics/support/RecordingAnalyticsService.h"

#include "analytics/service/AnalyticEvent.h"
#include "engine/time/Time.h"

namespace test
{
using Brisko::Services::ServicesFoundation::BriskoServiceID;
using Brisko::Services::ServicesFoundation::BriskoServiceIDConstants;
using Brisko::Services::ServicesFoundation::ServiceObjectRef;

// The returned reference points into m_calls and is invalidated when a later call makes the vector
// grow, so callers fill in their fields before recording anything else.
RecordingAnalyticsService::Call& RecordingAnalyticsService::Record(std::string i_operation)
{
    Call& call = m_calls.emplace_back();
    call.m_sOperation = std::move(i_operation);
    call.m_iFrame = engine::Time::frameCount();
    return call;
}

void RecordingAnalyticsService::Analytics_Init(const ServiceObjectRef& i_settings)
{
    m_bInitGotSettings = static_cast<bool>(i_settings);
    Record("Init");
}

bool RecordingAnalyticsService::Analytics_SendEvent(const std::string& i_name,
                                                    Brisko::Services::Analytics::AnalyticEvent* i_event)
{
    Call& call = Record("SendEvent");
    call.m_sName = i_name;
    // A send with a null event is still recorded, with empty parameters; this flag tells it apart
    // from an event that pushed no data.
    call.m_bHadEvent = i_event != nullptr;
    if (i_event != nullptr)
    {
        i_event->PushDataToDict(call.m_params);
        i_event->PushDataPostProcess(call.m_params);
    }
    // Setting m_bAnswer to false makes sends report failure, yet the call stays in the list.
    return m_bAnswer;
}

// Only the fact of the call is kept; the transaction's contents are not recorded.
bool RecordingAnalyticsService::Analytics_SendTransactionEvent(
    const Brisko::Services::Analytics::AnalyticsTransactionEvents::TransactionEvent&)
{
    Record("SendTransactionEvent");
    return m_bAnswer;
}

void RecordingAnalyticsService::Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    Call& call = Record("SetUserProperty");
    call.m_sName = i_name;
    call.m_sValue = i_value;
}

// Returns copies, so the result stays valid while further calls are recorded. An operation that
// never happened gives an empty vector.
std::vector<RecordingAnalyticsService::Call> RecordingAnalyticsService::Calls(const std::string& i_operation) const
{
    std::vector<Call> calls;
    for (const Call& call : m_calls)
    {
        if (call.m_sOperation == i_operation)
        {
            calls.push_back(call);
        }
    }
    return calls;
}

std::vector<std::string> RecordingAnalyticsService::SentEventNames() const
{
    std::vector<std::string> names;
    for (const Call& call : m_calls)
    {
        if (call.m_sOperation == "SendEvent" && call.m_bHadEvent)
        {
            names.push_back(call.m_sName);
        }
    }
    return names;
}

bool RecordingAnalyticsHook::DoesProviderOfferThisService(const BriskoServiceID& i_id)
{
    return i_id == BriskoServiceIDConstants::ANALYTICS;
}

// An id other than analytics gets an empty reference, here and for the settings.
ServiceObjectRef RecordingAnalyticsHook::GetProviderAdapterInstance(const BriskoServiceID& i_id)
{
    return DoesProviderOfferThisService(i_id) ? ServiceObjectRef(m_adapter) : ServiceObjectRef();
}

ServiceObjectRef RecordingAnalyticsHook::GetProviderAdapterSettings(const BriskoServiceID& i_id)
{
    return DoesProviderOfferThisService(i_id) ? m_settings : ServiceObjectRef();
}
} // namespace test
