/*
 * Checks the UDP time fetcher against responders on loopback, from the conversion of raw
 * timestamps to what its listener hears. A network test starts a responder whose handler builds
 * the reply, points a service at its port, calls Init with a recording listener, then
 * RefreshConnection, and steps Process until a result arrives. The stepping has to go on over real
 * time because the exchange finishes on worker threads. Handlers run on the responder's own
 * thread, so the locals they capture are declared before the responder and outlive it.
 */
#include "core/time/BasicNTPTimeService.h"

#include "FakeNtpResponder.h"
#include "TimeTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using Brisko::Toolbox::TimeUtils::INTPTimeServiceImplListener;
using Brisko::Toolbox::TimeUtils::NTPTimeServiceError;
using Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations::BasicNTPTimeService;
using engine::DateTime;
using engine::net::EAddressFamily;
using time_test::FakeNtpResponder;
using time_test::Utc;
using Bytes = std::vector<std::uint8_t>;

// 1'704'067'200 Unix seconds plus the 2'208'988'800 seconds from 1900 to 1970. The top bit is set,
// so the value belongs to era 0.
constexpr std::uint32_t kSeconds2024 = 3'913'056'000u; // 2024-01-01 00:00:00 UTC in NTP seconds

struct RecordingListener : INTPTimeServiceImplListener
{
    void OnNTPTimeServiceImpl_ObtainedServerTimeUTC(DateTime i_time) override { m_times.push_back(i_time); }
    void OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(const std::optional<NTPTimeServiceError>& i_error) override
    {
        // The marker keeps a failure without an error object apart from one with an empty message,
        // and still adds an entry for Calls to count.
        m_errors.push_back(i_error.has_value() ? i_error->m_message : "<none>");
    }
    std::size_t Calls() const { return m_times.size() + m_errors.size(); }

    std::vector<DateTime> m_times;
    std::vector<std::string> m_errors;
};

