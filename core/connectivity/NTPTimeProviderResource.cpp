/*
 * Tracks the time server with a state machine stepped by Process: idle steps watch validity for
 * changes, refreshing steps wait for network time or the timeout, then report and return to idle.
 * RefreshConnection only switches the state; the re-sync starts on the next step.
 */
#include "core/connectivity/NTPTimeProviderResource.h"

#include "core/time/NTPBasedTimeProvider.h"
#include "core/time/NTPTime.h"

namespace Brisko::Services::Connectivity
{
using Toolbox::TimeUtils::NTPTime;

NTPTimeProviderResource::NTPTimeProviderResource(IConnectableResourceListener* i_mainListener)
    : ConnectableResource(i_mainListener),
      m_ntpTimeProvider(std::make_unique<Toolbox::TimeUtils::NTPBasedTimeProvider>())
{
    m_timerSec = 0.0f;
    SetState(EState::Idle);
}

// Defined here because the unique_ptr needs the complete provider type, which the header only
// forward-declares.
NTPTimeProviderResource::~NTPTimeProviderResource() = default;

bool NTPTimeProviderResource::IsConnected() const
{
    return m_ntpTimeProvider->IsValid();
}

EConnState NTPTimeProviderResource::GetConnState() const
{
    return IsConnected() ? EConnState::Connected : EConnState::Unknown;
}

void NTPTimeProviderResource::RefreshConnection()
{
    if (m_eState == EState::Idle)
    {
        SetState(EState::RefreshingConnection);
    }
}

void NTPTimeProviderResource::SetState(EState i_eState)
{
    m_eState = i_eState;
    m_bStateStartDetected = true;
}

void NTPTimeProviderResource::Process(float i_seconds)
{
    switch (m_eState)
    {
    case EState::Idle:
    {
        const bool bChanged = IsConnected() != m_bPrevFrameConnectedState;
        // Not updated during a refresh, so a change made meanwhile is noticed on the first idle
        // step afterwards.
        m_bPrevFrameConnectedState = IsConnected();
        if (StepChangeCountdown(bChanged, i_seconds, m_changeCountdownInSec, m_bNotifyTimerStarted))
        {
            ReportConnState();
        }
        break;
    }
    case EState::RefreshingConnection:
        // The first step only starts the re-sync; its i_seconds are not counted towards the
        // timeout.
        if (m_bStateStartDetected)
        {
            m_bStateStartDetected = false;
            m_timerSec = 0.0f;
            if (NTPTime* ntpTime = NTPTime::Instance(); ntpTime != nullptr)
            {
                ntpTime->ForceRefresh();
            }
            break;
        }
        m_timerSec += i_seconds;
        // With steps of 0.5 s, the 20th step after the starting one reaches the 10 s limit.
        if (NTPTime::IsValid() || m_timerSec >= REFRESH_TIMEOUT_IN_SEC)
        {
            ReportRefreshReturned();
            SetState(EState::Idle);
        }
        break;
    case EState::Invalid:
        break;
    }
}
} // namespace Brisko::Services::Connectivity
