/*
 * Passes the app's attribution requests on to the Singular adapter. The adapter is looked up
 * afresh for each request instead of being remembered, so one that is registered later is found
 * without further set-up. Both sending methods drop the request quietly when the lookup gives
 * null, and the adapter itself decides whether it is ready to send.
 */
#include "analytics/attribution/QuellmoorSingularAppAttributionHandler.h"

#include "analytics/attribution/AppAttributionManager.h"
#include "analytics/attribution/AppAttributionStructure.h"
#include "analytics/attribution/SingularAdapterConstants.h"
#include "analytics/attribution/SingularBase.h"

namespace Quellmoor::Services::AppAttribution
{
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularAdapterConstants;
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularBase;
using Brisko::Services::AppAttribution::AppAttributionManager;
using Brisko::Services::AppAttribution::IAppAttributionService;

Brisko::Services::ServicesFoundation::ServiceProviderID
QuellmoorSingularAppAttributionHandler::GetAppAttributionServiceType() const
{
    return SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR;
}

SingularBase* QuellmoorSingularAppAttributionHandler::FindSingularAdapter() const
{
    AppAttributionManager* manager = AppAttributionManager::Get();
    if (manager == nullptr)
    {
        return nullptr;
    }
    IAppAttributionService* service =
        manager->GetUnderlyingService(SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR);
    // The id is checked on the adapter as well, because being filed under "Singular" does not
    // prove that it reports that id.
    if (service == nullptr ||
        !(service->GetAppAttributionServiceTypeID() == SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR))
    {
        return nullptr;
    }
    // The cast is needed because the event calls belong to SingularBase and not to the service
    // interface. It gives null for an adapter of another type.
    return dynamic_cast<SingularBase*>(service);
}

void QuellmoorSingularAppAttributionHandler::SendEvent_FTUEStepComplete(const std::string& i_stepID,
                                                                        engine::TimeSpan i_duration)
{
    if (SingularBase* adapter = FindSingularAdapter())
    {
        adapter->SendEvent_TutorialComplete(i_stepID, i_duration);
    }
}

void QuellmoorSingularAppAttributionHandler::SendEvent(AppAttributionCustomEvent* i_spec,
                                                       std::string& o_attributionSystem,
                                                       std::string& o_acquisitionChannel)
{
    // Both outputs are written before the checks, so the early return below leaves them set.
    o_attributionSystem = SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR.GetIDValue();
    o_acquisitionChannel.clear();
    if (i_spec == nullptr ||
        !i_spec->ShouldBeSentToService(SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR))
    {
        return;
    }
    if (SingularBase* adapter = FindSingularAdapter())
    {
        // The provider receives the event's name from the table, not the identifier the app asked
        // for.
        adapter->SendEvent(i_spec->GetName());
    }
}

void QuellmoorSingularAppAttributionHandler::ProcessAppAttributionData(
    const std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>& i_data, bool& o_bProcessed,
    bool& o_bReported)
{
    // Both flags follow from the data being there, so the manager marks attribution as reported as
    // soon as it passes non-null data.
    o_bProcessed = i_data != nullptr;
    o_bReported = i_data != nullptr;
}

IAppAttributionService* QuellmoorSingularAppAttributionHandler::GetUnderlyingService() const
{
    return FindSingularAdapter();
}
} // namespace Quellmoor::Services::AppAttribution
