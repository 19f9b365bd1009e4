/*
 * Gathers named measure sets for one analytics event and writes their data into a dictionary. Sets
 * are included by hand or by BuildEvent, which adds the shared ones of AnalyticsManager; the push
 * methods then load and write them in the order of inclusion. Reset empties the list, so sets must
 * be included again after it. The optional service list decides separately where the event may go.
 */
#include "analytics/service/AnalyticEvent.h"

#include "analytics/service/AnalyticsManager.h"
#include "analytics/service/MeasureSet.h"

namespace Brisko::Services::Analytics
{
using ServicesFoundation::ServiceProviderID;
using ServicesFoundation::ServiceProviderIDConstants;

AnalyticEvent::AnalyticEvent(std::shared_ptr<const AnalyticsDictionary> i_passedInData)
    : m_passedInData(std::move(i_passedInData))
{
    Reset();
}

AnalyticEvent::AnalyticEvent(std::shared_ptr<const AnalyticsDictionary> i_passedInData, std::string i_name,
                             std::string i_description)
    : m_passedInData(std::move(i_passedInData)), m_eventName(std::move(i_name)), m_eventDesc(std::move(i_description))
{
    Reset();
}

void AnalyticEvent::Reset()
{
    m_measureSetsIncluded.clear();
    m_bBuilt = false;
}

void AnalyticEvent::IncludeMeasureSet(const std::string& i_name,
                                      std::shared_ptr<AnalyticsMeasureSets::MeasureSet> i_set)
{
    if (!i_set)
    {
        return;
    }
    // The first set under a name wins; a later one is dropped, so an event's own set takes
    // precedence over a shared set of the same name added by BuildEvent.
    for (const auto& entry : m_measureSetsIncluded)
    {
        if (entry.first == i_name)
        {
            return;
        }
    }
    m_measureSetsIncluded.emplace_back(i_name, std::move(i_set));
}

bool AnalyticEvent::ShouldBeSentToService(const ServiceProviderID& i_provider) const
{
    // A missing or empty list means no restriction, so every provider qualifies.
    if (!m_sendToServices || m_sendToServices->empty())
    {
        return true;
    }
    return m_sendToServices->count(i_provider.GetIDValue()) != 0;
}

bool AnalyticEvent::ShouldNotBeSent() const
{
    // NONE in the list holds the event back even if other services are listed too.
    return m_sendToServices && m_sendToServices->count(ServiceProviderIDConstants::NONE.GetIDValue()) != 0;
}

void AnalyticEvent::BuildEvent()
{
    AnalyticsManager* manager = AnalyticsManager::Get();
    if (manager != nullptr && manager->ShouldIncludeDefaultMeasureSetsInEvents())
    {
        if (std::shared_ptr<AnalyticsMeasureSets::MeasureSet> metadata = manager->GetSharedEventMetadata())
        {
            // The cast is unchecked, so the manager's shared metadata must really be an
            // AnalyticEventMetadata. The trigger is recorded on each build.
            static_cast<AnalyticsStorage::AnalyticEventMetadata&>(*metadata).RecordTriggered();
            IncludeMeasureSet(metadata->GetMeasureSetName(), metadata);
        }
        if (std::shared_ptr<AnalyticsMeasureSets::MeasureSet> universal = manager->GetSharedUniversalMeasureSet())
        {
            IncludeMeasureSet(universal->GetMeasureSetName(), universal);
        }
    }
    m_bBuilt = true;
}

void AnalyticEvent::LoadAllData()
{
    for (const auto& entry : m_measureSetsIncluded)
    {
        entry.second->LoadData();
    }
}

void AnalyticEvent::PushDataToDict(AnalyticsDictionary& io_dict)
{
    PushDataToDict(ServiceProviderIDConstants::NONE, io_dict);
}

void AnalyticEvent::PushDataToDict(const ServiceProviderID&, AnalyticsDictionary& io_dict)
{
    for (const auto& entry : m_measureSetsIncluded)
    {
        // Loaded right before writing, so the dictionary gets current data even without an earlier
        // LoadAllData.
        entry.second->LoadData();
        entry.second->PushDataToDict(io_dict);
    }
}

void AnalyticEvent::PushDataToDict_Minimal(const ServiceProviderID& i_provider, AnalyticsDictionary& io_dict)
{
    static const std::unordered_set<std::string> s_retained{
        AnalyticsStorage::AnalyticEventMetadata::MeasureId_MEASURE_DATE};
    // The full data is written first and then reduced to the measure date.
    PushDataToDict(i_provider, io_dict);
    RemoveUnwantedEntries(io_dict, s_retained);
}

void AnalyticEvent::PushDataPostProcess(AnalyticsDictionary& io_dict)
{
    PushDataPostProcess(ServiceProviderIDConstants::NONE, io_dict);
}

void AnalyticEvent::PushDataPostProcess(const ServiceProviderID&, AnalyticsDictionary&) {}
} // namespace Brisko::Services::Analytics
