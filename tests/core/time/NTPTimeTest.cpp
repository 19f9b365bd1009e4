/*
 * Tests the network clock component as the frame loop drives it: when it becomes valid, when it
 * fetches again and what makes it distrust its time. Most tests swap in a scripted fetcher, so a
 * fetch ends only when the test calls Succeed or Fail, and they step frames of chosen length to
 * reach a deadline exactly. The last three use the real fetchers against servers on loopback,
 * where frames must also leave real time for worker threads. Server times lie in 2030 or later
 * because the clock refuses a time dated before the build.
 */
#include "core/time/NTPTime.h"

#include "ChronyServer.h"
#include "FakeNtpResponder.h"
#include "ScriptedNtpFetcher.h"
#include "TimeTestSupport.h"
#include "core/connectivity/ConnectivityUtils.h"
#include "core/time/NTPBasedTimeProvider.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "engine/time/BuildDate.h"
#include "support/EngineFixture.h"
#include "tests/engine/net/LoopbackHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using Brisko::Toolbox::TimeUtils::ENTPTimeServiceImplType;
using Brisko::Toolbox::TimeUtils::NTPBasedTimeProvider;
using Brisko::Toolbox::TimeUtils::NTPTime;
using engine::DateTime;
using engine::net::ENetworkReachability;
using time_test::ScriptedFetcher;
using time_test::Utc;

class NTPTimeTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        // Reachability and the connectivity cache are static and outlive a test, so they are reset
        // on both sides of it.
        engine::net::Reachability::Reset();
        ConnectivityUtils::ResetCache();
    }
    void TearDown() override
    {
        engine::net::Reachability::Reset();
        ConnectivityUtils::ResetCache();
    }

    // An NTPTime with the scripted fetcher, next to a reachability poller, before the first frame.
    NTPTime& MakeScripted()
    {
        engine::GameObject& object = engine::GameObject::Create("Time");
        object.AddComponent<ConnectivityUtils>();
        NTPTime& ntp = object.AddComponent<NTPTime>();
        auto fetcher = std::make_unique<ScriptedFetcher>();
        // The component takes ownership in the next statement, so the raw pointer is kept first.
        // It can be used only while the component still holds this fetcher.
        m_fetcher = fetcher.get();
        ntp.SetTimeServiceImpl(std::move(fetcher));
        return ntp;
    }

    // An NTPTime whose scene values are set before its creation runs.
    NTPTime& MakeReal(ENTPTimeServiceImplType i_eType, const std::string& i_host, std::uint16_t i_port,
                      const std::string& i_url)
    {
        engine::GameObject& object = engine::GameObject::Create("Time");
        // An inactive object holds back the component's creation step. The fields are filled in
        // first, and SetActive(true) then runs it with these values.
        object.SetActive(false);
        NTPTime& ntp = object.AddComponent<NTPTime>();
        ntp.m_eImplType = i_eType;
        ntp.m_NTPServer = i_host;
        ntp.m_NTPPort = i_port;
        ntp.m_HTTPServerURL = i_url;
        object.SetActive(true);
        return ntp;
    }

    // Frames until network time is valid; worker threads do the network part, so frames leave them time.
    bool StepUntilValid()
    {
        // The limit gives the network part at least 3 s of real time before the test gives up.
        for (int frame = 0; frame < 3000; ++frame)
        {
            if (NTPTime::IsValid())
            {
                return true;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    ScriptedFetcher* m_fetcher = nullptr;
};

TEST_F(NTPTimeTest, BecomesValidOnTheFirstServerTimeAndRunsOnUnscaledTime)
{
    NTPTime& ntp = MakeScripted();
    EXPECT_EQ(NTPTime::Instance(), &ntp);
    Step();
    EXPECT_LT(ntp.NetworkTimeSinceEpochUTC(), 0);
    EXPECT_FALSE(NTPTime::IsValid());
    Step();
    ASSERT_EQ(m_fetcher->m_refreshes, 1) << "the first fetch starts on the first frames";

    m_fetcher->Succeed(Utc(2030, 1, 1));
    // With a scale of zero, scaled time stands still; the 60 frames of 0.5 s must still move the
    // network clock by 30 s.
    engine::Time::SetTimeScale(0.0f);
    StepFrames(60, 0.5f); // 30 s of unscaled time
    EXPECT_TRUE(NTPTime::IsValid());
    EXPECT_FALSE(ntp.Dirty());
    EXPECT_EQ(ntp.NetworkDateTimeUTC(), Utc(2030, 1, 1, 0, 0, 30));
    EXPECT_EQ(ntp.NetworkTimeSinceEpochUTC(), 1'893'456'030);
    NTPBasedTimeProvider provider;
    EXPECT_TRUE(provider.IsValid());
    EXPECT_EQ(provider.GetUTCNow(), ntp.NetworkDateTimeUTC());

    // 30.0015 s of running time is shown as 30.002 s.
    Step(0.0015f);
    EXPECT_EQ(ntp.NetworkDateTimeUTC(), Utc(2030, 1, 1, 0, 0, 30, 2)) << "running time kept to the nearest millisecond";
}

TEST_F(NTPTimeTest, AServerTimeDatedBeforeTheBuildIsRefused)
{
    NTPTime& ntp = MakeScripted();
    StepFrames(2);
    const DateTime buildDay = engine::BuildDate::Utc();
    // One second before the build day is the nearest whole-second value that must be refused; the
    // build day itself is accepted further down.
    m_fetcher->Succeed(DateTime(buildDay.Ticks() - engine::TimeSpan::TicksPerSecond, engine::DateTimeKind::Utc));
    // Frames of 1 ms let the result be processed while using up almost nothing of the 10 s until
    // the retry.
    StepFrames(2, 0.001f);
    EXPECT_FALSE(NTPTime::IsValid());
    EXPECT_LT(ntp.NetworkTimeSinceEpochUTC(), 0);

    StepFrames(11, 1.0f); // retried as a failure is, after 10 s
    ASSERT_EQ(m_fetcher->m_refreshes, 2);
    m_fetcher->Succeed(buildDay);
    StepFrames(2, 0.001f);
    EXPECT_TRUE(NTPTime::IsValid()) << "the build day itself is a possible time";
}

TEST_F(NTPTimeTest, RefetchesSixtySecondsAfterASuccessAndTenAfterAFailure)
{
    MakeScripted();
    StepFrames(2);
    m_fetcher->Succeed(Utc(2030, 1, 1));
    StepFrames(2); // ConnectSuccess, then Idle with 60 s
    // 59 s stay below the 60 s interval, and the three frames that follow pass it at 62 s.
    StepFrames(59, 1.0f);
    EXPECT_EQ(m_fetcher->m_refreshes, 1);
    StepFrames(3, 1.0f);
    EXPECT_EQ(m_fetcher->m_refreshes, 2);

    m_fetcher->Fail();
    StepFrames(2, 0.001f);
    EXPECT_TRUE(NTPTime::IsValid()) << "a failed fetch leaves a valid clock valid";
    // The same check for a failure: 9 s are too few, 12 s are enough.
    StepFrames(9, 1.0f);
    EXPECT_EQ(m_fetcher->m_refreshes, 2);
    StepFrames(3, 1.0f);
    EXPECT_EQ(m_fetcher->m_refreshes, 3);
}

TEST_F(NTPTimeTest, LostReachabilityInvalidatesAndAChangeForcesAResyncTwoSecondsLater)
{
    NTPTime& ntp = MakeScripted();
    StepFrames(2);
    m_fetcher->Succeed(Utc(2030, 1, 1));
    StepFrames(2);
    ASSERT_TRUE(NTPTime::IsValid());

    engine::net::Reachability::SetInternetReachability(ENetworkReachability::NotReachable);
    // The frame that notices the loss counts towards the delay as well: 0.5 + 1.4 gives 1.9 s, and
    // another 0.2 gives 2.1 s.
    Step(0.5f);
    EXPECT_FALSE(NTPTime::IsValid());
    NTPBasedTimeProvider provider;
    EXPECT_EQ(provider.GetUTCNow(), engine::DeviceClock::UtcNow()) << "the device clock answers meanwhile";
    // Validity is lost at once, but Dirty only turns true when the delayed re-sync starts.
    EXPECT_FALSE(ntp.Dirty());

    Step(1.4f);
    EXPECT_FALSE(ntp.Dirty()) << "1.9 s after the change";
    Step(0.2f);
    EXPECT_TRUE(ntp.Dirty()) << "2.1 s after the change the forced re-sync starts";
    StepFrames(2);
    EXPECT_EQ(m_fetcher->m_refreshes, 2);
}

TEST_F(NTPTimeTest, ForcedResyncWaitsForARunningFetch)
{
    NTPTime& ntp = MakeScripted();
    StepFrames(2);
    ASSERT_TRUE(m_fetcher->IsBusy());
    ntp.ForceRefresh();
    // Five seconds pass without a second request: the forced refresh stays pending while the
    // fetcher is busy and sets Dirty meanwhile.
    StepFrames(5, 1.0f);
    EXPECT_EQ(m_fetcher->m_refreshes, 1);
    EXPECT_TRUE(ntp.Dirty());
    m_fetcher->Succeed(Utc(2030, 1, 1));
    Step();
    EXPECT_TRUE(ntp.Dirty()) << "the waiting re-sync distrusts the fresh time at once";
    // Now that the first fetch has ended, the pending re-sync can start the second one.
    StepFrames(3);
    EXPECT_EQ(m_fetcher->m_refreshes, 2);
}

TEST_F(NTPTimeTest, ResumeDistrustsAndRefetchesAtOnceThenAgainAfterTwoSeconds)
{
    NTPTime& ntp = MakeScripted();
    StepFrames(2);
    m_fetcher->Succeed(Utc(2030, 1, 1));
    StepFrames(2);
    ASSERT_TRUE(NTPTime::IsValid());

    m_runner.Pause();
    EXPECT_TRUE(NTPTime::IsValid()) << "a pause only prepares a re-sync";
    m_runner.Resume();
    EXPECT_FALSE(NTPTime::IsValid());
    // 0.3 s is well short of the 2 s delay, so this second fetch comes from the resume itself.
    StepFrames(3, 0.1f);
    EXPECT_EQ(m_fetcher->m_refreshes, 2) << "refetched at once";
    m_fetcher->Succeed(Utc(2030, 1, 1, 1, 0, 0));
    Step(0.1f);
    EXPECT_TRUE(NTPTime::IsValid());
    // With the earlier four frames this makes 2.6 s since the resume, past the 2 s mark. The third
    // fetch has been started but not answered, so the clock is still dirty.
    StepFrames(22, 0.1f);
    EXPECT_TRUE(ntp.Dirty()) << "the second re-sync 2 s after the resume";
    EXPECT_EQ(m_fetcher->m_refreshes, 3);
}

TEST_F(NTPTimeTest, ObtainsTimeFromALoopbackNtpPeer)
{
    // 1'893'456'000 Unix seconds plus 2'208'988'800 for the years from 1900 to 1970.
    constexpr std::uint32_t kSeconds2030 = 4'102'444'800u;
    time_test::FakeNtpResponder responder(
        engine::net::EAddressFamily::IPv4, [](const std::vector<std::uint8_t>& i_request)
        { return std::optional(time_test::FakeNtpResponder::ServerReply(i_request, kSeconds2030, 0)); });
    NTPTime& ntp = MakeReal(ENTPTimeServiceImplType::BasicNTP, "127.0.0.1", responder.GetPort(), "");
    ASSERT_TRUE(StepUntilValid());
    EXPECT_GE(ntp.NetworkDateTimeUTC(), Utc(2030, 1, 1));
    // The clock runs on after the reply, so the test allows a minute and not one exact value.
    EXPECT_LT(ntp.NetworkDateTimeUTC(), Utc(2030, 1, 1, 0, 1));
}

TEST_F(NTPTimeTest, ObtainsTimeFromARealNtpServerOnLoopback)
{
    time_test::ChronyServer chrony;
    if (!chrony.IsRunning())
    {
        GTEST_SKIP() << chrony.GetProblem();
    }
    NTPTime& ntp = MakeReal(ENTPTimeServiceImplType::BasicNTP, "127.0.0.1", chrony.GetPort(), "");
    ASSERT_TRUE(StepUntilValid());
    // chronyd serves the machine's own clock.
    const auto systemNow =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The tolerance covers the time between the server's answer and the two readings, and the
    // frame steps that need not match real time.
    EXPECT_NEAR(static_cast<double>(ntp.NetworkTimeSinceEpochUTC()), static_cast<double>(systemNow), 5.0);
}

TEST_F(NTPTimeTest, ObtainsTimeFromALoopbackHttpDateHeader)
{
    // 1 January 2030 is a Tuesday; with another day name the header would be refused and the clock
    // would not become valid.
    testing_support::LoopbackHttpServer server(
        [](const std::string&)
        { return testing_support::LoopbackHttpServer::Response(200, "OK", {"Date: Tue, 01 Jan 2030 00:00:00 GMT"}); });
    NTPTime& ntp = MakeReal(ENTPTimeServiceImplType::HTTPServerDateHeader, "", 0, server.Url("/"));
    ASSERT_TRUE(StepUntilValid());
    EXPECT_GE(ntp.NetworkDateTimeUTC(), Utc(2030, 1, 1));
    EXPECT_LT(ntp.NetworkDateTimeUTC(), Utc(2030, 1, 1, 0, 1));
}
} // namespace
