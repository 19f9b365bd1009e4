#pragma once

#include "engine/net/IpAddress.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::net
{
// A datagram received, with the size the datagram really had (larger than m_bytes when it was cut).
struct UdpDatagram
{
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_originalSize = 0;
    std::optional<IpEndPoint> m_from;
};

// A UDP socket of one address family. The synchronous operations wait at most their timeout; the
// asynchronous ones call their completion exactly once, with an empty error on success: on the calling
// thread, before they return, when the outcome needs no wait (a connect, which only sets the peer; a send
// the socket takes at once; a datagram or error already there to receive; any call on a closed socket),
// else from the shared worker pool once the wait ends. Close cancels every pending wait at once (its completion reports
// "socket closed"); destroying the socket closes it. Completions may outlive the socket object.
class UdpSocket
{
public:
    using ConnectCompletion = std::function<void(const std::string& i_sError)>;
    using SendCompletion = std::function<void(const std::string& i_sError, std::ptrdiff_t i_sent)>;
    using ReceiveCompletion = std::function<void(const std::string& i_sError, const UdpDatagram& i_datagram)>;

    static constexpr std::chrono::milliseconds kDefaultTimeout{3000};

    explicit UdpSocket(EAddressFamily i_eFamily);
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    EAddressFamily GetFamily() const { return m_eFamily; }
    bool IsOpen() const;
    // Why the socket could not be created, when it could not.
    const std::string& GetOpenError() const { return m_sOpenError; }

    void SetSendTimeout(std::chrono::milliseconds i_timeout);
    void SetReceiveTimeout(std::chrono::milliseconds i_timeout);

    // Empty on success. Bind to port 0 picks a free port (see GetLocalEndPoint).
    std::string Bind(const IpEndPoint& i_endPoint);
    std::string Connect(const IpEndPoint& i_endPoint);
    std::optional<IpEndPoint> GetLocalEndPoint() const;

    // To the connected peer; empty error and the byte count on success.
    std::string Send(const std::vector<std::uint8_t>& i_bytes, std::ptrdiff_t& o_sent);
    std::string SendTo(const std::vector<std::uint8_t>& i_bytes, const IpEndPoint& i_to);
    // Waits up to the receive timeout for one datagram of at most i_maxBytes.
    std::string Receive(std::size_t i_maxBytes, UdpDatagram& o_datagram);

    void ConnectAsync(const IpEndPoint& i_endPoint, const ConnectCompletion& i_onDone);
    void SendAsync(std::vector<std::uint8_t> i_bytes, SendCompletion i_onDone);
    void ReceiveAsync(std::size_t i_maxBytes, ReceiveCompletion i_onDone);

    void Close();

private:
    struct State;

    EAddressFamily m_eFamily;
    std::string m_sOpenError;
    std::shared_ptr<State> m_state;
};
} // namespace engine::net
