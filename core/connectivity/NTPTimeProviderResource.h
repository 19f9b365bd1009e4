#pragma once

#include "core/connectivity/ConnectableResource.h"

#include <memory>

namespace Brisko::Toolbox::TimeUtils
{
class NTPBasedTimeProvider;
}

namespace Brisko::Services::Connectivity
{
// The time server as a resource: connected while network time is valid. A refresh forces a re-sync of
// network time and reports once it is valid again, or after REFRESH_TIMEOUT_IN_SEC of the owner's time.
class NTPTimeProviderResource : public ConnectableResource
{
public:
    enum class EState : int
    {
        Invalid = 0,
        Idle = 1,
        RefreshingConnection = 2,
    };

    static constexpr float REFRESH_TIMEOUT_IN_SEC = 10.0f;

    explicit NTPTimeProviderResource(IConnectableResourceListener* i_mainListener);
    ~NTPTimeProviderResource() override;

    std::string GetID() const override { return "NTPTimeProvider"; }
    bool IsConnected() const override;
    EConnState GetConnState() const override;
    // Starts a refresh; ignored while one runs.
    void RefreshConnection() override;
    void Process(float i_seconds) override;

    EState GetState() const { return m_eState; }

private:
    void SetState(EState i_eState);

    std::unique_ptr<Toolbox::TimeUtils::NTPBasedTimeProvider> m_ntpTimeProvider;
    bool m_bPrevFrameConnectedState = false;
    float m_changeCountdownInSec = 0.0f;
    bool m_bNotifyTimerStarted = false;
    EState m_eState = EState::Invalid;
    bool m_bStateStartDetected = false;
    float m_timerSec = 0.0f;
};
} // namespace Brisko::Services::Connectivity
