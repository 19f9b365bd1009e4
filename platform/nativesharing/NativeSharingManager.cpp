/*
 * Initialises the sharing providers, files the game's placements by id and turns a placement into
 * a NativeShareSpec for the aggregator. Sharing by id finds the placement and hands it to the
 * overload that does the building. Both overloads refuse to work until Init has finished, which
 * also guarantees that the aggregator exists.
 */
#include "platform/nativesharing/NativeSharingManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "engine/object/Services.h"

namespace Brisko::Services::Platform::NativeSharing
{
using ServicesFoundation::BriskoServiceIDConstants;

NativeSharingManager* NativeSharingManager::Get()
{
    return engine::Published<NativeSharingManager>();
}

void NativeSharingManager::Awake()
{
    m_publication = engine::Publish<NativeSharingManager>(this);
}

void NativeSharingManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        BriskoServiceIDConstants::NATIVE_SHARING, io_hooks);
}

void NativeSharingManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>&)
{
    if (m_bInitialised)
    {
        return;
    }
    // The hook list is preprocessed first, because both registration and initialisation below read
    // it.
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&NativeSharingServiceProviders);
    m_nativeSharingServiceAggregator = std::make_unique<NativeSharingServiceAggregator>();
    m_nativeSharingServiceAggregator->RegisterTheseProviders(&NativeSharingServiceProviders);
    m_nativeSharingServiceAggregator->InitTheseNativeSharingServices(&NativeSharingServiceProviders);

    m_INativeSharePlacementByID.clear();
    for (const PlacementPtr& placement : CreateNativeSharingPlacements())
    {
        if (placement)
        {
            // Null placements are skipped, and a repeated id replaces the earlier placement.
            m_INativeSharePlacementByID[placement->GetNativeSharePlacementID()] = placement;
        }
    }
    // Set last, so a share attempted while placements are being created returns false.
    m_bInitialised = true;
}

bool NativeSharingManager::PerformNativeShare(const std::string& i_placementID)
{
    if (i_placementID.empty() || !m_bInitialised)
    {
        return false;
    }
    const auto found = m_INativeSharePlacementByID.find(i_placementID);
    return found != m_INativeSharePlacementByID.end() && PerformNativeShare(found->second);
}

bool NativeSharingManager::PerformNativeShare(const PlacementPtr& i_placement)
{
    if (!i_placement || !m_bInitialised)
    {
        return false;
    }
    const std::shared_ptr<INativeShareSpecBuilder> builder = i_placement->GetNativeShareSpecBuilder();
    if (!builder)
    {
        return false;
    }
    NativeShareSpec spec;
    spec.SetSharingActionTitle(builder->GetSharingActionTitle());

    // Start from the default destinations; they stay in use when the strict set is missing or
    // empty.
    std::vector<ENativeShareDestination> destinations(kDefaultShareDestinations.begin(),
                                                      kDefaultShareDestinations.end());
    if (builder->IsStrictDestinationListRequired())
    {
        if (auto strictSet = builder->BuildStrictDestinationSet())
        {
            if (!strictSet->empty())
            {
                // Copy the set before it is moved into the spec below.
                destinations.assign(strictSet->begin(), strictSet->end());
            }
            spec.SetStrictDestinationSet(std::move(*strictSet));
        }
    }

    // Generic content is stored even if a strict set leaves GENERIC out, since the spec is invalid
    // without it. A strict set of EMAIL and SMS thus gives three content entries.
    const auto genericContent = builder->BuildNativeShareContentForDestination(ENativeShareDestination::GENERIC);
    spec.SetContentForDestination(ENativeShareDestination::GENERIC, genericContent);
    for (const ENativeShareDestination destination : destinations)
    {
        auto content = builder->BuildNativeShareContentForDestination(destination);
        // A destination without its own content shares the generic object. If both are null,
        // nothing is stored.
        spec.SetContentForDestination(destination, content ? content : genericContent);
    }

    // An invalid spec never reaches the providers.
    return spec.IsValid() && m_nativeSharingServiceAggregator->SendNativeShare(spec);
}
} // namespace Brisko::Services::Platform::NativeSharing
