/*
 * Runs a UTC clock that is set by a fetched server time and advanced by frame time. Each frame
 * Step advances the clock, moves the connection state, counts towards a pending forced refresh and
 * last runs the fetcher's Process, from which the listener callbacks re-enter this object. The
 * state switch therefore sees an outcome one frame later. m_bDirty marks the clock as not to be
 * relied on, and only an accepted server time clears it.
 */
#include "core/time/NTPTime.h"

#include "core/connectivity/ConnectivityUtils.h"
#include "core/time/BasicNTPTimeService.h"
#include "core/time/HTTPServerDateHeaderService.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Services.h"
#include "engine/time/BuildDate.h"
#include "engine/time/Time.h"

namespace Brisko::Toolbox::TimeUtils
{
namespace
{
using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using NTPTimeUtils::NTPTimeServiceImplementations::BasicNTPTimeService;
using NTPTimeUtils::NTPTimeServiceImplementations::HTTPServerDateHeaderService;

// Integer division drops the fraction toward zero. Times a second or more before 1970 come out
// negative, which IsValid rejects.
std::int64_t WholeSecondsSinceEpoch(engine::DateTime i_time)
{
    return (i_time - engine::DateTime::UnixEpoch()).Ticks() / engine::TimeSpan::TicksPerSecond;
}
} // namespace

NTPTime::~NTPTime() = default;

NTPTime* NTPTime::Instance()
{
    return engine::Published<NTPTime>();
}

bool NTPTime::IsValid()
{
    const NTPTime* instance = Instance();
    // The seconds value is refreshed at the start of Step, before Process can deliver, so the
    // first server time makes the clock valid one frame after it arrives.
    return instance != nullptr &&
           ConnectivityUtils::NetworkReachability() != ConnectivityUtils::EReachability::NotReachable &&
           instance->m_networkTimeSinceEpochUTC >= 0 && !instance->m_bDirty;
}

engine::DateTime NTPTime::NetworkDateTimeUTC() const
{
    // A server time of 12:00:00 followed by 5.5 s of frames reads 12:00:05.5.
    return m_networkTime.AddSeconds(m_runningTime);
}

void NTPTime::Awake()
{
    m_publication = engine::Publish<NTPTime>(this);
    m_bDirty = true;
    m_runningTime = 0.0;
    m_refreshTimer = 0.0f;
    m_bPrepForceRefresh = false;
    m_secondsSinceForceRefreshPrepStart = 0.0f;
    m_bShowLogs = true;
    if (m_eImplType == ENTPTimeServiceImplType::HTTPServerDateHeader)
    {
        m_impl = std::make_unique<HTTPServerDateHeaderService>(m_HTTPServerURL);
    }
    else
    {
        m_impl = std::make_unique<BasicNTPTimeService>(m_NTPServer, m_NTPPort);
    }
    m_impl->Init(this);
    // With the refresh timer at zero, the first Step that finds the fetcher free begins
    // connecting.
    m_eState = EConnectionState::Idle;
}

void NTPTime::SetTimeServiceImpl(std::unique_ptr<INTPTimeServiceImpl> i_impl)
{
    m_impl = std::move(i_impl);
    // Null is accepted: Step then keeps the clock running but starts no fetch.
    if (m_impl != nullptr)
    {
        m_impl->Init(this);
    }
}

void NTPTime::PrepForceRefresh()
{
    // Each call restarts the delay, so a burst of triggers ends in one refresh.
    m_bPrepForceRefresh = true;
    m_secondsSinceForceRefreshPrepStart = 0.0f;
}

void NTPTime::Update()
{
    Step(engine::Time::unscaledDeltaTime());
}

void NTPTime::Step(float i_unscaledSeconds)
{
    m_runningTime += i_unscaledSeconds;
    m_networkTimeSinceEpochUTC = WholeSecondsSinceEpoch(NetworkDateTimeUTC());

    const bool bFetcherFree = m_impl != nullptr && !m_impl->IsBusy();
    switch (m_eState)
    {
    case EConnectionState::Idle:
        m_refreshTimer -= i_unscaledSeconds;
        if ((m_refreshTimer <= 0.0f || m_bDoForceRefresh) && bFetcherFree)
        {
            m_eState = EConnectionState::AttemptConnectStart;
        }
        break;
    case EConnectionState::AttemptConnectStart:
        if (bFetcherFree)
        {
            m_bDoForceRefresh = false;
            m_refreshTimer = 0.0f;
            // This only requests the fetch; the Process call at the end of this same Step can act
            // on it.
            m_impl->RefreshConnection();
            m_eState = EConnectionState::Connecting;
        }
        break;
    case EConnectionState::ConnectSuccess:
        m_eState = EConnectionState::Idle;
        m_refreshTimer = m_refreshTime;
        break;
    case EConnectionState::ConnectFailed:
        m_eState = EConnectionState::Idle;
        m_refreshTimer = m_retryTime;
        break;
    case EConnectionState::Unknown:
    // Connecting has no timeout here; it ends when the fetcher reports through one of the
    // callbacks below.
    case EConnectionState::Connecting:
        break;
    }

    if (ConnectivityUtils::NetworkReachabilityHasChanged(true))
    {
        PrepForceRefresh();
    }
    if (m_bPrepForceRefresh)
    {
        m_secondsSinceForceRefreshPrepStart += i_unscaledSeconds;
        // While a fetch runs the preparation stays on and is tried again each frame.
        if (m_secondsSinceForceRefreshPrepStart >= kForceRefreshDelaySeconds && m_impl != nullptr && !m_impl->IsBusy())
        {
            Brisko::Toolbox::Logging::BriskoLogger::Log("NTPTime", "DoForceRefresh()");
            m_refreshTimer = 0.0f;
            // IsValid is false from here until a new server time is accepted. The fetch itself is
            // left to the state switch, from the next frame on.
            m_bDirty = true;
            m_bPrepForceRefresh = false;
            m_secondsSinceForceRefreshPrepStart = 0.0f;
            m_bDoForceRefresh = true;
        }
    }

    // Runs after the clock was advanced, so a server time that arrives now resets m_runningTime
    // without this frame's seconds being added to it.
    if (m_impl != nullptr)
    {
        m_impl->Process(i_unscaledSeconds);
    }
}

void NTPTime::OnApplicationPause(bool i_bPaused)
{
    PrepForceRefresh();
    // Only a resume distrusts the clock, since time spent suspended may be missing from the
    // counted frame time.
    if (!i_bPaused)
    {
        m_refreshTimer = 0.0f;
        m_bDirty = true;
    }
}

void NTPTime::OnNTPTimeServiceImpl_ObtainedServerTimeUTC(engine::DateTime i_serverTimeUTC)
{
    // A time earlier than the build cannot be right, so it is treated as a failed fetch and the
    // running clock is left as it was.
    if (i_serverTimeUTC < engine::BuildDate::Utc())
    {
        OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(
            NTPTimeServiceError{"NTPTime: the server time is dated before this build."});
        return;
    }
    m_networkTime = i_serverTimeUTC;
    m_runningTime = 0.0;
    m_refreshTimer = m_refreshTime;
    m_bDirty = false;
    m_eState = EConnectionState::ConnectSuccess;
}

void NTPTime::OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(const std::optional<NTPTimeServiceError>&)
{
    // A clock that was valid stays valid (it runs on) while fetches fail.
    m_refreshTimer = m_retryTime;
    m_eState = EConnectionState::ConnectFailed;
}
} // namespace Brisko::Toolbox::TimeUtils
