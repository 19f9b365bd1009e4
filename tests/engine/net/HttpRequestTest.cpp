/*
 * Runs the HTTP request class against a small server on the loopback address, so no outside
 * network is needed. A test builds a request, sends it, blocks until the completion releases a
 * semaphore, and then reads the results from the request. The cases separate replies with an error
 * status, which are HTTP errors, from failures without a usable reply, which are network errors.
 * The server handlers run on the server's thread, so what they share with the test is guarded or
 * set beforehand.
 */
#include "engine/net/HttpRequest.h"

#include "engine/thread/CountingSemaphore.h"
#include "tests/engine/net/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <mutex>

namespace
{
using engine::net::HttpRequest;
using testing_support::LoopbackHttpServer;

// Upper bound for a wait, so that a lost completion fails the test instead of hanging it. It is
// well above the longest request timeout used here, 6 seconds.
constexpr auto kWatchdog = std::chrono::seconds(20);

// Sends the request and waits for its completion (bounded).
bool SendAndWait(const std::shared_ptr<HttpRequest>& io_request)
{
    engine::CountingSemaphore done;
    if (!io_request->Send([&done](const HttpRequest&) { done.Release(); }))
    {
        // A refused Send() is not waited for; otherwise the test would sit out the whole watchdog
        // time.
        return false;
    }
    return done.TryAcquireFor(kWatchdog);
}

TEST(HttpRequest, HeadReturnsStatusAndHeadersWithoutBody)
{
    std::string seenHead;
    std::mutex mutex;
    LoopbackHttpServer server(
        [&](const std::string& i_head)
        {
            // The handler runs on the server's thread while the test reads the text on its own, so
            // both sides take the lock.
            std::lock_guard lock(mutex);
            seenHead = i_head;
            return LoopbackHttpServer::Response(200, "OK", {"Date: Sun, 06 Nov 1994 08:49:37 GMT"});
        });
    auto request = HttpRequest::Head(server.Url("/time"));
    request->SetTimeout(std::chrono::milliseconds(6000));
    ASSERT_TRUE(SendAndWait(request));

    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->GetResponseCode(), 200);
    // The server sent "Date", so the lookup ignores the case of header names.
    EXPECT_EQ(request->GetResponseHeader("date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_FALSE(request->GetResponseHeader("X-Missing").has_value());
    EXPECT_TRUE(request->GetBody().empty());
    std::lock_guard lock(mutex);
    // A match at position 0 means the head starts with this text, which checks method, path and
    // protocol at once.
    EXPECT_EQ(seenHead.rfind("HEAD /time HTTP/1.1\r\n", 0), 0u) << seenHead;
}

TEST(HttpRequest, GetReturnsBodyAndSendsRequestHeaders)
{
    std::string seenHead;
    std::mutex mutex;
    LoopbackHttpServer server(
        [&](const std::string& i_head)
        {
            std::lock_guard lock(mutex);
            seenHead = i_head;
            return LoopbackHttpServer::Response(200, "OK", {"Content-Type: text/plain"}, "hello bundle");
        });
    auto request = HttpRequest::Get(server.Url("/major_1/version"));
    request->SetRequestHeader("X-Probe", "42");
    ASSERT_TRUE(SendAndWait(request));

    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(request->GetBody(), "hello bundle");
    // "hello bundle" is 12 bytes long; headers are not counted.
    EXPECT_EQ(request->GetDownloadedBytes(), 12u);
    EXPECT_FLOAT_EQ(request->GetDownloadProgress(), 1.0f);
    EXPECT_FALSE(request->Send()) << "a request is sent once";
    std::lock_guard lock(mutex);
    EXPECT_NE(seenHead.find("X-Probe: 42\r\n"), std::string::npos);
}

TEST(HttpRequest, ErrorStatusIsAnHttpErrorNotANetworkError)
{
    LoopbackHttpServer server([](const std::string&)
                              { return LoopbackHttpServer::Response(404, "Not Found", {}, "nope"); });
    auto request = HttpRequest::Get(server.Url("/missing"));
    ASSERT_TRUE(SendAndWait(request));

    EXPECT_TRUE(request->IsHttpError());
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_EQ(request->GetResponseCode(), 404);
    // The error text is built from the status code, not from the reason phrase or the body "nope".
    EXPECT_EQ(request->GetError(), "HTTP 404");
}

TEST(HttpRequest, FollowsRedirectsAndKeepsOnlyTheFinalHeaders)
{
    // The handler needs the server's own address, but the port is known only after construction.
    // The pointer is filled in before the request is sent, so the handler does not meet it as
    // null.
    LoopbackHttpServer* self = nullptr;
    LoopbackHttpServer server(
        [&self](const std::string& i_head)
        {
            // The trailing space ends the path, so a longer path such as "/older" would not match.
            if (i_head.rfind("GET /old ", 0) == 0)
            {
                return LoopbackHttpServer::Response(302, "Found", {"Location: " + self->Url("/new"), "X-Hop: 1"});
            }
            return LoopbackHttpServer::Response(200, "OK", {"X-Final: yes"}, "moved");
        });
    self = &server;
    auto request = HttpRequest::Get(server.Url("/old"));
    ASSERT_TRUE(SendAndWait(request));

    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(request->GetBody(), "moved");
    EXPECT_EQ(request->GetResponseHeader("X-Final"), "yes");
    // This header came with the 302 reply; headers of an intermediate hop must not remain in the
    // result.
    EXPECT_FALSE(request->GetResponseHeader("X-Hop").has_value());
}

// Network failures of every kind end as a network error with a text, never as a reply.
TEST(HttpRequest, NetworkFailuresAreReportedAsNetworkErrors)
{
    LoopbackHttpServer toFile(
        [](const std::string&)
        { return LoopbackHttpServer::Response(302, "Found", {"Location: file:///etc/hostname"}); });
    std::uint16_t closedPort = 0;
    {
        // Borrows a free port and gives it up at the end of the block, so that connecting to it is
        // refused.
        LoopbackHttpServer gone([](const std::string&) { return std::string(); });
        closedPort = gone.GetPort();
    }
    const std::vector<std::string> urls = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/", // refused
        "file:///etc/hostname",                                 // not http(s)
        toFile.Url("/redirect"),                                // redirect to another scheme
    };
    for (const std::string& url : urls)
    {
        auto request = HttpRequest::Get(url);
        // Even an address with an unsupported scheme is accepted by Send(); the failure arrives
        // through the completion.
        ASSERT_TRUE(SendAndWait(request)) << url;
        EXPECT_TRUE(request->IsNetworkError()) << url;
        EXPECT_FALSE(request->GetError().empty()) << url;
        // For the redirect case the server did answer 302, yet the code stays 0 because the
        // request as a whole failed.
        EXPECT_EQ(request->GetResponseCode(), 0) << url;
        EXPECT_TRUE(request->GetBody().empty()) << url;
    }
}

TEST(HttpRequest, TimeoutAndAbortEndAStalledRequest)
{
    // An empty answer makes the server keep the connection open in silence, so only the timeout or
    // the abort can end these requests.
    LoopbackHttpServer silent([](const std::string&) { return std::string(); });

    auto timed = HttpRequest::Head(silent.Url());
    // Far below the 20-second watchdog, so a wait that succeeds was ended by this timeout.
    timed->SetTimeout(std::chrono::milliseconds(200));
    ASSERT_TRUE(SendAndWait(timed));
    EXPECT_TRUE(timed->IsNetworkError());

    auto aborted = HttpRequest::Get(silent.Url());
    engine::CountingSemaphore done;
    ASSERT_TRUE(aborted->Send([&done](const HttpRequest&) { done.Release(); }));
    aborted->Abort();
    // An aborted request still runs its completion, which uses the local semaphore, so it is
    // awaited here.
    ASSERT_TRUE(done.TryAcquireFor(kWatchdog));
    EXPECT_TRUE(aborted->IsNetworkError());
    EXPECT_EQ(aborted->GetError(), "Request aborted");
}
} // namespace
