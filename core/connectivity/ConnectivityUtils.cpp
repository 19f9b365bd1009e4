/*
 * Keeps the last two reachability readings as a pair that shifts on each refresh, so a change
 * shows as a difference between them. The pair, the frame stamp and the instance reference are
 * static, so the routine and outside callers share one refresh per frame.
 */
#include "core/connectivity/ConnectivityUtils.h"

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

namespace Brisko::Toolbox::BasicConnectivity
{
engine::ObjectRef<ConnectivityUtils> ConnectivityUtils::Instance;
std::optional<ConnectivityUtils::EReachability> ConnectivityUtils::ms_prevNetworkReachability;
ConnectivityUtils::EReachability ConnectivityUtils::ms_networkReachability = EReachability::NotReachable;
int ConnectivityUtils::ms_lastFrameUpdate = -1;

bool ConnectivityUtils::HasLiveInstance()
{
    return Instance.IsAlive();
}

ConnectivityUtils::EReachability ConnectivityUtils::NetworkReachability()
{
    return HasLiveInstance() ? ms_networkReachability : engine::net::Reachability::InternetReachability();
}

ConnectivityUtils::EReachability ConnectivityUtils::NetworkReachabilityRealtime()
{
    if (!HasLiveInstance())
    {
        return engine::net::Reachability::InternetReachability();
    }
    Instance->UpdateConnectivity();
    return ms_networkReachability;
}

bool ConnectivityUtils::NetworkReachabilityHasChanged(bool i_forceUpdate)
{
    if (HasLiveInstance() && i_forceUpdate)
    {
        Instance->UpdateConnectivity();
    }
    // Stays true until the next refresh shifts the pair: readings A then B answer true, a further
    // B answers false.
    return ms_prevNetworkReachability.has_value() && *ms_prevNetworkReachability != ms_networkReachability;
}

void ConnectivityUtils::UpdateConnectivity()
{
    const int frame = engine::Time::frameCount();
    // A second shift in one frame would make previous equal current and lose the change.
    if (frame == ms_lastFrameUpdate)
    {
        return;
    }
    ms_lastFrameUpdate = frame;
    ms_prevNetworkReachability = ms_networkReachability;
    ms_networkReachability = engine::net::Reachability::InternetReachability();
}

void ConnectivityUtils::ResetCache()
{
    ms_prevNetworkReachability.reset();
    ms_networkReachability = EReachability::NotReachable;
    // Clearing the stamp lets a refresh run again within the same frame.
    ms_lastFrameUpdate = -1;
}

void ConnectivityUtils::Awake()
{
    Instance = this;
    // From here on the accessors answer the cache, so it is filled at once.
    UpdateConnectivity();
}

void ConnectivityUtils::Start()
{
    // The returned handle is not kept: the routine ends with the component's object.
    static_cast<void>(StartCoroutine(UpdateNetworkReachabilityRoutine()));
}

engine::Routine ConnectivityUtils::UpdateNetworkReachabilityRoutine()
{
    while (true)
    {
        UpdateConnectivity();
        // The interval is read on each pass, so a new value applies from the next wait.
        co_await engine::WaitForSeconds(m_updateInterval);
    }
}
} // namespace Brisko::Toolbox::BasicConnectivity
