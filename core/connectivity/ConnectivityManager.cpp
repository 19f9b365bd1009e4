/*
 * Answers whether the internet, the time server and registered resources can be reached, and
 * passes returned refreshes on to listeners. The static queries find the manager through Get, so
 * they need DoAwake to have published it and Init to have run; until then they give Unknown, false
 * or do nothing. Update steps the resources filed by ID, and resources report back through the
 * ConnectableResource_ callbacks. The two default resources are held apart from that map, so
 * DoUpdate steps them only if they are registered too.
 */
#include "core/connectivity/ConnectivityManager.h"

#include "core/connectivity/InternetConnResource.h"
#include "core/connectivity/NTPTimeProviderResource.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Services.h"
#include "engine/time/Time.h"

namespace Brisko::Services::Connectivity
{
using Toolbox::Logging::BriskoLogger;

ConnectivityManager::ConnectivityManager() = default;

ConnectivityManager::~ConnectivityManager()
{
    DetachFromResources();
}

// Resources may outlive the manager through shared owners; they must not call back into it then.
void ConnectivityManager::DetachFromResources()
{
    if (m_internetConnRes)
    {
        m_internetConnRes->DetachMainListener(this);
    }
    if (m_ntpTimeProviderRes)
    {
        m_ntpTimeProviderRes->DetachMainListener(this);
    }
    // A default resource may be registered here as well; detaching it twice changes nothing.
    // Entries are not checked for null because RegisterConnectableResource files none.
    if (m_connResourcesByID)
    {
        for (const auto& [id, resource] : m_connResourcesByID->Entries())
        {
            resource->DetachMainListener(this);
        }
    }
}

ConnectivityManager* ConnectivityManager::Get()
{
    return engine::Published<ConnectivityManager>();
}

void ConnectivityManager::DoAwake()
{
    m_publication = engine::Publish<ConnectivityManager>(this);
}

void ConnectivityManager::Update()
{
    DoUpdate(engine::Time::unscaledDeltaTime());
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the virtual Init
void ConnectivityManager::Init(std::shared_ptr<ServicesFoundation::IServiceInitSettings>, bool i_bIsReload)
{
    // A repeated Init without reload keeps the present resources and registrations.
    if (m_bInitialised && !i_bIsReload)
    {
        return;
    }
    // This has to come before the members are replaced, as the old resources could no longer be
    // reached through them afterwards.
    DetachFromResources();
    // The new map starts empty: resources registered before this point, even ahead of the first
    // Init, have to be registered again.
    m_connResourcesByID = std::make_unique<ResourceMap>();
    m_internetConnRes = std::make_shared<InternetConnResource>(this);
    m_ntpTimeProviderRes = std::make_shared<NTPTimeProviderResource>(this);
    m_bInitialised = true;
}

void ConnectivityManager::DoUpdate(float i_unscaledSeconds)
{
    if (!m_bInitialised || !m_connResourcesByID)
    {
        return;
    }
    // A resource's report may reach listeners that register or unregister resources: walk a copy and
    // skip those no longer filed.
    const std::vector<ResourceMap::Entry> resources = m_connResourcesByID->Entries();
    for (const auto& [id, resource] : resources)
    {
        // The map is asked anew on each turn, since a report may change it. Comparing pointers
        // also skips a resource that was replaced under the same ID, and the copy keeps a resource
        // alive while its own Process runs, even if it gets unregistered there.
        const ResourcePtr* current = m_connResourcesByID->Find(id);
        if (current != nullptr && *current == resource)
        {
            resource->Process(i_unscaledSeconds);
        }
    }
}

// Null before Init, even for a resource already registered. The caller gets a shared pointer, so
// the resource outlives a removal from the map during the call.
ConnectivityManager::ResourcePtr ConnectivityManager::FindResource(const std::string& i_resourceID) const
{
    if (!m_bInitialised || !m_connResourcesByID)
    {
        return nullptr;
    }
    const ResourcePtr* found = m_connResourcesByID->Find(i_resourceID);
    return found != nullptr ? *found : nullptr;
}

bool ConnectivityManager::CanAccess(const std::string& i_resourceID)
{
    const ConnectivityManager* manager = Get();
    const ResourcePtr resource = manager != nullptr ? manager->FindResource(i_resourceID) : nullptr;
    return resource != nullptr && resource->IsConnected();
}

bool ConnectivityManager::CanAccess(const std::vector<std::string>& i_resourceIDs)
{
    // An empty list gives false, although the loop below would let it pass as true.
    if (i_resourceIDs.empty())
    {
        return false;
    }
    for (const std::string& id : i_resourceIDs)
    {
        if (!CanAccess(id))
        {
            return false;
        }
    }
    return true;
}

EConnState ConnectivityManager::GetConnStateForResource(const std::string& i_resourceID)
{
    const ConnectivityManager* manager = Get();
    const ResourcePtr resource = manager != nullptr ? manager->FindResource(i_resourceID) : nullptr;
    return resource != nullptr ? resource->GetConnState() : EConnState::Unknown;
}

// A resource that is not found matches no state, not even EConnState::Unknown, although
// GetConnStateForResource returns Unknown for it.
bool ConnectivityManager::IsResourceConnState(const std::string& i_resourceID, EConnState i_eState)
{
    const ConnectivityManager* manager = Get();
    const ResourcePtr resource = manager != nullptr ? manager->FindResource(i_resourceID) : nullptr;
    return resource != nullptr && resource->GetConnState() == i_eState;
}

// An ID that is not found is ignored, and no refresh notice follows from the call.
void ConnectivityManager::RefreshResourceConn(const std::string& i_resourceID)
{
    const ConnectivityManager* manager = Get();
    if (const ResourcePtr resource = manager != nullptr ? manager->FindResource(i_resourceID) : nullptr)
    {
        resource->RefreshConnection();
    }
}

EInternetState ConnectivityManager::GetInternetConnState()
{
    const ConnectivityManager* manager = Get();
    // Unknown means that nothing can be told yet, as distinct from Offline, which needs an
    // initialised manager.
    if (manager == nullptr || !manager->m_bInitialised)
    {
        return EInternetState::Unknown;
    }
    // The internet is checked first, so without it the result is Offline even while the time
    // server's resource still reads as connected.
    if (!manager->m_internetConnRes || !manager->m_internetConnRes->IsConnected())
    {
        return EInternetState::Offline;
    }
    if (manager->m_ntpTimeProviderRes && manager->m_ntpTimeProviderRes->IsConnected())
    {
        return EInternetState::InternetAndTimeServer;
    }
    return EInternetState::InternetButNoTimeServer;
}

bool ConnectivityManager::IsInternetConnState(EInternetState i_eState)
{
    return GetInternetConnState() == i_eState;
}

bool ConnectivityManager::CanAccessInternet()
{
    // Unknown counts as no access, the same as Offline.
    const EInternetState eState = GetInternetConnState();
    return eState == EInternetState::InternetButNoTimeServer || eState == EInternetState::InternetAndTimeServer;
}

// Looks at the time server's resource alone, so it can be true while GetInternetConnState gives
// Offline; CanAccessInternetAndTimeServer asks for both.
bool ConnectivityManager::CanAccessTimeServer()
{
    const ConnectivityManager* manager = Get();
    return manager != nullptr && manager->m_bInitialised && manager->m_ntpTimeProviderRes &&
           manager->m_ntpTimeProviderRes->IsConnected();
}

bool ConnectivityManager::CanAccessInternetAndTimeServer()
{
    return CanAccessInternet() && CanAccessTimeServer();
}

void ConnectivityManager::RegisterListener(IConnectivityManagerListener* i_listener)
{
    if (i_listener != nullptr)
    {
        // UnregisterListener asks the listener for its ID again, so the ID must stay the same, and
        // the listener must still be alive at that time.
        m_listenerStore.RegisterListener(i_listener->GetID(), i_listener);
    }
}

void ConnectivityManager::UnregisterListener(IConnectivityManagerListener* i_listener)
{
    if (i_listener != nullptr)
    {
        m_listenerStore.UnregisterListener(i_listener->GetID(), i_listener);
    }
}

void ConnectivityManager::RegisterConnectableResource(ResourcePtr i_resource)
{
    if (!i_resource)
    {
        return;
    }
    if (!m_connResourcesByID)
    {
        m_connResourcesByID = std::make_unique<ResourceMap>();
    }
    // The ID is read in a statement of its own: within one call, the order of GetID and the move
    // would be open, and GetID could meet an emptied pointer.
    const std::string id = i_resource->GetID();
    m_connResourcesByID->Set(id, std::move(i_resource));
}

void ConnectivityManager::UnregisterConnectableResource(const ResourcePtr& i_resource)
{
    if (i_resource && m_connResourcesByID)
    {
        m_connResourcesByID->Erase(i_resource->GetID());
    }
}

// Null before the first Init. A reload creates a new resource, so a pointer kept from earlier then
// refers to one the manager no longer uses.
std::shared_ptr<InternetConnResource> ConnectivityManager::GetDefaultInternetConnResource() const
{
    return m_internetConnRes;
}

std::shared_ptr<NTPTimeProviderResource> ConnectivityManager::GetDefaultNTPTimeProviderResource() const
{
    return m_ntpTimeProviderRes;
}

// State changes are not passed on to listeners; the queries read the state from the resource when
// asked.
void ConnectivityManager::ConnectableResource_OnConnStateChanged(EConnState) {}

void ConnectivityManager::ConnectableResource_OnRefreshReturned(const std::string& i_resourceID, bool i_bConnected)
{
    // The payload must be a vector inside std::any, as NoticeElements casts it back to that type.
    // Element 0 is the ID as std::string, element 1 the connected flag as bool.
    NotifyListeners(ENotifyMessageType::ConnectableResourceRefreshReturned,
                    std::vector<std::any>{std::any(i_resourceID), std::any(i_bConnected)});
}

const std::vector<std::any>* ConnectivityManager::NoticeElements(const std::any& i_payload, const std::string& i_tag)
{
    // Given a pointer, any_cast returns null for another type instead of throwing. The result
    // points into i_payload and must not be used after it is gone.
    const auto* elements = std::any_cast<std::vector<std::any>>(&i_payload);
    BriskoLogger::Assert(elements != nullptr, i_tag, "Invalid object type cast.");
    return elements;
}

void ConnectivityManager::NotifyListeners(ENotifyMessageType i_eType, const std::any& i_payload)
{
    // Refresh returns are the one message type delivered; any other is dropped here.
    if (i_eType != ENotifyMessageType::ConnectableResourceRefreshReturned || !m_listenerStore.HasListeners())
    {
        return;
    }
    NotifyRefreshListeners<std::string>(m_listenerStore, i_payload, GetID());
}
} // namespace Brisko::Services::Connectivity
