/*
 * Gives a UTC time from one of three places, tried in order: live network time, a remembered
 * network time moved on by elapsed engine time, and the device clock. IsValid is the call that
 * takes the memory: it stores a time together with the engine time, and GetUTCNow later measures
 * from that pair. Both first drop a validation that has grown too old. Local time and Unix seconds
 * are derived from GetUTCNow.
 */
#include "core/time/TimeService/ProjectCustomTimeProvider.h"

#include "core/connectivity/ConnectivityUtils.h"
#include "core/time/NTPTime.h"
#include "core/time/TimeUtil.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Quellmoor::Services::Timekeeping::ProjectCustomTimeProvider
{
using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using Brisko::Toolbox::TimeUtils::NTPTime;

bool TimeProvider::HarshIsValid() const
{
    // The null check on the instance also covers GetUTCNow, which dereferences the instance right
    // after this returns true.
    return ConnectivityUtils::NetworkReachability() != ConnectivityUtils::EReachability::NotReachable &&
           NTPTime::Instance() != nullptr && NTPTime::IsValid();
}

void TimeProvider::ValidExpiryCheck() const
{
    // The limit itself still counts as valid: with a validation at 100.0, a check at 86500.0
    // passes and a later one expires.
    if (m_bValidated && engine::Time::timeAsDouble() - m_engineTimeAtLastHarshValidTime > REQUIRE_REVALIDATION_SECONDS)
    {
        m_bValidated = false;
    }
}

bool TimeProvider::IsValid() const
{
    ValidExpiryCheck();
    if (HarshIsValid())
    {
        m_bValidated = true;
        m_lastHarshValidTime = GetUTCNow();
        m_engineTimeAtLastHarshValidTime = engine::Time::timeAsDouble();
        return true;
    }
    // Without network time, an earlier validation still counts until it expires or is cleared.
    return m_bValidated;
}

engine::DateTime TimeProvider::GetUTCNow() const
{
    ValidExpiryCheck();
    engine::DateTime answer;
    if (HarshIsValid())
    {
        m_eCurrentValidationLevel = ETimeProviderValidationLevel::VALIDATED_WITH_ONLINE_SERVER;
        answer = NTPTime::Instance()->NetworkDateTimeUTC();
    }
    else if (m_bValidated)
    {
        m_eCurrentValidationLevel =
            ETimeProviderValidationLevel::VALIDATED_WITH_LAST_KNOWN_ONLINE_TIME_AND_OFFLINE_SESSION_DURATION;
        // Fractions are cut off, so this branch moves in whole seconds: validated at 100.0 and
        // read at 160.9, it answers the cached time plus 60 seconds. The cached pair stays
        // unchanged, so the cut does not add up over calls.
        const double wholeSeconds = std::trunc(engine::Time::timeAsDouble() - m_engineTimeAtLastHarshValidTime);
        answer = m_lastHarshValidTime.Add(engine::TimeSpan::FromSeconds(wholeSeconds));
    }
    else
    {
        m_eCurrentValidationLevel = ETimeProviderValidationLevel::NOT_VALIDATED;
        answer = engine::DeviceClock::UtcNow();
    }
    if (m_logger != nullptr)
    {
        UpdateCurrentValidationLevel();
        m_logger->OnGetUTCNowCalled(answer, m_eCurrentValidationLevel, m_engineTimeAtLastHarshValidTime);
    }
    return answer;
}

engine::DateTime TimeProvider::GetLocalTime() const
{
    return Brisko::Toolbox::TimeUtils::TimeUtil::GetLocalTimeFromUTC(GetUTCNow());
}

std::int64_t TimeProvider::GetSecondsSinceUnixEpoch() const
{
    return Brisko::Toolbox::TimeUtils::TimeUtil::DateTimeToUnixTimestamp(GetUTCNow());
}

void TimeProvider::UpdateCurrentValidationLevel() const
{
    if (HarshIsValid())
    {
        m_eCurrentValidationLevel = ETimeProviderValidationLevel::VALIDATED_WITH_ONLINE_SERVER;
    }
    else if (m_bValidated)
    {
        m_eCurrentValidationLevel =
            ETimeProviderValidationLevel::VALIDATED_WITH_LAST_KNOWN_ONLINE_TIME_AND_OFFLINE_SESSION_DURATION;
    }
    else
    {
        m_eCurrentValidationLevel = ETimeProviderValidationLevel::NOT_VALIDATED;
    }
}
} // namespace Quellmoor::Services::Timekeeping::ProjectCustomTimeProvider
