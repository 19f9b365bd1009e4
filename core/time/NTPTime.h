#pragma once

#include "core/time/NTPTimeServiceImpl.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Brisko::Toolbox::TimeUtils
{
// Trusted network time: the last server time plus the unscaled seconds counted since it arrived, so the
// clock runs on between fetches and ignores changes of the device clock. Refetches 60 s after a success
// and 10 s after a failure; forces a re-sync 2 s after a reachability change, a pause and a resume (a
// resume also distrusts the clock and refetches at once). Placed once in the scene; published on creation.
//
// The fetcher reports on the main thread from its Process, which this component calls each frame, so
// nothing here is touched by other threads.
class NTPTime : public engine::Component, public INTPTimeServiceImplListener
{
    ENGINE_COMPONENT(NTPTime, "Brisko.Toolbox.TimeUtils.NTPTime")

public:
    enum class EConnectionState : int
    {
        Unknown = -1,
        Idle = 0,
        AttemptConnectStart = 1,
        Connecting = 2,
        ConnectSuccess = 3,
        ConnectFailed = 4,
    };

    static constexpr float m_refreshTime = 60.0f;
    static constexpr float m_retryTime = 10.0f;
    static constexpr float kForceRefreshDelaySeconds = 2.0f;

    NTPTime() = default;
    NTPTime(const NTPTime&) = delete;
    NTPTime& operator=(const NTPTime&) = delete;
    ~NTPTime() override;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published instance, or null when there is none or it was destroyed.
    static NTPTime* Instance();
    // Reachability not lost, a server time has arrived, and the clock is not distrusted; false without
    // an instance.
    static bool IsValid();

    engine::DateTime NetworkDateTimeUTC() const;
    std::int64_t NetworkTimeSinceEpochUTC() const { return m_networkTimeSinceEpochUTC; }
    bool Dirty() const { return m_bDirty; }
    EConnectionState GetState() const { return m_eState; }
    INTPTimeServiceImpl* GetTimeServiceImpl() const { return m_impl.get(); }

    // Each starts the 2 s preparation of a forced re-sync.
    void ForceRefresh() { PrepForceRefresh(); }
    void PrepForceRefresh();
    void OnDetectedInternetStateChange() { PrepForceRefresh(); }

    // Replaces the fetcher made on creation (tests and tools) and initialises it with this component.
    void SetTimeServiceImpl(std::unique_ptr<INTPTimeServiceImpl> i_impl);

    void OnNTPTimeServiceImpl_ObtainedServerTimeUTC(engine::DateTime i_serverTimeUTC) override;
    void OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(const std::optional<NTPTimeServiceError>& i_error) override;

    // Set on the scene.
    ENTPTimeServiceImplType m_eImplType = ENTPTimeServiceImplType::BasicNTP;
    std::string m_NTPServer = "pool.ntp.org";
    std::uint16_t m_NTPPort = 123;
    std::string m_HTTPServerURL = "https://www.google.com/";

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;

private:
    void Step(float i_unscaledSeconds);

    engine::ServiceToken m_publication;

    std::unique_ptr<INTPTimeServiceImpl> m_impl;
    engine::DateTime m_networkTime = engine::DateTime::MinValue();
    // Double, not float: a float sum of frame times drifts badly once hours have passed without a fetch.
    double m_runningTime = 0.0;
    std::int64_t m_networkTimeSinceEpochUTC = -1;
    float m_refreshTimer = 0.0f;
    bool m_bDirty = true;
    bool m_bPrepForceRefresh = false;
    float m_secondsSinceForceRefreshPrepStart = 0.0f;
    bool m_bDoForceRefresh = false;
    EConnectionState m_eState = EConnectionState::Unknown;
    bool m_bShowLogs = false;
};
} // namespace Brisko::Toolbox::TimeUtils
