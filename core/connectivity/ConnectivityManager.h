#pragma once

#include "core/connectivity/ConnectivityTypes.h"
#include "core/toolbox/datastructures/OrderedMap.h"
#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Brisko::Services::ServicesFoundation
{
class IServiceInitSettings;
}

namespace Brisko::Services::Connectivity
{
class ConnectableResource;
class InternetConnResource;
class NTPTimeProviderResource;

// Connectable resources keyed by id, stepped each frame on unscaled time, with the combined internet
// state and the resources' refresh results passed on to listeners. Published on creation; does nothing
// and answers neutrally (false, Unknown) until Init. Init makes the default internet and time-server
// resources but does not register them: they answer the internet state, yet are neither stepped nor
// found by id until registered. Without a published manager the static queries answer neutrally too.
class ConnectivityManager : public engine::Component, public IConnectableResourceListener
{
    ENGINE_COMPONENT(ConnectivityManager, "Brisko.Services.Connectivity.ConnectivityManager")

public:
    enum class ENotifyMessageType : int
    {
        Unknown = 0,
        ConnectableResourceRefreshReturned = 1,
    };

    using ResourcePtr = std::shared_ptr<ConnectableResource>;

    ConnectivityManager();
    ConnectivityManager(const ConnectivityManager&) = delete;
    ConnectivityManager& operator=(const ConnectivityManager&) = delete;
    ~ConnectivityManager() override;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static ConnectivityManager* Get();
    virtual std::string GetID() const { return "ConnectivityManager"; }
    bool IsInitialised() const { return m_bInitialised; }

    // Once, or again on a reload (which rebuilds the map and the default resources). The settings are
    // not used.
    virtual void Init(std::shared_ptr<ServicesFoundation::IServiceInitSettings> i_settings, bool i_bIsReload);

    // A registered resource under that id that is connected.
    static bool CanAccess(const std::string& i_resourceID);
    // Every id accessible, taken in order; false for an empty list.
    static bool CanAccess(const std::vector<std::string>& i_resourceIDs);
    static EConnState GetConnStateForResource(const std::string& i_resourceID);
    static bool IsResourceConnState(const std::string& i_resourceID, EConnState i_eState);
    static void RefreshResourceConn(const std::string& i_resourceID);
    static EInternetState GetInternetConnState();
    static bool IsInternetConnState(EInternetState i_eState);
    static bool CanAccessInternet();
    static bool CanAccessTimeServer();
    static bool CanAccessInternetAndTimeServer();

    // Registered under the listener's GetID (a later one replaces an earlier); null is ignored.
    void RegisterListener(IConnectivityManagerListener* i_listener);
    void UnregisterListener(IConnectivityManagerListener* i_listener);

    // Filed under the resource's GetID (replacing); null is ignored.
    virtual void RegisterConnectableResource(ResourcePtr i_resource);
    virtual void UnregisterConnectableResource(const ResourcePtr& i_resource);
    virtual std::shared_ptr<InternetConnResource> GetDefaultInternetConnResource() const;
    virtual std::shared_ptr<NTPTimeProviderResource> GetDefaultNTPTimeProviderResource() const;

    void ConnectableResource_OnConnStateChanged(EConnState i_eState) override;
    // Passes the result on to the listeners.
    void ConnectableResource_OnRefreshReturned(const std::string& i_resourceID, bool i_bConnected) override;

protected:
    void Awake() override { DoAwake(); }
    void Update() override;

    virtual void DoAwake();
    virtual void DoUpdate(float i_unscaledSeconds);

    // The elements of a notice payload when it is a list (asserts under i_tag when it is not), else null.
    static const std::vector<std::any>* NoticeElements(const std::any& i_payload, const std::string& i_tag);

    // Hands a refresh notice (resource as TResource, connected) to every listener of the store.
    template <typename TResource, typename TStore>
    static void NotifyRefreshListeners(const TStore& i_store, const std::any& i_payload, const std::string& i_tag)
    {
        i_store.ForEachListener(
            [&](auto& i_listener)
            {
                const std::vector<std::any>* elements = NoticeElements(i_payload, i_tag);
                if (elements == nullptr || elements->size() != 2)
                {
                    return;
                }
                const auto* resource = std::any_cast<TResource>(&(*elements)[0]);
                const auto* connected = std::any_cast<bool>(&(*elements)[1]);
                if (resource != nullptr && connected != nullptr)
                {
                    i_listener.OnConnectableResourceRefreshReturned(*resource, *connected);
                }
            });
    }

private:
    using ResourceMap = Toolbox::DataStructures::OrderedMap<std::string, ResourcePtr>;
    using ListenerStore =
        Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<IConnectivityManagerListener>;

    void NotifyListeners(ENotifyMessageType i_eType, const std::any& i_payload);
    ResourcePtr FindResource(const std::string& i_resourceID) const;
    void DetachFromResources();

    engine::ServiceToken m_publication;

    std::unique_ptr<ResourceMap> m_connResourcesByID;
    std::shared_ptr<InternetConnResource> m_internetConnRes;
    std::shared_ptr<NTPTimeProviderResource> m_ntpTimeProviderRes;
    ListenerStore m_listenerStore;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Connectivity
