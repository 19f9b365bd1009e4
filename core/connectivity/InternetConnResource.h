#pragma once

#include "core/connectivity/ConnectableResource.h"
#include "engine/net/Reachability.h"

namespace Brisko::Services::Connectivity
{
// The internet as a resource: connected while the platform's live reachability (not the poller's cache)
// is other than not reachable. A refresh answers at once.
class InternetConnResource : public ConnectableResource
{
public:
    using ConnectableResource::ConnectableResource;

    std::string GetID() const override { return "InternetConnection"; }
    bool IsConnected() const override;
    EConnState GetConnState() const override;
    void RefreshConnection() override;
    void Process(float i_seconds) override;

private:
    engine::net::ENetworkReachability m_prevFrameInternetState = engine::net::ENetworkReachability::NotReachable;
    float m_changeCountdownInSec = 0.0f;
    bool m_bNotifyTimerStarted = false;
};
} // namespace Brisko::Services::Connectivity
