#pragma once

#include "platform/nativesharing/INativeSharingService.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::Platform::NativeSharing
{
// The sharing adapters the manager's hooks supply; no primary: every share goes to all.
class NativeSharingServiceAggregator
{
public:
    NativeSharingServiceAggregator();

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.RegisterTheseProviders(i_hooks);
    }
    void InitTheseNativeSharingServices(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.InitTheseProviders(i_hooks, false);
    }

    // Sends the NativeShareSpec through every registered adapter in registration order; answers whether
    // any adapter received it.
    bool SendNativeShare(const NativeShareSpec& i_spec) const;

    [[nodiscard]] const PlatformServiceAggregator<INativeSharingService>& GetServices() const { return m_services; }

private:
    PlatformServiceAggregator<INativeSharingService> m_services;
};
} // namespace Brisko::Services::Platform::NativeSharing
