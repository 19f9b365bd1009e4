/*
 * Exercises UDP sockets, DNS lookups and address parsing over the loopback interface. A responder
 * thread sends datagrams back reversed, while the asynchronous tests let completions record a step
 * and release a semaphore that the test thread waits on before going further. Errors travel as
 * text, and an empty string means success. The remaining tests cover truncation, timeouts,
 * closing, and calls that complete before they return.
 */
#include "engine/net/UdpSocket.h"

#include "engine/net/DnsLookup.h"
#include "engine/thread/CountingSemaphore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace
{
using engine::net::EAddressFamily;
using engine::net::IpAddress;
using engine::net::IpEndPoint;
using engine::net::UdpDatagram;
using engine::net::UdpSocket;

// Upper bound for waits on a completion, so that one which never comes fails the test instead of
// hanging it.
constexpr auto kWatchdog = std::chrono::seconds(20);

// Answers every datagram with its bytes reversed, from a thread of its own.
class ReversingResponder
{
public:
    // Binds to port 0, so the system picks a free port, and does so before the thread starts: the
    // end point can be read as soon as the constructor returns. A failed bind is only stored; the
    // thread runs either way, and the destructor can join it in both cases.
    explicit ReversingResponder(EAddressFamily i_eFamily) : m_socket(i_eFamily)
    {
        const IpAddress loopback =
            i_eFamily == EAddressFamily::IPv4 ? IpAddress::LoopbackIPv4() : IpAddress::LoopbackIPv6();
        m_sBindError = m_socket.Bind({loopback, 0});
        // The short timeout lets the loop look at m_bStop about every 20 ms. Without it, a receive
        // with no traffic could block the join in the destructor.
        m_socket.SetReceiveTimeout(std::chrono::milliseconds(20));
        m_thread = std::thread(
            [this]
            {
                while (!m_bStop)
                {
                    UdpDatagram datagram;
                    // A timeout comes back as a non-empty error, so an idle round sends nothing
                    // and goes back to the stop flag.
                    if (m_socket.Receive(512, datagram).empty() && datagram.m_from.has_value())
                    {
                        std::reverse(datagram.m_bytes.begin(), datagram.m_bytes.end());
                        m_socket.SendTo(datagram.m_bytes, *datagram.m_from);
                    }
                }
            });
    }
    ~ReversingResponder()
    {
        // The flag must be set before the join, since the loop has no other way out.
        m_bStop = true;
        m_thread.join();
    }
    // Falls back to a default end point when there is no local one, so callers check GetBindError
    // first.
    IpEndPoint GetEndPoint() const { return m_socket.GetLocalEndPoint().value_or(IpEndPoint{}); }
    const std::string& GetBindError() const { return m_sBindError; }

private:
    UdpSocket m_socket;
    std::string m_sBindError;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// What the completions share with the test thread: the steps in the order they ran, and one
// semaphore count for each step.
struct AsyncExchange
{
    engine::CountingSemaphore m_done;
    std::mutex m_mutex;
    std::vector<std::string> m_steps;

    void Record(const std::string& i_step)
    {
        {
            // The step is stored before the release, and the lock is gone by the time a waiter
            // wakes. A test that has acquired once per expected step can therefore read m_steps
            // without the mutex.
            std::lock_guard lock(m_mutex);
            m_steps.push_back(i_step);
        }
        m_done.Release();
    }
};

class UdpSocketFamilies : public ::testing::TestWithParam<EAddressFamily>
{
};

TEST_P(UdpSocketFamilies, ConnectSendReceiveAsynchronouslyWithALoopbackPeer)
{
    ReversingResponder responder(GetParam());
    // A machine may lack one family, often IPv6, which says nothing about the socket code, so the
    // test is skipped rather than failed.
    if (!responder.GetBindError().empty())
    {
        GTEST_SKIP() << "no loopback for this family: " << responder.GetBindError();
    }
    UdpSocket client(GetParam());
    AsyncExchange exchange;
    UdpDatagram reply;

    client.ConnectAsync(responder.GetEndPoint(),
                        [&](const std::string& i_error) { exchange.Record("connect:" + i_error); });
    // Waiting after each operation fixes the order of the steps and ensures the client is
    // connected before it sends.
    ASSERT_TRUE(exchange.m_done.TryAcquireFor(kWatchdog));
    client.SendAsync({1, 2, 3}, [&](const std::string& i_error, std::ptrdiff_t i_sent)
                     { exchange.Record("send:" + i_error + std::to_string(i_sent)); });
    ASSERT_TRUE(exchange.m_done.TryAcquireFor(kWatchdog));
    client.ReceiveAsync(48,
                        [&](const std::string& i_error, const UdpDatagram& i_datagram)
                        {
                            // Copied before Record releases the semaphore, so the reply is
                            // complete once the test thread gets past its wait.
                            reply = i_datagram;
                            exchange.Record("receive:" + i_error);
                        });
    ASSERT_TRUE(exchange.m_done.TryAcquireFor(kWatchdog));

    // Each step is a label, the error text and, for a send, the byte count: no error and 3 bytes
    // give "send:3".
    EXPECT_EQ(exchange.m_steps, (std::vector<std::string>{"connect:", "send:3", "receive:"}));
    EXPECT_EQ(reply.m_bytes, (std::vector<std::uint8_t>{3, 2, 1}));
    EXPECT_EQ(reply.m_originalSize, 3u);
}

INSTANTIATE_TEST_SUITE_P(Families, UdpSocketFamilies, ::testing::Values(EAddressFamily::IPv4, EAddressFamily::IPv6));

TEST(UdpSocket, OversizedDatagramIsCutButReportsItsRealSize)
{
    ReversingResponder responder(EAddressFamily::IPv4);
    UdpSocket client(EAddressFamily::IPv4);
    ASSERT_EQ(client.Connect(responder.GetEndPoint()), "");
    std::ptrdiff_t sent = 0;
    // The responder returns all 60 bytes, but the client offers room for 48. The last 12 are
    // dropped, while m_originalSize still says 60.
    ASSERT_EQ(client.Send(std::vector<std::uint8_t>(60, 7), sent), "");
    client.SetReceiveTimeout(std::chrono::milliseconds(10000));
    UdpDatagram datagram;
    ASSERT_EQ(client.Receive(48, datagram), "");
    EXPECT_EQ(datagram.m_bytes.size(), 48u);
    EXPECT_EQ(datagram.m_originalSize, 60u);
}

TEST(UdpSocket, ReceiveTimesOutWhenNothingArrives)
{
    UdpSocket socket(EAddressFamily::IPv4);
    ASSERT_EQ(socket.Bind({IpAddress::LoopbackIPv4(), 0}), "");
    socket.SetReceiveTimeout(std::chrono::milliseconds(50));
    UdpDatagram datagram;
    EXPECT_EQ(socket.Receive(48, datagram), "timed out");
    EXPECT_TRUE(datagram.m_bytes.empty());
}

TEST(UdpSocket, CloseCancelsAPendingReceiveAndLaterCalls)
{
    AsyncExchange exchange;
    {
        UdpSocket socket(EAddressFamily::IPv4);
        ASSERT_EQ(socket.Bind({IpAddress::LoopbackIPv4(), 0}), "");
        // Far longer than the 20-second watchdog, so a completion that arrives in time must come
        // from Close and not from the timeout.
        socket.SetReceiveTimeout(std::chrono::milliseconds(60000));
        socket.ReceiveAsync(48, [&](const std::string& i_error, const UdpDatagram&) { exchange.Record(i_error); });
        socket.Close();
        ASSERT_TRUE(exchange.m_done.TryAcquireFor(kWatchdog));
        EXPECT_FALSE(socket.IsOpen());
        // A send on a closed socket must still complete with an error. The exchange is declared
        // outside this block because that completion may run after the socket is gone.
        socket.SendAsync({1}, [&](const std::string& i_error, std::ptrdiff_t) { exchange.Record(i_error); });
        // The socket is destroyed before its completion may run; the completion still comes.
    }
    ASSERT_TRUE(exchange.m_done.TryAcquireFor(kWatchdog));
    EXPECT_EQ(exchange.m_steps, (std::vector<std::string>{"socket closed", "socket closed"}));
}

TEST(UdpSocket, WhatNeedsNoWaitIsReportedBeforeTheCallReturns)
{
    UdpSocket peer(EAddressFamily::IPv4);
    ASSERT_EQ(peer.Bind({IpAddress::LoopbackIPv4(), 0}), "");
    UdpSocket client(EAddressFamily::IPv4);
    // A plain vector without lock or semaphore: the test depends on each completion having run by
    // the time its call returns.
    std::vector<std::string> steps;

    client.ConnectAsync(*peer.GetLocalEndPoint(),
                        [&](const std::string& i_error) { steps.push_back("connect:" + i_error); });
    client.SendAsync({1, 2, 3}, [&](const std::string& i_error, std::ptrdiff_t i_sent)
                     { steps.push_back("send:" + i_error + std::to_string(i_sent)); });
    // Closing here makes the receive below fail at once instead of waiting for data.
    client.Close();
    client.ReceiveAsync(48, [&](const std::string& i_error, const UdpDatagram&) { steps.push_back(i_error); });
    bool bLookedUp = false;
    // A numeric address needs no name server, so the callback is expected to have run before Start
    // returns.
    const auto lookup =
        engine::net::DnsLookup::Start("127.0.0.1", [&](const engine::net::DnsLookup&) { bLookedUp = true; });

    EXPECT_EQ(steps, (std::vector<std::string>{"connect:", "send:3", "socket closed"}));
    EXPECT_TRUE(bLookedUp);
    ASSERT_TRUE(lookup->Succeeded());
    EXPECT_EQ(lookup->GetAddresses(), (std::vector<IpAddress>{IpAddress::LoopbackIPv4()}));
    UdpDatagram datagram;
    // The datagram left before the client closed, so the peer can still receive it.
    EXPECT_EQ(peer.Receive(48, datagram), "");
    EXPECT_EQ(datagram.m_bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(UdpSocket, ConnectRefusesAnAddressOfTheOtherFamily)
{
    UdpSocket socket(EAddressFamily::IPv6);
    EXPECT_FALSE(socket.Connect({IpAddress::LoopbackIPv4(), 123}).empty());
}

TEST(DnsLookup, ResolvesNumericAndLocalNamesAndFailsOnEmpty)
{
    engine::CountingSemaphore done;
    auto numeric = engine::net::DnsLookup::Start("::1", [&](const engine::net::DnsLookup&) { done.Release(); });
    auto local = engine::net::DnsLookup::Start("localhost", [&](const engine::net::DnsLookup&) { done.Release(); });
    auto empty = engine::net::DnsLookup::Start("", [&](const engine::net::DnsLookup&) { done.Release(); });
    // The lookups may finish in any order. The semaphore counts them, so three acquires mean all
    // three are done.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(done.TryAcquireFor(kWatchdog));
    }
    ASSERT_TRUE(numeric->Succeeded()) << numeric->GetError();
    EXPECT_EQ(numeric->GetAddresses(), (std::vector<IpAddress>{IpAddress::LoopbackIPv6()}));
    ASSERT_TRUE(local->Succeeded()) << local->GetError();
    const auto& addresses = local->GetAddresses();
    // Searched for rather than compared as a whole list, since localhost often resolves to an IPv6
    // address as well.
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), IpAddress::LoopbackIPv4()), addresses.end());
    EXPECT_TRUE(empty->IsDone());
    EXPECT_FALSE(empty->Succeeded());
    EXPECT_FALSE(empty->GetError().empty());
}

TEST(IpAddress, ParsesAndPrintsBothFamilies)
{
    EXPECT_EQ(IpAddress::Parse("127.0.0.1"), IpAddress::LoopbackIPv4());
    EXPECT_EQ(IpAddress::Parse("::1"), IpAddress::LoopbackIPv6());
    // Parse takes numeric addresses only; a host name gives no value and is not looked up.
    EXPECT_FALSE(IpAddress::Parse("pool.example").has_value());
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    EXPECT_EQ((IpEndPoint{IpAddress::LoopbackIPv6(), 123}).ToString(), "[::1]:123");
    EXPECT_EQ((IpEndPoint{IpAddress::LoopbackIPv4(), 123}).ToString(), "127.0.0.1:123");
}
} // namespace
