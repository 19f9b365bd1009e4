/*
 * Answers the questions asked of a provider hook from one pair of IDs fixed at construction. The
 * base class keeps the pair and does all the answering, while the two concrete hooks only supply
 * their values through default constructors, one for cloud saving and one for native sharing.
 * Callers must expect null from both adapter getters, whichever service they ask about.
 */
#pragma once

#include "core/services/ServiceProviderHook.h"

#include <utility>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// An editor-only hook that names one provider for one service and hands out no adapter and no
// settings.
class EditorOnlyAdapterlessHook : public Services::ServicesFoundation::ServiceProviderHook
{
public:
    using BriskoServiceID = Services::ServicesFoundation::BriskoServiceID;
    using ServiceObjectRef = Services::ServicesFoundation::ServiceObjectRef;

    EditorOnlyAdapterlessHook(Services::ServicesFoundation::ServiceProviderID i_providerID,
                              BriskoServiceID i_offeredService)
        : m_providerID(std::move(i_providerID)), m_offeredService(std::move(i_offeredService))
    {
    }

    // The argument is ignored, so the same ID comes back even for a service this hook does not
    // offer. DoesProviderOfferThisService is the call that tells them apart.
    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetProviderID(const BriskoServiceID&) override
    {
        return m_providerID;
    }
    [[nodiscard]] bool DoesProviderOfferThisService(const BriskoServiceID& i_serviceID) override
    {
        return i_serviceID == m_offeredService;
    }
    [[nodiscard]] ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID&) override { return nullptr; }
    [[nodiscard]] ServiceObjectRef GetProviderAdapterSettings(const BriskoServiceID&) override { return nullptr; }
    [[nodiscard]] bool IsEditorOnly(const BriskoServiceID&) override { return true; }

private:
    Services::ServicesFoundation::ServiceProviderID m_providerID;
    BriskoServiceID m_offeredService;
};

class LocalDesktopTestCloudSaveServiceHook final : public EditorOnlyAdapterlessHook
{
    ENGINE_COMPONENT(LocalDesktopTestCloudSaveServiceHook,
                     "Brisko.ServiceProviders.TavrikDummyService.LocalDesktopTestCloudSaveServiceHook")

public:
    // The text equals the name from which LocalDesktopTestCloudSaveService builds its own provider
    // ID. Change both together, or the hook and the service will no longer report the same ID.
    LocalDesktopTestCloudSaveServiceHook()
        : EditorOnlyAdapterlessHook(Services::ServicesFoundation::ServiceProviderID("LocalDesktopTestCloudSaveService"),
                                    Services::ServicesFoundation::BriskoServiceIDConstants::CLOUD_SAVING)
    {
    }
};

class TavrikEngineEditorNativeSharingServiceHook final : public EditorOnlyAdapterlessHook
{
    ENGINE_COMPONENT(TavrikEngineEditorNativeSharingServiceHook,
                     "Brisko.ServiceProviders.TavrikDummyService.TavrikEngineEditorNativeSharingServiceHook")

public:
    TavrikEngineEditorNativeSharingServiceHook()
        : EditorOnlyAdapterlessHook(
              Services::ServicesFoundation::ServiceProviderID("TavrikEngineEditorNativeSharingService"),
              Services::ServicesFoundation::BriskoServiceIDConstants::NATIVE_SHARING)
    {
    }
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
