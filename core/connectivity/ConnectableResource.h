#pragma once

#include "core/connectivity/ConnectivityTypes.h"

#include <string>

namespace Brisko::Services::Connectivity
{
// Something the app connects to: knows whether it is connected, reports debounced changes of that and
// answers refresh requests to its main listener. Stepped once a frame by its owner (Process). The main
// listener is not owned; an owner that goes away first detaches itself (DetachMainListener).
class ConnectableResource
{
public:
    // A change is reported this long after the last change.
    static constexpr float kChangeDebounceInSec = 1.5f;

    explicit ConnectableResource(IConnectableResourceListener* i_mainListener) : m_mainListener(i_mainListener) {}
    ConnectableResource(const ConnectableResource&) = delete;
    ConnectableResource& operator=(const ConnectableResource&) = delete;
    virtual ~ConnectableResource() = default;

    virtual std::string GetID() const = 0;
    virtual bool IsConnected() const = 0;
    virtual EConnState GetConnState() const = 0;
    virtual void RefreshConnection() = 0;
    virtual void Process(float i_seconds) = 0;

    // Clears the main listener when it is the one given; nothing is reported from then on.
    void DetachMainListener(const IConnectableResourceListener* i_listener);

protected:
    // One step of the debounce: a change (re)starts the countdown; true on the step where it runs out.
    static bool StepChangeCountdown(bool i_bChanged, float i_seconds, float& io_countdownInSec, bool& io_bTimerStarted);
    // Reports Connected or NotConnected, as the resource is now, to the main listener.
    void ReportConnState();
    void ReportRefreshReturned();

    IConnectableResourceListener* m_mainListener;
};
} // namespace Brisko::Services::Connectivity
