/*
 * Checks how the app's time manager chooses between network and device time, and how its custom
 * clock carries a network reading forward on game time. MakeApp builds the managers around a
 * scripted fetcher and sets m_fetcher, so it has to run before ObtainNetworkTime. That helper lets
 * the components start, delivers an answer and steps again so that they take it in. The tests then
 * change reachability, step or pause, and read the outcome through the static calls or the custom
 * clock.
 */
#include "core/time/TimeService/QuellmoorTimeManager.h"

#include "../ScriptedNtpFetcher.h"
#include "../TimeTestSupport.h"
#include "core/connectivity/ConnectivityUtils.h"
#include "core/time/NTPTime.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using Brisko::Toolbox::TimeUtils::NTPTime;
using engine::DateTime;
using Quellmoor::Services::Timekeeping::QuellmoorTimeManager;
using Quellmoor::Services::Timekeeping::ProjectCustomTimeProvider::ETimeProviderValidationLevel;
using time_test::Utc;

class QuellmoorTimeManagerTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        // Reachability and the connectivity cache are static, so a test that went offline would
        // otherwise affect the next one.
        engine::net::Reachability::Reset();
        ConnectivityUtils::ResetCache();
        // Leaves room for single steps as long as 82799 s, which a lower maximum would cut short.
        engine::Time::SetMaximumDeltaTime(1.0e6f);
    }
    void TearDown() override
    {
        engine::net::Reachability::Reset();
        ConnectivityUtils::ResetCache();
    }

    // The root's managers: reachability, network time with a scripted fetcher, the app's time manager.
    QuellmoorTimeManager& MakeApp()
    {
        engine::GameObject& root = engine::GameObject::Create("GlobalManager");
        root.AddComponent<ConnectivityUtils>();
        NTPTime& ntp = root.AddComponent<NTPTime>();
        auto fetcher = std::make_unique<time_test::ScriptedFetcher>();
        // Taken before the move empties the unique_ptr. This pointer does not own the fetcher, so
        // it is usable only while NTPTime keeps it.
        m_fetcher = fetcher.get();
        ntp.SetTimeServiceImpl(std::move(fetcher));
        return root.AddComponent<QuellmoorTimeManager>();
    }

    void ObtainNetworkTime(DateTime i_time)
    {
        StepFrames(2);
        m_fetcher->Succeed(i_time);
        Step(0.0f); // the frame step takes the new time in
    }

    time_test::ScriptedFetcher* m_fetcher = nullptr;
};

TEST_F(QuellmoorTimeManagerTest, ServerTimeBeforeInitAndWithoutValidNetworkTime)
{
    // Starts as true so that the false expected below proves the call wrote it.
    bool bSuccess = true;
    EXPECT_EQ(QuellmoorTimeManager::GetServerUTCNow(bSuccess, true), DateTime::MinValue()) << "no manager";
    EXPECT_FALSE(bSuccess);

    QuellmoorTimeManager& manager = MakeApp();
    EXPECT_EQ(QuellmoorTimeManager::GetInstance(), &manager);
    EXPECT_EQ(QuellmoorTimeManager::GetServerUTCNow(bSuccess, true), DateTime::MinValue()) << "not started yet";
    EXPECT_FALSE(bSuccess);

    Step();
    ASSERT_TRUE(manager.IsInitialised()) << "the app's manager initialises at start";
    // With no network time yet, the flag decides: false gives MinValue and failure, true gives the
    // device time and success.
    EXPECT_EQ(QuellmoorTimeManager::GetServerUTCNow(bSuccess, false), DateTime::MinValue());
    EXPECT_FALSE(bSuccess);
    EXPECT_EQ(QuellmoorTimeManager::GetServerUTCNow(bSuccess, true), m_runner.deviceClock().UtcNow());
    EXPECT_TRUE(bSuccess);

    ObtainNetworkTime(Utc(2030, 5, 5));
    EXPECT_EQ(QuellmoorTimeManager::GetServerUTCNow(bSuccess, false), Utc(2030, 5, 5));
    EXPECT_TRUE(bSuccess);
    // The device reading stays on its own clock after network time has arrived.
    EXPECT_EQ(QuellmoorTimeManager::GetDeviceUTCNow(bSuccess), m_runner.deviceClock().UtcNow());
    EXPECT_EQ(QuellmoorTimeManager::MakeTimeFmtString(engine::TimeSpan(0, 2, 0, 0),
                                                      Brisko::Toolbox::TimeUtils::ETimeFormat::TWO_ASPECT),
              "2h");
    EXPECT_EQ(manager.GetDebugSecondsOffset(), 0);
}

