#pragma once

#include "core/services/ServiceAggregator.h"
#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"

#include <utility>

namespace Brisko::Services::Platform
{
// How an aggregator reaches the three operations every platform adapter begins with. Each
// adapter interface specialises it next to its declaration:
//     static ServiceProviderID Id(TAdapter&);
//     static void Init(TAdapter&, const ServiceObjectRef& i_settings);
//     static bool IsInitialised(TAdapter&);
template <typename TAdapter>
struct PlatformAdapterTraits;

// The aggregator of every platform service: the registry of core (adapters and their hooks
// filed under each adapter's own id, in first-registration order), the initialisation walk
// over the hook list and, for services that have one, the primary adapter.
template <typename TAdapter>
class PlatformServiceAggregator
{
public:
    using Traits = PlatformAdapterTraits<TAdapter>;
    using Registry = ServicesFoundation::ServiceAggregator<TAdapter>;

    explicit PlatformServiceAggregator(ServicesFoundation::BriskoServiceID i_serviceID)
        : m_registry(std::move(i_serviceID), [](TAdapter& i_adapter) { return Traits::Id(i_adapter); })
    {
    }

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_registry.RegisterTheseProviders(i_hooks);
    }

    // Registers the list again, then initialises, in list order, each hook's own adapter that is
    // still the one filed under its id and says it is not initialised, with that hook's settings.
    // Answers the first adapter so initialised; with i_bChoosePrimary it becomes primary when
    // none was set before the walk.
    TAdapter* InitTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks, bool i_bChoosePrimary)
    {
        return InitTheseProviders(i_hooks, i_bChoosePrimary, [](TAdapter&) {});
    }

    // As above; i_afterInit(adapter) runs right after each adapter's initialisation in the walk.
    template <typename AfterInit>
    TAdapter* InitTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks, bool i_bChoosePrimary,
                                 AfterInit&& i_afterInit)
    {
        if (i_hooks == nullptr)
        {
            return nullptr;
        }
        RegisterTheseProviders(i_hooks);
        const bool hadPrimary = GetPrimary() != nullptr;
        const ServicesFoundation::BriskoServiceID& serviceID = m_registry.GetServiceID();
        TAdapter* first = nullptr;
        ServicesFoundation::ServiceObjectRef firstRef;
        // Copy: an adapter's initialisation may edit the manager's list.
        const ServicesFoundation::ServiceProviderHookList hooks = *i_hooks;
        for (const ServicesFoundation::ServiceProviderHookRef& hook : hooks)
        {
            if (!hook)
            {
                continue;
            }
            ServicesFoundation::ServiceObjectRef adapterRef = hook->GetProviderAdapterInstance(serviceID);
            TAdapter* adapter = adapterRef.template As<TAdapter>();
            if (adapter == nullptr || m_registry.GetService(Traits::Id(*adapter)) != adapter ||
                Traits::IsInitialised(*adapter))
            {
                continue;
            }
            Traits::Init(*adapter, hook->GetProviderAdapterSettings(serviceID));
            i_afterInit(*adapter);
            if (first == nullptr)
            {
                first = adapter;
                firstRef = adapterRef;
            }
        }
        if (i_bChoosePrimary && !hadPrimary && first != nullptr)
        {
            m_registry.SetPrimaryService(firstRef);
        }
        return first;
    }

    [[nodiscard]] TAdapter* GetPrimary() const { return m_registry.GetPrimaryService(); }
    // False for an unknown id; else the adapter under it becomes primary.
    bool SetPrimary(const ServicesFoundation::ServiceProviderID& i_id) { return m_registry.SetPrimaryService(i_id); }
    // False for a missing adapter; else it is filed under its own id and becomes primary.
    bool SetPrimary(const ServicesFoundation::ServiceObjectRef& i_adapter)
    {
        return m_registry.SetPrimaryService(i_adapter);
    }

    // Passes a call to every present adapter in registration order.
    template <typename F>
    void ForEachAdapter(F&& i_call) const
    {
        m_registry.ForEachService(std::forward<F>(i_call));
    }

    [[nodiscard]] const Registry& GetRegistry() const { return m_registry; }

private:
    Registry m_registry;
};
} // namespace Brisko::Services::Platform
