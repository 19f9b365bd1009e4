#pragma once

#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/nativesharing/INativeSharePlacement.h"
#include "platform/nativesharing/NativeSharingServiceAggregator.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brisko::Services::Platform::NativeSharing
{
// Shares a game's placements through every native sharing provider. Does not start itself: a
// caller runs Init, which files the providers and reads the placements once. A game supplies
// its placements by overriding CreateNativeSharingPlacements.
class NativeSharingManager : public engine::Component
{
    ENGINE_COMPONENT(NativeSharingManager, "Brisko.Services.Platform.NativeSharing.NativeSharingManager")

public:
    using PlacementPtr = std::shared_ptr<INativeSharePlacement>;

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList NativeSharingServiceProviders;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static NativeSharingManager* Get();

    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }

    // Once; the settings are not used.
    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings);
    // True when a valid NativeShareSpec of the placement reached at least one provider.
    virtual bool PerformNativeShare(const std::string& i_placementID);
    virtual bool PerformNativeShare(const PlacementPtr& i_placement);
    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);

    [[nodiscard]] const NativeSharingServiceAggregator* GetAggregator() const
    {
        return m_nativeSharingServiceAggregator.get();
    }

protected:
    void Awake() override;
    // The game's placements; none here.
    virtual std::vector<PlacementPtr> CreateNativeSharingPlacements() { return {}; }

private:
    engine::ServiceToken m_publication;
    std::unique_ptr<NativeSharingServiceAggregator> m_nativeSharingServiceAggregator;
    std::map<std::string, PlacementPtr> m_INativeSharePlacementByID;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Platform::NativeSharing
