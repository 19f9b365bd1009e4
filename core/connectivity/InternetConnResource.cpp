/*
 * Answers queries from live reachability, while Process compares it with the previous step's value
 * and lets a countdown decide when the state is reported.
 */
#include "core/connectivity/InternetConnResource.h"

namespace Brisko::Services::Connectivity
{
using engine::net::ENetworkReachability;
using engine::net::Reachability;

bool InternetConnResource::IsConnected() const
{
    return Reachability::InternetReachability() != ENetworkReachability::NotReachable;
}

EConnState InternetConnResource::GetConnState() const
{
    return IsConnected() ? EConnState::Connected : EConnState::Unknown;
}

void InternetConnResource::RefreshConnection()
{
    ReportRefreshReturned();
}

void InternetConnResource::Process(float i_seconds)
{
    // Compares the reachability values themselves, so a move between two reachable ones also
    // counts as a change.
    const bool bChanged = Reachability::InternetReachability() != m_prevFrameInternetState;
    m_prevFrameInternetState = Reachability::InternetReachability();
    if (StepChangeCountdown(bChanged, i_seconds, m_changeCountdownInSec, m_bNotifyTimerStarted))
    {
        ReportConnState();
    }
}
} // namespace Brisko::Services::Connectivity
