/*
 * Holds what connectable resources share: the debounce of connection changes and the reports to
 * the main listener, which are dropped when there is none. The countdown's state belongs to the
 * caller, who passes it in by reference on each step.
 */
#include "core/connectivity/ConnectableResource.h"

namespace Brisko::Services::Connectivity
{
void ConnectableResource::DetachMainListener(const IConnectableResourceListener* i_listener)
{
    // The comparison makes the call harmless on a resource that reports to someone else.
    if (m_mainListener == i_listener)
    {
        m_mainListener = nullptr;
    }
}

bool ConnectableResource::StepChangeCountdown(bool i_bChanged, float i_seconds, float& io_countdownInSec,
                                              bool& io_bTimerStarted)
{
    // Each change starts the full 1.5 seconds again, and the same step's time already counts:
    // after a change, steps of 0.5 leave 1.0, 0.5 and 0.0, so the third returns true.
    if (i_bChanged)
    {
        io_countdownInSec = kChangeDebounceInSec;
        io_bTimerStarted = true;
    }
    if (!io_bTimerStarted)
    {
        return false;
    }
    io_countdownInSec -= i_seconds;
    if (io_countdownInSec > 0.0f)
    {
        return false;
    }
    io_bTimerStarted = false;
    return true;
}

void ConnectableResource::ReportConnState()
{
    if (m_mainListener != nullptr)
    {
        m_mainListener->ConnectableResource_OnConnStateChanged(IsConnected() ? EConnState::Connected
                                                                             : EConnState::NotConnected);
    }
}

void ConnectableResource::ReportRefreshReturned()
{
    if (m_mainListener != nullptr)
    {
        m_mainListener->ConnectableResource_OnRefreshReturned(GetID(), IsConnected());
    }
}
} // namespace Brisko::Services::Connectivity
