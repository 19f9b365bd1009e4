/*
 * Runs advert-specific operations over the registered adapters, building on the shared aggregator
 * for storage and start-up. The two start-up methods pass it small callbacks that ask an adapter's
 * state and start it, and differ only in the on-boot filter. The remaining methods query
 * initialisation or pass consent choices on to the adapters.
 */
#include "ads/service/AdServiceAggregator.h"

namespace Brisko::Services::Ads
{
using AdsModelLayer::IAdService;
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceObjectRef;

AdServiceAggregator::AdServiceAggregator()
    : ServiceAggregator(BriskoServiceIDConstants::ADS, [](IAdService& i_service) { return i_service.GetAdServiceID(); })
{
}

void AdServiceAggregator::InitBootTimeAdServices()
{
    InitAllUninitialised(
        [](IAdService& i_service) { return i_service.AdService_IsInitialised(); },
        [](IAdService& i_service, const ServiceObjectRef& i_settings) { i_service.AdService_Init(i_settings); }, true,
        [](IAdService& i_service) { return i_service.AdService_ShouldThisServiceBeInitialisedOnBoot(); });
}

void AdServiceAggregator::InitAllUninitialisedAdServices()
{
    InitAllUninitialised(
        [](IAdService& i_service) { return i_service.AdService_IsInitialised(); },
        [](IAdService& i_service, const ServiceObjectRef& i_settings) { i_service.AdService_Init(i_settings); }, true);
}

bool AdServiceAggregator::AreAllAdServicesInitialised() const
{
    for (const auto& [id, service] : GetAllServices())
    {
        // One adapter that is not ready settles the answer, so the walk stops there.
        if (!service->AdService_IsInitialised())
        {
            return false;
        }
    }
    return true;
}

IAdService* AdServiceAggregator::GetAnyInitialisedAdService() const
{
    for (const auto& [id, service] : GetAllServices())
    {
        if (service->AdService_IsInitialised())
        {
            return service;
        }
    }
    return nullptr;
}

void AdServiceAggregator::GiveGDPRConsent(bool i_bConsent)
{
    // The choice is passed on and not stored by this method, so an adapter registered afterwards
    // does not get it from this call.
    ForEachService([i_bConsent](IAdService& i_service) { i_service.AdService_GiveGDPRConsent(i_bConsent); });
}

void AdServiceAggregator::SetAdvertiserTrackingConsent(bool i_bTrackingAllowed)
{
    ForEachService([i_bTrackingAllowed](IAdService& i_service)
                   { i_service.AdService_SetAdvertiserTrackingConsent(i_bTrackingAllowed); });
}
} // namespace Brisko::Services::Ads
