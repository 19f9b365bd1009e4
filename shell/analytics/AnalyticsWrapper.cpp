/*
 * Turns a catalogue of event descriptions into events and carries those from the sending threads
 * to the analytics manager. Awake loads the catalogue and publishes the wrapper's queue; after
 * that MakeEvent copies a catalogue entry into an event, Add fills its parameters, Send puts it on
 * the published queue and Update empties that queue into the manager. The catalogue and the
 * pointer to the published queue are static, with one mutex each, and a queue has a mutex of its
 * own.
 */
#include "shell/analytics/AnalyticsWrapper.h"

#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "core/assets/AssetLoadingUtil.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/logging/BriskoLogger.h"

#include <algorithm>

namespace Quellmoor::Analytics
{
using Brisko::Toolbox::Logging::BriskoLogger;

namespace AnalyticsWrap1
{
bool ShouldSendThisEventToThisServiceProvider(AnalyticsXMLEvent& io_event, const std::string& i_providerId)
{
    // A set that is present but empty lets no provider through, unlike a missing set.
    const auto set = io_event.GetSendToServiceProvidersAsStringSet();
    return !set || set->count(i_providerId) != 0;
}
} // namespace AnalyticsWrap1

AEvent::AEvent(AnalyticsWrap1::AnalyticsXMLEvent& i_spec)
{
    m_eventName = i_spec.GetName();
    m_eventDesc = i_spec.GetDescription();
    m_bAllowsDynamicParameters = i_spec.AllowsDynamicParameters();
    m_sendToServices = i_spec.GetSendToServiceProvidersAsStringSet();
    for (const AnalyticsWrap1::AnalyticsParameter& parameter : i_spec.GetParameters())
    {
        // Declared names go in first and without a value, so Add later fills them in place and the
        // catalogue's order is kept.
        m_parameters.emplace_back(parameter.GetName(), Value());
        m_optionals.emplace(parameter.GetName(), parameter.IsOptional());
    }
}

AEvent& AEvent::Add(const std::string& i_name, Value i_value)
{
    const bool supported = std::holds_alternative<std::string>(i_value) || std::holds_alternative<float>(i_value) ||
                           std::holds_alternative<std::int32_t>(i_value) || std::holds_alternative<bool>(i_value) ||
                           std::holds_alternative<std::int64_t>(i_value);
    BriskoLogger::AssertFmt(supported, kLogTag, "Parameter '{0}' type not supported.", i_name);
    const auto it = std::find_if(m_parameters.begin(), m_parameters.end(),
                                 [&i_name](const auto& i_entry) { return i_entry.first == i_name; });
    if (!m_bAllowsDynamicParameters)
    {
        BriskoLogger::AssertFmt(it != m_parameters.end(), kLogTag,
                                "Parameter '{0}' not found in event config for event '{1}'.", i_name, m_eventName);
    }
    // Adding a name twice keeps the last value; a name not yet in the list goes to the end.
    if (it != m_parameters.end())
    {
        it->second = std::move(i_value);
    }
    else
    {
        m_parameters.emplace_back(i_name, std::move(i_value));
    }
    return *this;
}

// The pointer leads into the parameter list, so a later Add of a new name can invalidate it.
const AEvent::Value* AEvent::Find(std::string_view i_name) const
{
    for (const auto& [name, value] : m_parameters)
    {
        if (name == i_name)
        {
            return std::holds_alternative<std::monostate>(value) ? nullptr : &value;
        }
    }
    return nullptr;
}

void AEvent::Send()
{
    // The event must already be owned by a shared_ptr, as those from MakeEvent are; otherwise
    // shared_from_this throws.
    AnalyticsWrapper::Enqueue(shared_from_this());
}

void AEvent::PushDataToDict(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_provider,
                            Brisko::Services::Analytics::AnalyticsDictionary& io_dict)
{
    AnalyticEvent::PushDataToDict(i_provider, io_dict);
    for (const auto& [name, value] : m_parameters)
    {
        const auto optional = m_optionals.find(name);
        // Only a declared, required parameter causes the warning, since a dynamic one has no entry
        // in m_optionals. The parameter is added to the dictionary in either case.
        if (std::holds_alternative<std::monostate>(value) && optional != m_optionals.end() && !optional->second)
        {
            BriskoLogger::LogWarningFmt(kLogTag, "The parameter '{0}' is missing a value for event '{1}'.", name,
                                        m_eventName);
        }
        io_dict.Add(name, value);
    }
}

std::shared_ptr<AEvent> AnalyticsWrapper::MakeEvent(const std::string& i_name)
{
    // Held until the event is built, because the constructor reads the entry by reference and a
    // reload or a clear could change it meanwhile.
    std::lock_guard lock(ms_configMutex);
    const auto it = m_eventsConfig.find(i_name);
    if (it == m_eventsConfig.end())
    {
        BriskoLogger::AssertFmt(false, kLogTag, "Event '{0}' not found in event config.", i_name);
        return nullptr;
    }
    return std::make_shared<AEvent>(it->second);
}

// Events made earlier hold their own copies of name and parameters and are not affected; MakeEvent
// finds nothing until the next load.
void AnalyticsWrapper::ClearCatalogue()
{
    std::lock_guard lock(ms_configMutex);
    m_eventsConfig.clear();
}

// Hands out shared ownership, so a sender can finish its push even if OnDestroy drops the queue in
// between.
std::shared_ptr<AnalyticsWrapper::EventQueue> AnalyticsWrapper::LiveQueue()
{
    std::lock_guard lock(ms_liveMutex);
    return ms_liveQueue;
}

void AnalyticsWrapper::Enqueue(std::shared_ptr<AEvent> i_event)
{
    const std::shared_ptr<EventQueue> queue = LiveQueue();
    if (!queue || !i_event)
    {
        return;
    }
    std::lock_guard lock(queue->m_mutex);
    queue->m_events.push_back(std::move(i_event));
}

void AnalyticsWrapper::SendEvent(std::shared_ptr<AEvent> i_event)
{
    if (!i_event)
    {
        return;
    }
    std::lock_guard lock(m_eventsQueue->m_mutex);
    m_eventsQueue->m_events.push_back(std::move(i_event));
}

void AnalyticsWrapper::SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    // Goes straight to the manager, so a property can overtake events that are still waiting in
    // the queue.
    if (auto* manager = m_analyticsMang.Get())
    {
        manager->SetUserProperty(i_name, i_value);
    }
}

