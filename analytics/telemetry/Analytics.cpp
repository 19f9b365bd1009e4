/*
 * Loads the event catalogue, creates events from it and carries finished events to the analytics
 * manager. Senders on any thread push into a queue, and Update empties it once a frame and passes
 * the events on in turn. One mutex guards the pointer to the published queue and a shared mutex
 * guards the catalogue, so many threads can look up events at once while a load has it to itself.
 */
#include "analytics/telemetry/Analytics.h"

#include "core/assets/AssetLoadingUtil.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/logging/BriskoLogger.h"

#include <mutex>

namespace Brisko::Services::Telemetry
{
using Toolbox::DeviceStorage::DeviceStorageManager;
using Toolbox::DeviceStorage::EStorageOperationType;
using Toolbox::Logging::BriskoLogger;

void Analytics::Awake()
{
    if (!m_analyticsMang)
    {
        m_analyticsMang = Brisko::Services::Analytics::AnalyticsManager::Get();
    }
    // The catalogue is loaded before publication, so whoever finds this component can already make
    // events.
    LoadConfigXML();
    m_publication = engine::Publish<Analytics>(this);
    std::lock_guard lock(ms_queueMutex);
    ms_publishedQueue = m_eventsQueue;
}

void Analytics::OnDestroy()
{
    // A component that is no longer the published one leaves the shared pointer alone, as it may
    // now belong to its successor.
    if (m_publication.IsPublished())
    {
        m_publication.Reset();
        std::lock_guard lock(ms_queueMutex);
        ms_publishedQueue.reset();
    }
}

void Analytics::LoadConfigXML()
{
    std::unique_lock lock(ms_configMutex);
    // Each load starts from an empty catalogue.
    m_eventsConfig.clear();
    if (DeviceStorageManager::AreReadsBanned())
    {
        return;
    }
    std::optional<Telemetry::AnalyticsEventStructure> structure =
        Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLResources<Telemetry::AnalyticsEventStructure>(
            ANALYTICS_STRUCTURE_FILENAME);
    if (structure)
    {
        for (Telemetry::AnalyticsXMLEvent& event : structure->m_event)
        {
            // Prepared here, on the main thread, so that events made on other threads only read it.
            auto shared = std::make_shared<Telemetry::AnalyticsXMLEvent>(std::move(event));
            shared->Prep();
            // A copy, because the message below still needs the name after the entry has been
            // offered to the map.
            const std::string name = shared->GetName();
            if (!m_eventsConfig.try_emplace(name, std::move(shared)).second)
            {
                BriskoLogger::LogErrorFmt(kID, "Event '{0}' is declared twice; the first entry is kept.", name);
            }
        }
    }
    // Released before the notification, since this mutex is not recursive and a listener that made
    // an event would otherwise block.
    lock.unlock();
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
}

std::shared_ptr<TelemetryEvent> Analytics::MakeEvent(const std::string& i_name)
{
    std::shared_ptr<Telemetry::AnalyticsXMLEvent> spec;
    {
        std::shared_lock lock(ms_configMutex);
        if (const auto found = m_eventsConfig.find(i_name); found != m_eventsConfig.end())
        {
            // The shared pointer keeps the entry alive even if a reload clears the map meanwhile.
            spec = found->second;
        }
    }
    if (!spec)
    {
        BriskoLogger::AssertFmt(false, kID, "Event '{0}' not found in event config.", i_name);
        return nullptr;
    }
    return std::make_shared<TelemetryEvent>(spec);
}

void Analytics::SendToPublished(std::shared_ptr<TelemetryEvent> i_event)
{
    // Holding a copy lets the push happen outside the lock and keeps the queue alive if its
    // component is destroyed in between.
    std::shared_ptr<EventQueue> queue;
    {
        std::lock_guard lock(ms_queueMutex);
        queue = ms_publishedQueue;
    }
    if (queue && i_event)
    {
        queue->Push(std::move(i_event));
    }
}

void Analytics::SendEvent(std::shared_ptr<TelemetryEvent> i_event)
{
    if (i_event)
    {
        m_eventsQueue->Push(std::move(i_event));
    }
}

void Analytics::SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    if (Brisko::Services::Analytics::AnalyticsManager* manager = m_analyticsMang.Get())
    {
        manager->SetUserProperty(i_name, i_value);
    }
}

void Analytics::Update()
{
    std::vector<std::shared_ptr<TelemetryEvent>> events = m_eventsQueue->DrainAll();
    if (events.empty())
    {
        return;
    }
    Brisko::Services::Analytics::AnalyticsManager* manager = m_analyticsMang.Get();
    if (manager == nullptr)
    {
        // The queue has already been drained here, so without a manager these events are dropped
        // and not retried.
        return;
    }
    for (std::shared_ptr<TelemetryEvent>& event : events)
    {
        manager->SendEvent(std::move(event));
    }
}
} // namespace Brisko::Services::Telemetry
