#pragma once

#include "analytics/service/AnalyticsManager.h"
#include "analytics/telemetry/TelemetryEvent.h"
#include "analytics/telemetry/TelemetryXml.h"
#include "core/storage/DeviceStorageTypes.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/thread/ConcurrentQueue.h"

#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace Brisko::Services::Telemetry
{
// The telemetry front end: events declared in the resource "AnalyticsEventStructure" are made, filled
// and sent from any thread; the component queues them and hands them to the analytics manager each
// frame on the main thread.
class Analytics final : public engine::Component, public Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(Analytics, "Brisko.Services.Telemetry.Analytics")

public:
    static constexpr const char* ANALYTICS_STRUCTURE_FILENAME = "AnalyticsEventStructure";
    static constexpr const char* kID = "AnalyticsWrapper";

    using EventQueue = engine::ConcurrentQueue<std::shared_ptr<TelemetryEvent>>;

    Analytics() = default;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published component; main thread.
    static Analytics* Get() { return engine::Published<Analytics>(); }
    // A new event of the catalogue, or null (with a silent assert) when the catalogue lacks the name.
    // Any thread, once a component has loaded the catalogue.
    static std::shared_ptr<TelemetryEvent> MakeEvent(const std::string& i_name);
    // Queues the event of the published component; dropped when none is published. Any thread.
    static void SendToPublished(std::shared_ptr<TelemetryEvent> i_event);

    // Any thread.
    void SendEvent(std::shared_ptr<TelemetryEvent> i_event);
    void SetUserProperty(const std::string& i_name, const std::string& i_value);
    [[nodiscard]] std::string GetID() const override { return kID; }

    // Set on the scene; when empty, filled on creation.
    engine::ObjectRef<Brisko::Services::Analytics::AnalyticsManager> m_analyticsMang;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadConfigXML();

    // The published component's queue, for senders on any thread.
    static inline std::mutex ms_queueMutex;
    static inline std::shared_ptr<EventQueue> ms_publishedQueue;
    // Event name -> catalogue entry, shared by every component.
    static inline std::shared_mutex ms_configMutex;
    static inline std::unordered_map<std::string, std::shared_ptr<Telemetry::AnalyticsXMLEvent>> m_eventsConfig;

    engine::ServiceToken m_publication;
    std::shared_ptr<EventQueue> m_eventsQueue = std::make_shared<EventQueue>();
};
} // namespace Brisko::Services::Telemetry