void AnalyticsWrapper::Awake()
{
    // A manager assigned beforehand is kept.
    if (!m_analyticsMang)
    {
        m_analyticsMang = Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get();
    }
    LoadConfigXML(false);
    {
        std::lock_guard lock(ms_liveMutex);
        ms_liveQueue = m_eventsQueue;
    }
    ms_instance.store(this);
}

void AnalyticsWrapper::OnDestroy()
{
    // The exchange succeeds only while this is still the last wrapper. If A and then B were
    // created, destroying A finds B in place and leaves B's queue live.
    AnalyticsWrapper* self = this;
    if (ms_instance.compare_exchange_strong(self, nullptr))
    {
        std::lock_guard lock(ms_liveMutex);
        ms_liveQueue.reset();
    }
}

void AnalyticsWrapper::Update()
{
    std::deque<std::shared_ptr<AEvent>> events;
    {
        std::lock_guard lock(m_eventsQueue->m_mutex);
        // Swapping keeps the lock short and lets the manager run without it, so an event sent from
        // inside SendEvent waits for the next frame instead of deadlocking.
        events.swap(m_eventsQueue->m_events);
    }
    auto* manager = m_analyticsMang.Get();
    // Without a manager the events just taken out are dropped, so they do not pile up.
    if (manager == nullptr)
    {
        return;
    }
    for (std::shared_ptr<AEvent>& event : events)
    {
        manager->SendEvent(std::move(event));
    }
}

void AnalyticsWrapper::LoadConfigXML(bool /*i_bReload*/)
{
    using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
    if (DeviceStorageManager::AreReadsBanned())
    {
        return;
    }
    std::optional<AnalyticsWrap1::AnalyticsEventStructure> structure =
        Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLResources<
            AnalyticsWrap1::AnalyticsEventStructure>(ANALYTICS_STRUCTURE_FILENAME);
    if (structure)
    {
        std::lock_guard lock(ms_configMutex);
        for (AnalyticsWrap1::AnalyticsXMLEvent& event : structure->m_event)
        {
            event.Prep();
            // Copied out before the event is moved into the table in the next statement. A name
            // that is already there is replaced, while older entries absent from this load stay.
            std::string name = event.GetName();
            m_eventsConfig.insert_or_assign(std::move(name), std::move(event));
        }
    }
    DeviceStorageManager::OnDeviceStorageUsed(this, Brisko::Toolbox::DeviceStorage::EStorageOperationType::Read);
}

} // namespace Quellmoor::Analytics
