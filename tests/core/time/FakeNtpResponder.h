/*
 * Answers UDP datagrams on a thread of its own, which loops over receive, handler and send until
 * it is told to stop. The socket is bound before the thread starts, so the port can be read as
 * soon as the constructor returns; a failed bind does not throw and has to be looked up through
 * GetBindError. The handler runs on the serving thread, so what it captures must outlive this
 * object.
 */
#pragma once

#include "engine/net/UdpSocket.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace time_test
{
// A UDP peer on loopback and an ephemeral port that answers each datagram with what its handler makes
// of it (nothing when the handler returns nothing).
class FakeNtpResponder
{
public:
    using Handler = std::function<std::optional<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)>;

    FakeNtpResponder(engine::net::EAddressFamily i_eFamily, Handler i_handler)
        : m_socket(i_eFamily), m_handler(std::move(i_handler))
    {
        const auto loopback = i_eFamily == engine::net::EAddressFamily::IPv4 ? engine::net::IpAddress::LoopbackIPv4()
                                                                             : engine::net::IpAddress::LoopbackIPv6();
        m_bindError = m_socket.Bind({loopback, 0});
        // Limits how long Receive blocks, so Serve looks at m_bStop about every 20 ms and the join
        // in the destructor can finish.
        m_socket.SetReceiveTimeout(std::chrono::milliseconds(20));
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeNtpResponder()
    {
        m_bStop = true;
        m_thread.join();
    }
    FakeNtpResponder(const FakeNtpResponder&) = delete;
    FakeNtpResponder& operator=(const FakeNtpResponder&) = delete;

    std::uint16_t GetPort() const { return m_socket.GetLocalEndPoint().value_or(engine::net::IpEndPoint{}).m_port; }
    const std::string& GetBindError() const { return m_bindError; }
    int GetRequestCount() const { return m_requests.load(); }

    // A well-formed server reply to i_request: version 4, server mode, stratum 2, the request's transmit
    // timestamp as originate, and the given transmit timestamp.
    static std::vector<std::uint8_t> ServerReply(const std::vector<std::uint8_t>& i_request, std::uint32_t i_seconds,
                                                 std::uint32_t i_fraction)
    {
        std::vector<std::uint8_t> reply(48, 0);
        reply[0] = 0x24; // leap 0, version 4, mode 4
        reply[1] = 2;
        // A shorter request has no transmit timestamp to echo, so the originate field stays zero.
        if (i_request.size() >= 48)
        {
            std::copy(i_request.begin() + 40, i_request.begin() + 48, reply.begin() + 24);
        }
        // Network byte order, highest byte first: i = 0 shifts by 24, i = 3 by 0.
        for (int i = 0; i < 4; ++i)
        {
            reply[40 + i] = static_cast<std::uint8_t>(i_seconds >> (24 - 8 * i));
            reply[44 + i] = static_cast<std::uint8_t>(i_fraction >> (24 - 8 * i));
        }
        return reply;
    }

private:
    void Serve()
    {
        while (!m_bStop)
        {
            engine::net::UdpDatagram datagram;
            if (!m_socket.Receive(512, datagram).empty() || !datagram.m_from.has_value())
            {
                // A receive timeout also ends up here, which leads back to the check of m_bStop.
                continue;
            }
            // Counted before the handler runs, so requests left without an answer are included.
            ++m_requests;
            if (std::optional<std::vector<std::uint8_t>> reply = m_handler(datagram.m_bytes))
            {
                m_socket.SendTo(*reply, *datagram.m_from);
            }
        }
    }

    engine::net::UdpSocket m_socket;
    Handler m_handler;
    std::string m_bindError;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_requests{0};
    // Started last in the constructor, once the members that Serve uses are set up.
    std::thread m_thread;
};
} // namespace time_test
