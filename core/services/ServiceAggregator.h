#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"
#include "core/toolbox/datastructures/OrderedMap.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Brisko::Services::ServicesFoundation
{
// Registry of one service's provider adapters, keyed by the id each adapter reports itself,
// with the hook that supplied each. Both maps enumerate in first-registration order; a later
// adapter under an equal id replaces the earlier one in place. Optionally holds a primary.
//
// TService is the service's adapter interface (IAdService, IAnalyticsService, ...); IdOf reads
// an adapter's own id (GetAdServiceID, GetAnalyticsServiceTypeID, ...).
template <typename TService>
class ServiceAggregator
{
public:
    using IdOf = std::function<ServiceProviderID(TService&)>;
    using AdapterMap = Toolbox::DataStructures::OrderedMap<ServiceProviderID, ServiceObjectRef>;
    using HookMap = Toolbox::DataStructures::OrderedMap<ServiceProviderID, ServiceProviderHookRef>;

    ServiceAggregator(BriskoServiceID i_serviceID, IdOf i_idOf)
        : m_serviceID(std::move(i_serviceID)), m_idOf(std::move(i_idOf))
    {
    }

    [[nodiscard]] const BriskoServiceID& GetServiceID() const { return m_serviceID; }

    // Per hook in order: skips null hooks and adapters that are null or not a TService; files
    // hook and adapter under the adapter's own id. A null list registers nothing.
    void RegisterTheseProviders(const ServiceProviderHookList* i_hooks)
    {
        ForEachProvider(i_hooks, [](TService&, const ServiceProviderHookRef&) {});
    }

    // Registration that initialises each adapter as soon as it is filed, with its hook's
    // settings. Answers the first adapter so found (null when none).
    TService* AddAndInitTheseProviders(const ServiceProviderHookList* i_hooks,
                                       const std::function<void(TService&, const ServiceObjectRef&)>& i_init)
    {
        TService* first = nullptr;
        ForEachProvider(i_hooks,
                        [&](TService& i_service, const ServiceProviderHookRef& i_hook)
                        {
                            i_init(i_service, i_hook->GetProviderAdapterSettings(m_serviceID));
                            if (first == nullptr)
                            {
                                first = &i_service;
                            }
                        });
        return first;
    }

    // Second pass: every registered adapter, in order, that is present, not yet initialised,
    // accepted by the filter and has a live hook under its id is initialised with that hook's
    // settings. Answers the first adapter started; with i_makeFirstPrimary it becomes primary
    // when there was none before the walk.
    TService* InitAllUninitialised(const std::function<bool(TService&)>& i_isInitialised,
                                   const std::function<void(TService&, const ServiceObjectRef&)>& i_init,
                                   bool i_makeFirstPrimary, const std::function<bool(TService&)>& i_filter = nullptr)
    {
        const bool hadPrimary = GetPrimaryService() != nullptr;
        TService* first = nullptr;
        // Walk a copy: an adapter's initialisation may register further providers.
        const auto entries = m_servicesByID.Entries();
        for (const auto& [id, adapterRef] : entries)
        {
            TService* service = adapterRef.template As<TService>();
            if (service == nullptr || i_isInitialised(*service) || (i_filter && !i_filter(*service)))
            {
                continue;
            }
            const ServiceProviderHookRef* hook = m_providerHooksByID.Find(id);
            if (hook == nullptr || !*hook)
            {
                continue;
            }
            i_init(*service, (*hook)->GetProviderAdapterSettings(m_serviceID));
            if (first == nullptr)
            {
                first = service;
            }
        }
        if (i_makeFirstPrimary && !hadPrimary && first != nullptr)
        {
            SetPrimaryService(FindRef(first));
        }
        return first;
    }

    [[nodiscard]] bool HasServices() const { return !m_servicesByID.Empty(); }

    [[nodiscard]] TService* GetService(const ServiceProviderID& i_id) const
    {
        const std::shared_ptr<Snapshot> snapshot = Entries();
        for (SnapshotEntry& entry : *snapshot)
        {
            if (entry.m_id == i_id)
            {
                return entry.Service();
            }
        }
        return nullptr;
    }

    [[nodiscard]] IServiceProviderHook* GetHook(const ServiceProviderID& i_id) const
    {
        const ServiceProviderHookRef* ref = m_providerHooksByID.Find(i_id);
        return ref != nullptr ? ref->Get() : nullptr;
    }

    // The present adapters in registration order, as a snapshot safe to walk while calling them.
    [[nodiscard]] std::vector<std::pair<ServiceProviderID, TService*>> GetAllServices() const
    {
        std::vector<std::pair<ServiceProviderID, TService*>> services;
        ForEachServiceWithID([&services](const ServiceProviderID& i_id, TService& i_service)
                             { services.emplace_back(i_id, &i_service); });
        return services;
    }

    // Fans a call out to every present adapter in registration order.
    template <typename F>
    void ForEachService(F&& i_call) const
    {
        ForEachServiceWithID([&i_call](const ServiceProviderID&, TService& i_service) { i_call(i_service); });
    }

    // i_call(id, adapter) for every present adapter in registration order. The walk holds its own copy of the
    // list: an adapter registering others while it is called leaves the walk as it was, and one destroyed by an
    // earlier call is skipped.
    template <typename F>
    void ForEachServiceWithID(F&& i_call) const
    {
        const std::shared_ptr<Snapshot> snapshot = Entries();
        for (SnapshotEntry& entry : *snapshot)
        {
            if (TService* service = entry.Service())
            {
                i_call(entry.m_id, *service);
            }
        }
    }

    [[nodiscard]] const AdapterMap& GetAdapterMap() const { return m_servicesByID; }
    [[nodiscard]] const HookMap& GetHookMap() const { return m_providerHooksByID; }

    [[nodiscard]] TService* GetPrimaryService() const { return m_primary.template As<TService>(); }

    // The adapter registered under the id becomes primary; false for an unknown id.
    bool SetPrimaryService(const ServiceProviderID& i_id)
    {
        const ServiceObjectRef* ref = m_servicesByID.Find(i_id);
        if (ref == nullptr || ref->template As<TService>() == nullptr)
        {
            return false;
        }
        m_primary = *ref;
        return true;
    }

    // Files the adapter under its own id (added or replacing; its hook entry is not touched)
    // and makes it primary; false for a null adapter or one that is not a TService.
    bool SetPrimaryService(const ServiceObjectRef& i_adapter)
    {
        TService* service = i_adapter.template As<TService>();
        if (service == nullptr)
        {
            return false;
        }
        m_servicesByID.Set(m_idOf(*service), i_adapter);
        m_snapshot.reset();
        m_primary = i_adapter;
        return true;
    }

private:
    struct SnapshotEntry
    {
        ServiceProviderID m_id;
        ServiceObjectRef m_ref;
        // The interface as last cast, and the object it was cast from: a reference answers either that
        // object or null, so the cast is made again only when the object differs.
        const void* m_castFrom = nullptr;
        TService* m_service = nullptr;

        TService* Service()
        {
            const void* object = m_ref.Identity();
            if (object == nullptr)
            {
                return nullptr;
            }
            if (object != m_castFrom)
            {
                m_service = m_ref.template As<TService>();
                m_castFrom = object;
            }
            return m_service;
        }
    };
    using Snapshot = std::vector<SnapshotEntry>;

    // The filed adapters, copied once per registration rather than per call.
    std::shared_ptr<Snapshot> Entries() const
    {
        if (!m_snapshot)
        {
            m_snapshot = std::make_shared<Snapshot>();
            m_snapshot->reserve(m_servicesByID.Size());
            for (const auto& [id, ref] : m_servicesByID)
            {
                m_snapshot->push_back(SnapshotEntry{id, ref});
            }
        }
        return m_snapshot;
    }

    template <typename F>
    void ForEachProvider(const ServiceProviderHookList* i_hooks, F&& i_onFiled)
    {
        if (i_hooks == nullptr)
        {
            return;
        }
        // Copy: a hook's adapter creation may edit the manager's list.
        const ServiceProviderHookList hooks = *i_hooks;
        for (const ServiceProviderHookRef& hook : hooks)
        {
            if (!hook)
            {
                continue;
            }
            ServiceObjectRef adapter = hook->GetProviderAdapterInstance(m_serviceID);
            TService* service = adapter.template As<TService>();
            if (service == nullptr)
            {
                continue;
            }
            const ServiceProviderID id = m_idOf(*service);
            m_providerHooksByID.Set(id, hook);
            m_servicesByID.Set(id, adapter);
            m_snapshot.reset();
            i_onFiled(*service, hook);
        }
    }

    ServiceObjectRef FindRef(const TService* i_service) const
    {
        for (const auto& [id, ref] : m_servicesByID)
        {
            if (ref.template As<TService>() == i_service)
            {
                return ref;
            }
        }
        return nullptr;
    }

    BriskoServiceID m_serviceID;
    IdOf m_idOf;
    HookMap m_providerHooksByID;
    AdapterMap m_servicesByID;
    ServiceObjectRef m_primary;
    // Null while stale; kept by the walks that use it.
    mutable std::shared_ptr<Snapshot> m_snapshot;
};
} // namespace Brisko::Services::ServicesFoundation
