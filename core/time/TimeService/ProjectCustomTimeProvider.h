#pragma once

#include "core/time/TimeProviders.h"

#include <memory>
#include <string>

namespace Quellmoor::Services::Timekeeping::ProjectCustomTimeProvider
{
enum class ETimeProviderValidationLevel : int
{
    UNKNOWN = 0,
    NOT_VALIDATED = 1,
    VALIDATED_WITH_LAST_KNOWN_ONLINE_TIME_AND_OFFLINE_SESSION_DURATION = 2,
    VALIDATED_WITH_ONLINE_SERVER = 3,
};

// Observer of a validated clock's answers; the hooks do nothing unless overridden.
class TimeProviderLogger
{
public:
    virtual ~TimeProviderLogger() = default;
    virtual void OnGetUTCNowCalled(engine::DateTime, ETimeProviderValidationLevel, double) {}
    virtual void OnSetValidated(bool) {}
};

// The app's validated clock: network time while that is valid; after an IsValid call saw network time,
// the cached network time plus whole seconds of game time for up to 86400 game seconds; else the device.
// Reading it updates its validation, so its state is mutable behind the const clock interface.
class TimeProvider : public Brisko::Toolbox::TimeUtils::IReliableTimeProvider
{
public:
    static constexpr double REQUIRE_REVALIDATION_SECONDS = 86400.0;

    TimeProvider(std::string i_ID, int i_intID) : m_ID(std::move(i_ID)), m_intID(i_intID) {}

    std::string GetID() const override { return m_ID; }
    int GetIntID() const override { return m_intID; }
    bool IsValid() const override;
    engine::DateTime GetUTCNow() const override;

    bool HarshIsValid() const;
    void ValidExpiryCheck() const;
    engine::DateTime GetLocalTime() const;
    std::int64_t GetSecondsSinceUnixEpoch() const;
    void SetValidated(bool i_bValidated) const { m_bValidated = i_bValidated; }
    void ForceInvalidate() const { m_bValidated = false; }
    void OnApplicationPause(bool) const { m_bValidated = false; }
    void UpdateCurrentValidationLevel() const;

    ETimeProviderValidationLevel GetCurrentValidationLevel() const { return m_eCurrentValidationLevel; }
    void SetLogger(std::shared_ptr<TimeProviderLogger> i_logger) { m_logger = std::move(i_logger); }

private:
    std::string m_ID;
    int m_intID;
    mutable ETimeProviderValidationLevel m_eCurrentValidationLevel = ETimeProviderValidationLevel::NOT_VALIDATED;
    mutable bool m_bValidated = false;
    mutable engine::DateTime m_lastHarshValidTime = engine::DateTime::MinValue();
    // Game time (scaled seconds since start) at the last validation.
    mutable double m_engineTimeAtLastHarshValidTime = 0.0;
    std::shared_ptr<TimeProviderLogger> m_logger;
};
} // namespace Quellmoor::Services::Timekeeping::ProjectCustomTimeProvider
