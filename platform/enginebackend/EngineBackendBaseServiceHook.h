/*
 * Connects the managers to the engine adapter: they ask whether a service is offered, then fetch
 * the adapter and its settings to initialise it. The three offered services share one adapter and
 * one settings object, so the order in which they are initialised matters only for who does it
 * first.
 */
#pragma once

#include "core/services/ServiceProviderHook.h"
#include "engine/object/ObjectRef.h"
#include "platform/enginebackend/EngineBackendBase.h"

#include <memory>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
// Hands a manager the engine adapter on the hook's own object (added when missing) and its settings.
class EngineBackendBaseServiceHook final : public Services::ServicesFoundation::ServiceProviderHook
{
    ENGINE_COMPONENT(EngineBackendBaseServiceHook,
                     "Brisko.ServiceProviders.TavrikAdaptersEngine.EngineBackendBaseServiceHook")

public:
    using BriskoServiceID = Services::ServicesFoundation::BriskoServiceID;
    using ServiceObjectRef = Services::ServicesFoundation::ServiceObjectRef;

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetProviderID(const BriskoServiceID&) override;
    [[nodiscard]] bool DoesProviderOfferThisService(const BriskoServiceID& i_serviceID) override;
    // Null for a service that is not offered; otherwise the same component each time while the
    // cached reference holds.
    [[nodiscard]] ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] ServiceObjectRef GetProviderAdapterSettings(const BriskoServiceID& i_serviceID) override;
    // Unlike the dummy provider, this one is also kept outside the editor.
    [[nodiscard]] bool IsEditorOnly(const BriskoServiceID&) override { return false; }

    // Set on the scene.
    std::shared_ptr<EngineBackendBaseConfigSettings> Settings = std::make_shared<EngineBackendBaseConfigSettings>();

private:
    // Empty until the first demand. Whenever it yields null the component is looked up again, so
    // it must be read through Get().
    engine::ObjectRef<EngineBackendBase> m_instance;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
