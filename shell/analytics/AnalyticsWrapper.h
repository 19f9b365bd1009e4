#pragma once

#include "analytics/service/AnalyticEvent.h"
#include "analytics/service/AnalyticsManager.h"
#include "analytics/telemetry/TelemetryXml.h"
#include "core/storage/DeviceStorageTypes.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quellmoor::Analytics
{
// The catalogue has the telemetry catalogue's schema ("EventData"/"Event" with "Name", "Description",
// "DynamicParameters", "SendTo" and "Parameters"/"Parameter" with "Optional"), so it shares its types.
namespace AnalyticsWrap1
{
using AnalyticsParameter = Brisko::Services::Telemetry::Telemetry::AnalyticsParameter;
using AnalyticsXMLEvent = Brisko::Services::Telemetry::Telemetry::AnalyticsXMLEvent;
using AnalyticsEventStructure = Brisko::Services::Telemetry::Telemetry::AnalyticsEventStructure;

// True without a send-to set, else whether the set holds the id.
bool ShouldSendThisEventToThisServiceProvider(AnalyticsXMLEvent& io_event, const std::string& i_providerId);
} // namespace AnalyticsWrap1

// An event of the catalogue with free parameters. Build on one thread; Send from any.
class AEvent : public Brisko::Services::Analytics::AnalyticEvent, public std::enable_shared_from_this<AEvent>
{
public:
    static constexpr std::string_view kLogTag = "AEvent";
    using Value = Brisko::Services::Analytics::AnalyticsValue;

    explicit AEvent(AnalyticsWrap1::AnalyticsXMLEvent& i_spec);

    // Strings, floats, 32- and 64-bit ints and bools; any other value, or an undeclared name on an
    // event without dynamic parameters, asserts and is stored anyway.
    AEvent& Add(const std::string& i_name, Value i_value);
    AEvent& Add(const std::string& i_name, const char* i_value) { return Add(i_name, Value(std::string(i_value))); }
    // Queues the event on the live wrapper (dropped without one); leave it unchanged from then on.
    void Send();

    // The parameter's value; null for no value or an unknown name.
    const Value* Find(std::string_view i_name) const;

    using AnalyticEvent::PushDataToDict;
    void PushDataToDict(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_provider,
                        Brisko::Services::Analytics::AnalyticsDictionary& io_dict) override;

private:
    std::vector<std::pair<std::string, Value>> m_parameters;
    std::map<std::string, bool> m_optionals;
    bool m_bAllowsDynamicParameters = false;
};

// Queues events from any thread and hands them, oldest first, to the analytics manager once a frame.
// The catalogue "AnalyticsEventStructure" is loaded into one shared table when a wrapper is created.
class AnalyticsWrapper : public engine::Component, public Brisko::Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(AnalyticsWrapper, "Quellmoor.Analytics.AnalyticsWrapper")

public:
    static constexpr std::string_view kLogTag = "AnalyticsWrapper";
    static constexpr std::string_view ANALYTICS_STRUCTURE_FILENAME = "AnalyticsEventStructure";

    // The last wrapper created; null once it is gone.
    static AnalyticsWrapper* Get() { return ms_instance.load(); }
    // Null, with an assert, for a name the catalogue does not hold.
    static std::shared_ptr<AEvent> MakeEvent(const std::string& i_name);
    // Safe from any thread.
    static void Enqueue(std::shared_ptr<AEvent> i_event);
    static void ClearCatalogue();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SendEvent(std::shared_ptr<AEvent> i_event);
    void SetUserProperty(const std::string& i_name, const std::string& i_value);
    void LoadConfigXML(bool i_bReload);
    std::string GetID() const override { return "AnalyticsWrapper"; }

    engine::ObjectRef<Brisko::Services::Analytics::AnalyticsManager> m_analyticsMang;

private:
    struct EventQueue
    {
        std::mutex m_mutex;
        std::deque<std::shared_ptr<AEvent>> m_events;
    };
    static std::shared_ptr<EventQueue> LiveQueue();

    static inline std::atomic<AnalyticsWrapper*> ms_instance = nullptr;
    static inline std::mutex ms_liveMutex;
    static inline std::shared_ptr<EventQueue> ms_liveQueue;
    static inline std::mutex ms_configMutex;
    static inline std::map<std::string, AnalyticsWrap1::AnalyticsXMLEvent> m_eventsConfig;

    std::shared_ptr<EventQueue> m_eventsQueue = std::make_shared<EventQueue>();
};

} // namespace Quellmoor::Analytics