TEST_F(QuellmoorTimeManagerTest, ValidatedClockRunsOnGameTimeOfflineForADay)
{
    QuellmoorTimeManager& manager = MakeApp();
    ObtainNetworkTime(Utc(2030, 1, 1, 12, 0, 0));
    const auto* clock = manager.GetProjectCustomTimeProvider();
    ASSERT_NE(clock, nullptr);
    bool bSuccess = false;

    // Validate at game time 100 s, when network time reads 12:00:00 + 100 s.
    Step(100.0f - static_cast<float>(engine::Time::timeAsDouble()));
    // Read in the frame of the validation, so it is the base from which the later offline readings
    // are counted.
    const DateTime validatedAt = NTPTime::Instance()->NetworkDateTimeUTC();
    EXPECT_TRUE(clock->IsValid());
    EXPECT_EQ(manager.GetUTCNow(3, bSuccess, false), validatedAt);
    EXPECT_EQ(clock->GetCurrentValidationLevel(), ETimeProviderValidationLevel::VALIDATED_WITH_ONLINE_SERVER);

    // Going offline keeps later frames from renewing the validation, so its age keeps growing from
    // game time 100 s.
    engine::net::Reachability::SetInternetReachability(engine::net::ENetworkReachability::NotReachable);
    Step(3600.9f); // game time 3700.9 s
    // 3700.9 - 100 = 3600.9 s have passed, and the clock drops the fraction.
    EXPECT_EQ(clock->GetUTCNow(), validatedAt.AddSeconds(3600)) << "whole game seconds since the validation";
    EXPECT_EQ(clock->GetCurrentValidationLevel(),
              ETimeProviderValidationLevel::VALIDATED_WITH_LAST_KNOWN_ONLINE_TIME_AND_OFFLINE_SESSION_DURATION);

    Step(82799.0f); // 86399.9 game seconds after the validation
    EXPECT_TRUE(clock->IsValid()) << "valid for 86400 game seconds";
    // Brings the age from 86399.9 to 86400.1 s, past the limit. The clock then still answers, but
    // with device time, so callers have to look at IsValid to tell the two apart.
    Step(0.2f);
    EXPECT_FALSE(clock->IsValid());
    EXPECT_EQ(clock->GetUTCNow(), m_runner.deviceClock().UtcNow());
    EXPECT_EQ(clock->GetCurrentValidationLevel(), ETimeProviderValidationLevel::NOT_VALIDATED);
}

TEST_F(QuellmoorTimeManagerTest, PauseAndResumeDropTheValidation)
{
    QuellmoorTimeManager& manager = MakeApp();
    ObtainNetworkTime(Utc(2030, 1, 1));
    Step();
    const auto* clock = manager.GetProjectCustomTimeProvider();
    ASSERT_TRUE(clock->IsValid());
    engine::net::Reachability::SetInternetReachability(engine::net::ENetworkReachability::NotReachable);
    Step();
    EXPECT_TRUE(clock->IsValid()) << "offline, the validation holds";

    m_runner.Pause();
    // No frame is stepped after the pause, so the pause itself must drop the validation.
    EXPECT_FALSE(clock->IsValid());
    // The connection is back before the resume, so being offline cannot be the reason why the
    // clock stays invalid after the next step.
    engine::net::Reachability::SetInternetReachability(engine::net::ENetworkReachability::ReachableViaLocalAreaNetwork);
    m_runner.Resume();
    Step();
    EXPECT_FALSE(clock->IsValid()) << "network time is distrusted after the resume until refetched";
    // The fresh answer clears the distrust, and the step after it validates the clock again.
    m_fetcher->Succeed(Utc(2030, 1, 1, 1));
    Step();
    EXPECT_TRUE(clock->IsValid());
}
} // namespace
