#pragma once

#include "analytics/service/AnalyticsDictionary.h"
#include "core/services/ServiceIdentifiers.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Brisko::Services::Analytics
{
namespace AnalyticsMeasureSets
{
class MeasureSet;
}

using ProviderIDSet = std::unordered_set<std::string>;

// Base of every analytics event: name, send-to filter, included measure sets and the push protocol an
// adapter uses to turn the event into name + parameters. Built once when handed to the manager, then
// queued and pushed once per adapter.
class AnalyticEvent
{
public:
    explicit AnalyticEvent(std::shared_ptr<const AnalyticsDictionary> i_passedInData = nullptr);
    virtual ~AnalyticEvent() = default;
    AnalyticEvent(const AnalyticEvent&) = delete;
    AnalyticEvent& operator=(const AnalyticEvent&) = delete;

    // Empties the included sets and clears the built flag.
    void Reset();
    [[nodiscard]] const std::string& GetName() const { return m_eventName; }
    [[nodiscard]] const std::string& GetDescription() const { return m_eventDesc; }
    [[nodiscard]] bool IsBuilt() const { return m_bBuilt; }

    // A null set is ignored; the first set under a name stays.
    void IncludeMeasureSet(const std::string& i_name, std::shared_ptr<AnalyticsMeasureSets::MeasureSet> i_set);
    [[nodiscard]] std::size_t GetIncludedMeasureSetCount() const { return m_measureSetsIncluded.size(); }

    // True when the send-to set is missing or empty, else whether it holds the provider's id.
    [[nodiscard]] bool ShouldBeSentToService(const ServicesFoundation::ServiceProviderID& i_provider) const;
    // True exactly when the send-to set holds "None".
    [[nodiscard]] bool ShouldNotBeSent() const;
    [[nodiscard]] const std::shared_ptr<const ProviderIDSet>& GetSendToServices() const { return m_sendToServices; }

    // With the manager including default measure sets: records the trigger in the record's metadata and
    // includes it and the universal set. Sets the built flag.
    virtual void BuildEvent();
    // LoadData on every included set, in inclusion order.
    virtual void LoadAllData();
    // The provider form with "None".
    virtual void PushDataToDict(AnalyticsDictionary& io_dict);
    // Every included set loads and pushes its keys.
    virtual void PushDataToDict(const ServicesFoundation::ServiceProviderID& i_provider, AnalyticsDictionary& io_dict);
    // The provider push, keeping of the measure-set keys only "d".
    virtual void PushDataToDict_Minimal(const ServicesFoundation::ServiceProviderID& i_provider,
                                        AnalyticsDictionary& io_dict);
    // The provider form with "None".
    virtual void PushDataPostProcess(AnalyticsDictionary& io_dict);
    // Hook for rewriting a filled dictionary; the base does nothing.
    virtual void PushDataPostProcess(const ServicesFoundation::ServiceProviderID& i_provider,
                                     AnalyticsDictionary& io_dict);

protected:
    // For a subclass that knows its name and description when it is made.
    AnalyticEvent(std::shared_ptr<const AnalyticsDictionary> i_passedInData, std::string i_name,
                  std::string i_description);

    static void RemoveUnwantedEntries(AnalyticsDictionary& io_dict,
                                      const std::unordered_set<std::string>& i_keysToRetain)
    {
        io_dict.RetainOnly(i_keysToRetain);
    }
    void MarkBuilt() { m_bBuilt = true; }

    std::vector<std::pair<std::string, std::shared_ptr<AnalyticsMeasureSets::MeasureSet>>> m_measureSetsIncluded;
    std::shared_ptr<const AnalyticsDictionary> m_passedInData;
    bool m_bBuilt = false;
    std::string m_eventName = "DefaultEventName";
    std::string m_eventDesc = "DefaultEventDesc";
    // Null or empty: every provider; holding "None": none.
    std::shared_ptr<const ProviderIDSet> m_sendToServices;
};
} // namespace Brisko::Services::Analytics
