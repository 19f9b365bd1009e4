/*
 * Turns the catalogue text into an index from identifier to event and sends events out of it by
 * key. Load parses the text and fills the index; SendEvent finds the entry, makes sure its
 * parameter plan fits the current parameter store, and passes both to the app's analytics manager.
 * The plan is cached in the index entry, so it is shared by later sends of the same event and goes
 * away with the index on a reload.
 */
#include "analytics/catalogue/AnalyticsEventData.h"

#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/NewAnalyticEvent.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
using Brisko::Toolbox::DeviceStorage::EStorageOperationType;
using Brisko::Toolbox::Logging::BriskoLogger;

void AnalyticsEventData::Awake()
{
    m_publication = engine::Publish<AnalyticsEventData>(this);
}

void AnalyticsEventData::Load()
{
    if (DeviceStorageManager::AreReadsBanned())
    {
        return;
    }
    // Done before the text is read, so IsLoaded is true even when reading fails. On a reload this
    // also drops the old index and its cached plans.
    m_events.emplace();
    std::string error;
    std::optional<AnalyticsEventStructure> read =
        engine::xml::FromXml<AnalyticsEventStructure>(m_eventStructureXML, &error);
    if (!read)
    {
        BriskoLogger::LogErrorFmt(GetID(), "The event catalogue could not be read: {0}", error);
        // An empty catalogue instead of null lets the loop below run zero times without a special
        // case.
        m_eventStructureData = std::make_shared<AnalyticsEventStructure>();
    }
    else
    {
        m_eventStructureData = std::make_shared<AnalyticsEventStructure>(std::move(*read));
    }
    for (AnalyticsXMLEvent& event : m_eventStructureData->Events())
    {
        // Events share ownership of the catalogue, so queued ones outlive a reload.
        std::shared_ptr<AnalyticsXMLEvent> shared(m_eventStructureData, &event);
        if (!m_events->try_emplace(event.m_identifier, CatalogueEvent{std::move(shared), nullptr}).second)
        {
            BriskoLogger::LogErrorFmt(GetID(), "Event {0} is declared twice; the first entry is kept.",
                                      event.m_identifier);
        }
    }
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
}

bool AnalyticsEventData::SendEvent(const std::string& i_eventID)
{
    if (!m_events)
    {
        return false;
    }
    QuellmoorAnalyticsManager* manager = QuellmoorAnalyticsManager::Get();
    if (manager == nullptr || !manager->IsInitialised())
    {
        return false;
    }
    const auto found = m_events->find(i_eventID);
    if (found == m_events->end())
    {
        return false;
    }
    CatalogueEvent& entry = found->second;
    // The plan is made on the first send and reused while it fits the store and this event.
    // Without a store the cached plan is passed on as it is, which may be null.
    if (const AnalyticsParameterData* store = AnalyticsParameterData::Instance();
        store != nullptr && (!entry.m_plan || !entry.m_plan->Fits(store, entry.m_spec.get())))
    {
        entry.m_plan = std::make_shared<const EventParameterPlan>(*store, *entry.m_spec);
    }
    // Built at once by the manager.
    manager->SendEvent(std::make_shared<NewAnalyticEvent>(entry.m_spec, entry.m_plan));
    // True means handed to the manager, not delivered to a provider.
    return true;
}

AnalyticsXMLEvent* AnalyticsEventData::EventData(std::size_t i_index) const
{
    if (!m_eventStructureData || i_index >= m_eventStructureData->Events().size())
    {
        return nullptr;
    }
    // Unlike FindEvent, this pointer shares no ownership, so do not keep it across a Load, which
    // replaces the catalogue.
    return &m_eventStructureData->Events()[i_index];
}

std::shared_ptr<AnalyticsXMLEvent> AnalyticsEventData::FindEvent(const std::string& i_eventID) const
{
    if (!m_events)
    {
        return nullptr;
    }
    const auto found = m_events->find(i_eventID);
    return found == m_events->end() ? nullptr : found->second.m_spec;
}

bool AnalyticsEventData::Save()
{
    if (DeviceStorageManager::AreWritesBanned() || !m_eventStructureData)
    {
        return false;
    }
    const std::string path = engine::Files::Combine(engine::DataFolder::Path(), kSaveFileName);
    // The folder must exist before the write. If creating it fails, the write is skipped, so
    // LastError below still concerns the step that failed.
    if (!engine::Files::CreateDirectories(engine::DataFolder::Path()) ||
        !engine::Files::WriteAtomicText(path, engine::xml::ToXml(*m_eventStructureData)))
    {
        BriskoLogger::LogErrorFmt(GetID(), "The event catalogue could not be written: {0}", engine::Files::LastError());
        return false;
    }
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Write);
    return true;
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
