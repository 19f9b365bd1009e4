#pragma once

#include "analytics/service/AnalyticsDictionary.h"
#include "analytics/service/IAnalyticsService.h"
#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"

#include <memory>
#include <string>
#include <vector>

namespace test
{
// An analytics adapter that records every call in order. Events are pushed at send time (the one-argument
// push, then post-processing), so the recorded parameters are those the adapter would have sent.
class RecordingAnalyticsService final : public Brisko::Services::ServicesFoundation::ServiceObject,
                                        public Brisko::Services::Analytics::IAnalyticsService
{
public:
    struct Call
    {
        std::string m_sOperation; // "Init", "SendEvent", "SetUserProperty", "Upload", "Shutdown", ...
        std::string m_sName;
        std::string m_sValue;
        bool m_bHadEvent = false;
        Brisko::Services::Analytics::AnalyticsDictionary m_params;
        int m_iFrame = 0;
    };

    explicit RecordingAnalyticsService(const std::string& i_id = "Recording") : m_id(i_id) {}

    Brisko::Services::ServicesFoundation::ServiceProviderID GetAnalyticsServiceTypeID() const override { return m_id; }
    void Analytics_Init(const Brisko::Services::ServicesFoundation::ServiceObjectRef& i_settings) override;
    void Analytics_Update() override { ++m_iUpdates; }
    std::string Analytics_GetUserID() override { return "recording-user"; }
    bool Analytics_SendEvent(const std::string& i_name, Brisko::Services::Analytics::AnalyticEvent* i_event) override;
    bool Analytics_SendTransactionEvent(
        const Brisko::Services::Analytics::AnalyticsTransactionEvents::TransactionEvent& i_event) override;
    void Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value) override;
    void Analytics_Shutdown() override { Record("Shutdown"); }
    void Analytics_Upload() override { Record("Upload"); }

    // Calls of one operation, in order.
    std::vector<Call> Calls(const std::string& i_operation) const;
    // The names of the events received with an event object, in order.
    std::vector<std::string> SentEventNames() const;

    std::vector<Call> m_calls;
    bool m_bAnswer = true;
    int m_iUpdates = 0;
    bool m_bInitGotSettings = false;

private:
    Call& Record(std::string i_operation);

    Brisko::Services::ServicesFoundation::ServiceProviderID m_id;
};

// A hook made in code that hands out one adapter for "Analytics".
class RecordingAnalyticsHook final : public Brisko::Services::ServicesFoundation::IServiceProviderHook
{
public:
    explicit RecordingAnalyticsHook(std::shared_ptr<RecordingAnalyticsService> i_adapter,
                                    Brisko::Services::ServicesFoundation::ServiceObjectRef i_settings = nullptr)
        : m_adapter(std::move(i_adapter)), m_settings(std::move(i_settings))
    {
    }

    Brisko::Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        return m_adapter->GetAnalyticsServiceTypeID();
    }
    bool DoesProviderOfferThisService(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) override;
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterInstance(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) override;
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterSettings(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) override;
    bool IsEditorOnly(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<RecordingAnalyticsService> m_adapter;
    Brisko::Services::ServicesFoundation::ServiceObjectRef m_settings;
};
} // namespace test
