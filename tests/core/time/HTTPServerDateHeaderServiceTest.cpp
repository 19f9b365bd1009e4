/*
 * Checks a time source that reads the Date header of an HTTP reply. The parser and the URL rule
 * are tested directly as static functions; the fetch itself runs against a loopback server whose
 * handler supplies the whole response. FetchOnce drives one fetch from Init to the first reported
 * result, and the listener keeps times and errors apart so that a test can check that just one
 * kind arrived.
 */
#include "core/time/HTTPServerDateHeaderService.h"

#include "TimeTestSupport.h"
#include "tests/engine/net/LoopbackHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using Brisko::Toolbox::TimeUtils::INTPTimeServiceImplListener;
using Brisko::Toolbox::TimeUtils::NTPTimeServiceError;
using Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations::HTTPServerDateHeaderService;
using engine::DateTime;
using testing_support::LoopbackHttpServer;
using time_test::Utc;

struct RecordingListener : INTPTimeServiceImplListener
{
    void OnNTPTimeServiceImpl_ObtainedServerTimeUTC(DateTime i_time) override { m_times.push_back(i_time); }
    void OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(const std::optional<NTPTimeServiceError>& i_error) override
    {
        m_errors.push_back(i_error.has_value() ? i_error->m_message : "<none>");
    }
    std::vector<DateTime> m_times;
    std::vector<std::string> m_errors;
};

// Init has to come first, as it attaches the listener that the loop watches. The frame limit ends
// the wait after a little over 5 s if nothing is reported, and the caller's expectations then
// fail.
void FetchOnce(HTTPServerDateHeaderService& io_service, RecordingListener& io_listener)
{
    io_service.Init(&io_listener);
    io_service.RefreshConnection();
    for (int frame = 0; frame < 5000 && io_listener.m_times.size() + io_listener.m_errors.size() < 1; ++frame)
    {
        io_service.Process(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(HTTPServerDateHeaderService, ParsesOnlyTheExactImfFixdateForm)
{
    EXPECT_EQ(HTTPServerDateHeaderService::ParseDateHeader("Sun, 06 Nov 1994 08:49:37 GMT"),
              Utc(1994, 11, 6, 8, 49, 37));
    // Blanks and the line end around the value are ignored, and 29 February is accepted because
    // 2024 is a leap year.
    EXPECT_EQ(HTTPServerDateHeaderService::ParseDateHeader("  Thu, 29 Feb 2024 23:59:59 GMT \r\n"),
              Utc(2024, 2, 29, 23, 59, 59));
    // Each entry departs from the accepted form in its own way. Numbers in the right places are
    // not enough: the date must exist, the hour must be below 24 and the weekday must fit the
    // date.
    const char* refused[] = {
        "Mon, 06 Nov 1994 08:49:37 GMT", // the day name does not match the date
        "Sun, 06 nov 1994 08:49:37 GMT", // month names are case-sensitive
        "Sun, 6 Nov 1994 08:49:37 GMT",  // two-digit day
        "Sun, 06 Nov 1994 08:49:37 UTC",
        "Sunday, 06-Nov-94 08:49:37 GMT", // RFC 850 form
        "Sun Nov  6 08:49:37 1994",       // asctime form
        "Fri, 30 Feb 2024 10:00:00 GMT",  // no such date
        "Sun, 06 Nov 1994 25:49:37 GMT",  "",
    };
    for (const char* text : refused)
    {
        EXPECT_FALSE(HTTPServerDateHeaderService::ParseDateHeader(text).has_value()) << text;
    }
}

TEST(HTTPServerDateHeaderService, AcceptsHttpsOrLoopbackHttpOnly)
{
    // The scheme is compared without regard to case. Plain http depends on the whole host:
    // 127.0.0.1.example only begins like a loopback address and is refused, and so is a loopback
    // URL with a user part. A scheme without a host is refused too.
    const std::pair<const char*, bool> cases[] = {
        {"https://time.example/", true},      {"HTTPS://time.example", true},
        {"http://127.0.0.1:8080/", true},     {"http://localhost/x", true},
        {"http://[::1]:99/", true},           {"http://time.example/", false},
        {"http://127.0.0.1.example/", false}, {"http://user@127.0.0.1/", false},
        {"ftp://time.example/", false},       {"https://", false},
    };
    for (const auto& [url, bAllowed] : cases)
    {
        EXPECT_EQ(HTTPServerDateHeaderService::IsAllowedUrl(url), bAllowed) << url;
    }
}

TEST(HTTPServerDateHeaderService, TakesTheDateOfAHeadReplyPlusTheElapsedTime)
{
    // Declared before the server, so it is still there for as long as the handler can refer to it.
    std::atomic<bool> bHead{false};
    LoopbackHttpServer server(
        [&bHead](const std::string& i_head)
        {
            // rfind with position 0 only matches at the start, so this asks whether the request
            // line begins with HEAD.
            bHead = i_head.rfind("HEAD /", 0) == 0;
            return LoopbackHttpServer::Response(200, "OK", {"Date: Sun, 06 Nov 1994 08:49:37 GMT"});
        });
    HTTPServerDateHeaderService service(server.Url("/"));
    RecordingListener listener;
    FetchOnce(service, listener);

    ASSERT_EQ(listener.m_times.size(), 1u) << (listener.m_errors.empty() ? "" : listener.m_errors[0]);
    EXPECT_TRUE(bHead);
    // The reported time is the header's date plus the time elapsed since, so it is checked against
    // a 20 s window and not for equality.
    EXPECT_GE(listener.m_times[0], Utc(1994, 11, 6, 8, 49, 37));
    EXPECT_LT(listener.m_times[0], Utc(1994, 11, 6, 8, 49, 57));
    EXPECT_FALSE(service.IsBusy());
}

TEST(HTTPServerDateHeaderService, FailsOnBadRepliesAndRefusedUrls)
{
    struct Case
    {
        const char* m_name;
        std::string m_response;
        std::string m_expectedError; // "<none>": failure without an error object
    };
    // The status is judged before the date: the 404 fails without an error object although its
    // Date header is readable. With status 200 the failure carries a message that quotes the
    // header text, which is empty when the header is absent.
    const Case cases[] = {
        {"not found", LoopbackHttpServer::Response(404, "Not Found", {"Date: Sun, 06 Nov 1994 08:49:37 GMT"}),
         "<none>"},
        {"redirect only", LoopbackHttpServer::Response(204, "No Content", {}), "<none>"},
        {"no date", LoopbackHttpServer::Response(200, "OK", {"Server: x"}),
         "NTPTime: the reply's Date header could not be read: ''"},
        {"bad date", LoopbackHttpServer::Response(200, "OK", {"Date: yesterday"}),
         "NTPTime: the reply's Date header could not be read: 'yesterday'"},
    };
    for (const Case& c : cases)
    {
        LoopbackHttpServer server([&c](const std::string&) { return c.m_response; });
        HTTPServerDateHeaderService service(server.Url("/"));
        RecordingListener listener;
        FetchOnce(service, listener);
        EXPECT_TRUE(listener.m_times.empty()) << c.m_name;
        EXPECT_EQ(listener.m_errors, std::vector<std::string>{c.m_expectedError}) << c.m_name;
    }

    // An http URL outside loopback is turned down by the service itself, and the refusal reaches
    // the listener like other failures.
    HTTPServerDateHeaderService plain("http://time.example/");
    RecordingListener listener;
    FetchOnce(plain, listener);
    EXPECT_EQ(listener.m_errors, std::vector<std::string>{"NTPTime: the time server URL must use https."});
}
} // namespace