// Steps the fetcher like the frame loop until the listener has heard i_calls results; the
// completions run on real worker threads, so each frame lets them make progress.
void PumpUntil(BasicNTPTimeService& io_service, const RecordingListener& i_listener, std::size_t i_calls,
               float i_frameSeconds = 0.016f)
{
    // The frame limit makes a fetch that never reports end in a failed expectation instead of a
    // hang. At the default step it covers 80 s of service time but only a little over 5 s of real
    // time.
    for (int frame = 0; frame < 5000 && i_listener.Calls() < i_calls; ++frame)
    {
        io_service.Process(i_frameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(BasicNTPTimeService, TimestampsFollowTheEraRuleAndTruncateToMilliseconds)
{
    struct Case
    {
        std::uint32_t m_seconds;
        std::uint32_t m_fraction;
        DateTime m_expected;
    };
    // The fraction counts 1/2^32 of a second: 0x8000'0000 is exactly 500 ms, and 0xFFFF'FFFF is
    // just under 1000 ms, so it must give 999 and not carry into the next second. 0x8000'0000
    // seconds is the smallest era 0 value, 61'505'152 s before 1970.
    const Case cases[] = {
        {kSeconds2024, 0x8000'0000u, Utc(2024, 1, 1, 0, 0, 0, 500)},
        {kSeconds2024, 0xFFFF'FFFFu, Utc(2024, 1, 1, 0, 0, 0, 999)},
        {0x8000'0000u, 0, Utc(1968, 1, 20, 3, 14, 8)},
        // Top bit clear: era 1, which starts at 2036-02-07 06:28:16.
        {2, 0x8000'0000u, Utc(2036, 2, 7, 6, 28, 18, 500)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BasicNTPTimeService::TimestampToDateTime(c.m_seconds, c.m_fraction), c.m_expected)
            << c.m_seconds << "/" << c.m_fraction;
    }
}

struct LoopbackCase
{
    EAddressFamily m_eFamily;
    const char* m_host;
};

class BasicNTPTimeServiceLoopback : public testing::TestWithParam<LoopbackCase>
{
};

TEST_P(BasicNTPTimeServiceLoopback, ObtainsTheServerTime)
{
    const LoopbackCase& c = GetParam();
    // Written on the responder's thread and read here only after the listener has heard the result
    // that followed the reply.
    Bytes seenRequest;
    FakeNtpResponder responder(c.m_eFamily,
                               [&seenRequest](const Bytes& i_request)
                               {
                                   seenRequest = i_request;
                                   return std::optional(
                                       FakeNtpResponder::ServerReply(i_request, kSeconds2024, 0x8000'0000u));
                               });
    // IPv4 loopback always exists; some containers have no IPv6 at all.
    if (c.m_eFamily == EAddressFamily::IPv6 && !responder.GetBindError().empty())
    {
        GTEST_SKIP() << "no IPv6 loopback on this machine: " << responder.GetBindError();
    }
    ASSERT_EQ(responder.GetBindError(), "");
    BasicNTPTimeService service(c.m_host, responder.GetPort());
    RecordingListener listener;
    service.Init(&listener);
    // Init only attaches the listener; the fetch starts with RefreshConnection, which makes the
    // service busy before the first Process.
    EXPECT_FALSE(service.IsBusy());
    service.RefreshConnection();
    EXPECT_TRUE(service.IsBusy());
    PumpUntil(service, listener, 1);

    ASSERT_EQ(listener.m_times.size(), 1u) << (listener.m_errors.empty() ? "" : listener.m_errors[0]);
    // The comparison is exact: the result is the transmit timestamp of the reply, with its half
    // second, and no round-trip time added.
    EXPECT_EQ(listener.m_times[0], Utc(2024, 1, 1, 0, 0, 0, 500));
    EXPECT_FALSE(service.IsBusy());
    ASSERT_EQ(seenRequest.size(), 48u);
    // 0x23 is binary 00 100 011: leap 0, version 4, mode 3 for a client.
    EXPECT_EQ(seenRequest[0], 0x23);
    // Bytes 40 to 47 are the transmit timestamp. A server returns them as the originate timestamp,
    // which is how a reply is matched to its request.
    EXPECT_NE(Bytes(seenRequest.begin() + 40, seenRequest.end()), Bytes(8, 0)) << "the request carries a nonce";
}

INSTANTIATE_TEST_SUITE_P(EitherFamily, BasicNTPTimeServiceLoopback,
                         testing::Values(LoopbackCase{EAddressFamily::IPv4, "127.0.0.1"},
                                         LoopbackCase{EAddressFamily::IPv6, "::1"}),
                         [](const testing::TestParamInfo<LoopbackCase>& i_info)
                         { return i_info.param.m_eFamily == EAddressFamily::IPv4 ? "IPv4" : "IPv6"; });

TEST(BasicNTPTimeService, RefusesRepliesThatDoNotAnswerTheRequestSanely)
{
    struct Case
    {
        const char* m_name;
        // Changes a well-formed reply in place, so each case departs from an acceptable answer in
        // one respect.
        std::function<void(Bytes&)> m_spoil;
        const char* m_error;
    };
    // Byte 31 is the last byte of the echoed originate timestamp, so one flipped bit there breaks
    // the match. In byte 0, 0x23 turns the mode into 3, OR-ing 0xC0 sets the leap bits to 3, and
    // 0x14 is version 2 with a valid server mode, so only the version can be refused.
    const Case cases[] = {
        {"wrong originate", [](Bytes& io_r) { io_r[31] ^= 0x01; }, "NTPTime: reply does not answer the request."},
        {"client mode", [](Bytes& io_r) { io_r[0] = 0x23; }, "NTPTime: reply is not in server mode."},
        {"kiss of death", [](Bytes& io_r) { io_r[1] = 0; }, "NTPTime: unusable stratum 0."},
        {"stratum 16", [](Bytes& io_r) { io_r[1] = 16; }, "NTPTime: unusable stratum 16."},
        {"alarm", [](Bytes& io_r) { io_r[0] |= 0xC0; }, "NTPTime: server clock is not synchronised."},
        {"version 2", [](Bytes& io_r) { io_r[0] = 0x14; }, "NTPTime: unsupported NTP version 2."},
        {"short", [](Bytes& io_r) { io_r.pop_back(); }, "NTPTime: reply of 47 bytes, expected 48."},
        {"long", [](Bytes& io_r) { io_r.push_back(0); }, "NTPTime: reply of 49 bytes, expected 48."},
        {"zero transmit", [](Bytes& io_r) { std::fill(io_r.begin() + 40, io_r.end(), 0); },
         "NTPTime: milliseconds received from NTP server == 0"},
    };
    for (const Case& c : cases)
    {
        FakeNtpResponder responder(EAddressFamily::IPv4,
                                   [&c](const Bytes& i_request)
                                   {
                                       Bytes reply = FakeNtpResponder::ServerReply(i_request, kSeconds2024, 0);
                                       c.m_spoil(reply);
                                       return std::optional(reply);
                                   });
        BasicNTPTimeService service("127.0.0.1", responder.GetPort());
        RecordingListener listener;
        service.Init(&listener);
        service.RefreshConnection();
        PumpUntil(service, listener, 1);

        EXPECT_TRUE(listener.m_times.empty()) << c.m_name;
        // Comparing the whole vector checks the count as well as the text: one failure, reported
        // once.
        EXPECT_EQ(listener.m_errors, std::vector<std::string>{c.m_error}) << c.m_name;
        EXPECT_FALSE(service.IsBusy()) << c.m_name;
    }
}

TEST(BasicNTPTimeService, SilentServerTimesOutAndALateCompletionCannotReachTheNextFetch)
{
    // Atomic because the test thread sets it while the responder's thread reads it in the handler.
    std::atomic<bool> bAnswer{false};
    FakeNtpResponder responder(EAddressFamily::IPv4,
                               [&bAnswer](const Bytes& i_request) -> std::optional<Bytes>
                               {
                                   if (!bAnswer)
                                   {
                                       // Without a value the responder sends nothing, so the
                                       // service sees silence and not a bad reply.
                                       return std::nullopt;
                                   }
                                   return FakeNtpResponder::ServerReply(i_request, kSeconds2024, 0);
                               });
    BasicNTPTimeService service("127.0.0.1", responder.GetPort());
    RecordingListener listener;
    service.Init(&listener);
    service.RefreshConnection();
    // Frames of 31 s: every stage's 30 s runs out on the frame after it starts.
    PumpUntil(service, listener, 1, 31.0f);
    ASSERT_EQ(listener.m_errors, std::vector<std::string>{"NTPTime: Timeout occurred while waiting for connection."});

    // The abandoned exchange's socket completes ("socket closed") while the next fetch runs.
    bAnswer = true;
    service.RefreshConnection();
    PumpUntil(service, listener, 2);
    // PumpUntil returns as soon as the second result is in. These extra frames give a leftover
    // completion of the first fetch time to show up, which would add an entry to one of the two
    // vectors checked below.
    for (int frame = 0; frame < 50; ++frame)
    {
        service.Process(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(listener.m_errors.size(), 1u);
    EXPECT_EQ(listener.m_times, std::vector<DateTime>{Utc(2024, 1, 1)});
}

TEST(BasicNTPTimeService, LookupFailureAndBusyRefreshes)
{
    BasicNTPTimeService service("", 123);
    RecordingListener listener;
    // Without a listener the call is dropped, not queued: the state stays Unknown and the refresh
    // has to be asked for again after Init.
    service.RefreshConnection();
    EXPECT_EQ(service.GetState(), BasicNTPTimeService::EConnectionState::Unknown) << "refreshes wait for Init";
    service.Init(&listener);
    service.RefreshConnection();
    service.RefreshConnection(); // busy: ignored
    PumpUntil(service, listener, 1);
    ASSERT_EQ(listener.m_errors.size(), 1u);
    // Only the presence of a message is checked, so the test does not depend on the wording of a
    // lookup error.
    EXPECT_FALSE(listener.m_errors[0].empty());
}
} // namespace
