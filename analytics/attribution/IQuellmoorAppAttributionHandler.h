/*
 * Sets the contract between the app's attribution manager and one provider. The manager picks a
 * handler by its service type or sends to the whole list, and acts on what comes back through the
 * output flags: a reported result or a successful save changes the manager's own record. Stored
 * data is asked for in two steps, first whether there is some and then for the data itself.
 */
#pragma once

#include "analytics/attribution/IAppAttributionService.h"
#include "engine/nrbf/Nrbf.h"
#include "engine/time/DateTime.h"

#include <memory>
#include <string>

namespace Quellmoor::Services::AppAttribution
{
class AppAttributionCustomEvent;

// Turns the app's attribution requests into the calls of one provider.
class IQuellmoorAppAttributionHandler
{
public:
    virtual ~IQuellmoorAppAttributionHandler() = default;

    [[nodiscard]] virtual Brisko::Services::ServicesFoundation::ServiceProviderID
    GetAppAttributionServiceType() const = 0;
    virtual void SendEvent_FTUEStepComplete(const std::string& i_stepID, engine::TimeSpan i_duration) = 0;
    virtual void SendEvent(AppAttributionCustomEvent* i_spec, std::string& o_attributionSystem,
                           std::string& o_acquisitionChannel) = 0;
    // Setting o_bReported makes the manager mark attribution as reported, which ends its init-done
    // events.
    virtual void
    ProcessAppAttributionData(const std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>& i_data,
                              bool& o_bProcessed, bool& o_bReported) = 0;
    [[nodiscard]] virtual Brisko::Services::AppAttribution::IAppAttributionService* GetUnderlyingService() const = 0;
    // The manager fetches stored data only after this has answered true.
    [[nodiscard]] virtual bool HasStoredAppAttributionInfo() const = 0;
    [[nodiscard]] virtual std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>
    GetAppAttributionDataFromStoredInfo() const = 0;
    // Setting o_bSuccess makes the manager mark its record dirty.
    virtual void SaveAppAttributionDataToStoredInfo(
        const std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>& i_data, bool& o_bSuccess) = 0;
};

// Where handlers would keep provider data between runs; nothing is kept, and it is never
// written to disk.
class QuellmoorAppAttributionStoredInfo
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{
        "Quellmoor.Services.AppAttribution.QuellmoorAppAttributionStoredInfo", engine::nrbf::kGameLibrary};
    // Empty because the type has no fields to visit.
    template <class A>
    void NrbfMembers(A&)
    {
    }
    void SafetyChecks() {}
};

struct QuellmoorAppAttributionCustomEventKeys
{
    static constexpr const char* TEST_EVENT = "TestEvent";
    static constexpr const char* TEST_MILESTONE_COMPLETED = "TestMilestoneCompleted";
};
} // namespace Quellmoor::Services::AppAttribution
