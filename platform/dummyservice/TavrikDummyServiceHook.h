#pragma once

#include "core/services/ServiceProviderHook.h"
#include "platform/dummyservice/TavrikDummyServiceBase.h"

#include <memory>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// Hands every manager the one no-service adapter for each of its twelve services; editor-only, so the
// managers drop it outside the engine's editor.
class TavrikDummyServiceHook final : public Services::ServicesFoundation::ServiceProviderHook
{
    ENGINE_COMPONENT(TavrikDummyServiceHook, "Brisko.ServiceProviders.TavrikDummyService.TavrikDummyServiceHook")

public:
    using BriskoServiceID = Services::ServicesFoundation::BriskoServiceID;
    using ServiceObjectRef = Services::ServicesFoundation::ServiceObjectRef;

    // "TavrikDummyEngineEditorAds" for adverts, "TavrikDummyService" for every other id.
    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool DoesProviderOfferThisService(const BriskoServiceID& i_serviceID) override;
    // The same adapter for every offered service, made at the first demand; null for the others.
    [[nodiscard]] ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] ServiceObjectRef GetProviderAdapterSettings(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool IsEditorOnly(const BriskoServiceID&) override { return true; }

    // Set on the scene.
    std::shared_ptr<TavrikDummyServiceSettings> Settings = std::make_shared<TavrikDummyServiceSettings>();

private:
    std::shared_ptr<TavrikDummyServiceBase> m_instance;
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
