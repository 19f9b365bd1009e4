#pragma once

#include "analytics/attribution/SingularConnSettings.h"
#include "core/services/ServiceProviderHook.h"

#include <memory>

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
class SingularBase;

// The Singular adapter's place in the attribution service's hook list. Hands out one adapter,
// made on the first request, and the settings set on it. The first settings request fills a
// blank API key or secret from the deployment's credentials.
class SingularServiceHook : public Services::ServicesFoundation::ServiceProviderHook
{
    ENGINE_COMPONENT(SingularServiceHook, "Brisko.ServiceProviders.TavrikAdaptersSingular.SingularServiceHook")

public:
    SingularServiceHook() = default;
    SingularServiceHook(const SingularServiceHook&) = delete;
    SingularServiceHook& operator=(const SingularServiceHook&) = delete;

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool
    DoesProviderOfferThisService(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterInstance(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterSettings(const Services::ServicesFoundation::BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool IsEditorOnly(const Services::ServicesFoundation::BriskoServiceID&) override { return false; }

    // Set on the scene.
    SingularAllPlatformSettings m_settings;

private:
    std::shared_ptr<SingularBase> m_instance;
    bool m_bCredentialsApplied = false;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersSingular
