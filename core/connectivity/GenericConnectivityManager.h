#pragma once

#include "core/connectivity/ConnectableResource.h"
#include "core/connectivity/ConnectivityManager.h"
#include "engine/object/Services.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Brisko::Services::Connectivity
{
// A connectivity manager whose resources a project names with the enum T. Typed queries translate the
// enum value to the resource id through the instance's maps (an unmapped value matches no resource);
// refresh results go to the typed listeners only. A concrete subclass declares its names with
// ENGINE_COMPONENT.
template <typename T>
class GenericConnectivityManager : public ConnectivityManager
{
    static_assert(std::is_enum_v<T>, "resources are named by an enum");

public:
    using ENotifyMessageType = ConnectivityManager::ENotifyMessageType;
    using ConnectivityManager::CanAccess;
    using ConnectivityManager::GetConnStateForResource;
    using ConnectivityManager::IsResourceConnState;
    using ConnectivityManager::RefreshResourceConn;
    using ConnectivityManager::RegisterListener;
    using ConnectivityManager::UnregisterListener;

    // This class's published instance.
    static GenericConnectivityManager* Get() { return engine::Published<GenericConnectivityManager>(); }

    void Init(std::shared_ptr<ServicesFoundation::IServiceInitSettings> i_settings, bool i_bIsReload) override
    {
        if (!IsInitialised() || i_bIsReload)
        {
            ConnectivityManager::Init(std::move(i_settings), i_bIsReload);
        }
    }

    static bool CanAccess(T i_resource)
    {
        const std::optional<std::string> id = IDOnInstance(i_resource);
        return id.has_value() && ConnectivityManager::CanAccess(*id);
    }

    // Every resource accessible, taken in order; false for an empty list.
    static bool CanAccess(const std::vector<T>& i_resources)
    {
        if (i_resources.empty())
        {
            return false;
        }
        for (const T resource : i_resources)
        {
            if (!CanAccess(resource))
            {
                return false;
            }
        }
        return true;
    }

    static EConnState GetConnStateForResource(T i_resource)
    {
        const std::optional<std::string> id = IDOnInstance(i_resource);
        return id.has_value() ? ConnectivityManager::GetConnStateForResource(*id) : EConnState::Unknown;
    }

    static bool IsResourceConnState(T i_resource, EConnState i_eState)
    {
        const std::optional<std::string> id = IDOnInstance(i_resource);
        return id.has_value() && ConnectivityManager::IsResourceConnState(*id, i_eState);
    }

    static void RefreshResourceConn(T i_resource)
    {
        if (const std::optional<std::string> id = IDOnInstance(i_resource))
        {
            ConnectivityManager::RefreshResourceConn(*id);
        }
    }

    // Registers the resource and, while initialised, maps the enum value and the resource's id to each
    // other (replacing). Null is ignored.
    void RegisterResource(T i_resource, ResourcePtr i_connectable)
    {
        if (!i_connectable)
        {
            return;
        }
        const std::string id = i_connectable->GetID();
        RegisterConnectableResource(std::move(i_connectable));
        if (IsInitialised())
        {
            m_connResourceEnumToStringID[i_resource] = id;
            m_connResourceStringIDToEnum[id] = i_resource;
        }
    }

    // Unregisters the resource and, while initialised, drops its id and enum value from both maps.
    void UnregisterResource(const ResourcePtr& i_connectable)
    {
        if (!i_connectable)
        {
            return;
        }
        UnregisterConnectableResource(i_connectable);
        if (!IsInitialised())
        {
            return;
        }
        const std::string id = i_connectable->GetID();
        if (const auto found = m_connResourceStringIDToEnum.find(id); found != m_connResourceStringIDToEnum.end())
        {
            m_connResourceEnumToStringID.erase(found->second);
            m_connResourceStringIDToEnum.erase(found);
        }
    }

    std::optional<std::string> ResourceEnumToStringID(T i_resource) const
    {
        const auto found = m_connResourceEnumToStringID.find(i_resource);
        return found != m_connResourceEnumToStringID.end() ? std::optional<std::string>(found->second) : std::nullopt;
    }

    // The enum value of the id, or T's default value.
    T ResourceStringIDToEnum(const std::string& i_resourceID) const
    {
        const auto found = m_connResourceStringIDToEnum.find(i_resourceID);
        return found != m_connResourceStringIDToEnum.end() ? found->second : T{};
    }

    void RegisterListener(IGenericConnectivityManagerListener<T>* i_listener)
    {
        if (i_listener != nullptr)
        {
            m_listenerStore.RegisterListener(i_listener->GetID(), i_listener);
        }
    }

    void UnregisterListener(IGenericConnectivityManagerListener<T>* i_listener)
    {
        if (i_listener != nullptr)
        {
            m_listenerStore.UnregisterListener(i_listener->GetID(), i_listener);
        }
    }

    // Passes the result on to the typed listeners, with the id translated to its enum value.
    void ConnectableResource_OnRefreshReturned(const std::string& i_resourceID, bool i_bConnected) override
    {
        NotifyTypedListeners(
            ENotifyMessageType::ConnectableResourceRefreshReturned,
            std::vector<std::any>{std::any(ResourceStringIDToEnum(i_resourceID)), std::any(i_bConnected)});
    }

protected:
    void DoAwake() override
    {
        ConnectivityManager::DoAwake();
        m_typedPublication = engine::Publish<GenericConnectivityManager>(this);
    }

private:
    using TypedListenerStore =
        Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<IGenericConnectivityManagerListener<T>>;

    static std::optional<std::string> IDOnInstance(T i_resource)
    {
        const GenericConnectivityManager* manager = Get();
        return manager != nullptr ? manager->ResourceEnumToStringID(i_resource) : std::nullopt;
    }

    void NotifyTypedListeners(ENotifyMessageType i_eType, const std::any& i_payload)
    {
        if (i_eType != ENotifyMessageType::ConnectableResourceRefreshReturned || !m_listenerStore.HasListeners())
        {
            return;
        }
        NotifyRefreshListeners<T>(m_listenerStore, i_payload, GetID());
    }

    // Published under this class besides the base's publication.
    engine::ServiceToken m_typedPublication;
    std::map<T, std::string> m_connResourceEnumToStringID;
    std::unordered_map<std::string, T> m_connResourceStringIDToEnum;
    TypedListenerStore m_listenerStore;
};
} // namespace Brisko::Services::Connectivity
