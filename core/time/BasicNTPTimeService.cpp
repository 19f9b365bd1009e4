/*
 * Steps a network time request through a state machine driven by Process. RefreshConnection arms a
 * fetch from Idle, Process starts the lookup, HandleEvent turns each completion into the next
 * socket call or state, and CheckReply decides between Succeed and Fail, the two exits that return
 * to Idle and call the listener. Init has to come first, since RefreshConnection does nothing in
 * the Unknown state. m_data serves both directions: it holds the request until the reply is moved
 * over it.
 */
#include "core/time/BasicNTPTimeService.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/crypto/RandomBytes.h"
#include "engine/net/DnsLookup.h"
#include "engine/net/UdpSocket.h"

#include <algorithm>
#include <random>
#include <span>

namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
{
namespace
{
using engine::net::EAddressFamily;

constexpr const char* kTag = "NTPTime";
// 1900-01-01 00:00:00 in ticks since 0001-01-01.
constexpr std::int64_t kNtpEraZeroTicks = 599'266'080'000'000'000;
// Room for a longer datagram than a plain reply, so that one is seen and refused.
constexpr std::size_t kReceiveBufferSize = 512;

// The caller must guarantee four bytes from i_offset on, as nothing is checked here. Bytes 00 00
// 01 02 read as 258.
std::uint32_t ReadBigEndian32(const std::vector<std::uint8_t>& i_bytes, std::size_t i_offset)
{
    // Each byte is widened to unsigned before the shift; as a promoted int, a byte of 0x80 or more
    // shifted by 24 would run into the sign bit.
    return (static_cast<std::uint32_t>(i_bytes[i_offset]) << 24) |
           (static_cast<std::uint32_t>(i_bytes[i_offset + 1]) << 16) |
           (static_cast<std::uint32_t>(i_bytes[i_offset + 2]) << 8) | static_cast<std::uint32_t>(i_bytes[i_offset + 3]);
}

std::uint64_t ReadBigEndian64(const std::vector<std::uint8_t>& i_bytes, std::size_t i_offset)
{
    return (static_cast<std::uint64_t>(ReadBigEndian32(i_bytes, i_offset)) << 32) |
           ReadBigEndian32(i_bytes, i_offset + 4);
}

// Fills o_bytes from the system's strong generator, or from std::random_device should it fail.
void DrawRandomBytes(std::span<std::uint8_t> o_bytes)
{
    if (engine::crypto::FillRandomBytes(o_bytes))
    {
        return;
    }
    std::random_device device;
    for (std::uint8_t& byte : o_bytes)
    {
        byte = static_cast<std::uint8_t>(device());
    }
}

// Returns a copy of the first match in list order, or nullopt when the family does not occur.
std::optional<engine::net::IpAddress> FirstOfFamily(const std::vector<engine::net::IpAddress>& i_addresses,
                                                    EAddressFamily i_eFamily)
{
    const auto found = std::find_if(i_addresses.begin(), i_addresses.end(),
                                    [i_eFamily](const auto& i_address) { return i_address.GetFamily() == i_eFamily; });
    return found != i_addresses.end() ? std::optional(*found) : std::nullopt;
}
} // namespace

BasicNTPTimeService::BasicNTPTimeService(std::string i_ntpServerHostAddress, std::uint16_t i_port)
    : m_ntpServerHostAddress(std::move(i_ntpServerHostAddress)), m_port(i_port), m_mailbox(std::make_shared<Mailbox>())
{
}

BasicNTPTimeService::~BasicNTPTimeService()
{
    CloseSockets();
    m_mailbox->Close();
}

std::uint64_t BasicNTPTimeService::NextNonce()
{
    // Drawn from the strong generator a batch at a time: each nonce is random on its own (none can be
    // foreseen from another seen on the wire), and a fetch rarely pays for the generator's call.
    if (m_iNextNonce == m_nonces.size())
    {
        std::array<std::uint8_t, sizeof(std::uint64_t) * kNonceBatch> bytes{};
        DrawRandomBytes(bytes);
        for (std::size_t i = 0; i < m_nonces.size(); ++i)
        {
            std::uint64_t nonce = 0;
            for (std::size_t b = 0; b < sizeof(std::uint64_t); ++b)
            {
                nonce = (nonce << 8) | bytes[i * sizeof(std::uint64_t) + b];
            }
            m_nonces[i] = nonce;
        }
        m_iNextNonce = 0;
    }
    const std::uint64_t nonce = m_nonces[m_iNextNonce];
    // The slot is wiped as it is handed out, so the pool keeps no copy of a spent nonce.
    m_nonces[m_iNextNonce++] = 0;
    // Zero would match a reply that leaves its originate field empty.
    return nonce == 0 ? 1 : nonce;
}

void BasicNTPTimeService::Init(INTPTimeServiceImplListener* i_listener)
{
    // The pointer is not owned and is called at the end of each fetch, so the listener must stay
    // alive until then. A repeated Init swaps the listener but leaves a running fetch alone,
    // because the state moves only from Unknown.
    m_listener = i_listener;
    if (m_eState == EConnectionState::Unknown)
    {
        SetState(EConnectionState::Idle);
    }
}

void BasicNTPTimeService::RefreshConnection()
{
    // A call made during a fetch is dropped, not queued.
    if (m_eState != EConnectionState::Idle)
    {
        return;
    }
    SetState(EConnectionState::StartReconnect);
    m_timeoutTimer = 0.0f;
}

void BasicNTPTimeService::SetState(EConnectionState i_eState)
{
    m_eState = i_eState;
    // Raised on every state change but consumed only in WaitingConnection, where it tells Process
    // to start a new stage timeout.
    m_bStateStartDetected = true;
}

std::array<std::uint8_t, BasicNTPTimeService::kPacketSize> BasicNTPTimeService::BuildRequest(std::uint64_t i_nonce)
{
    std::array<std::uint8_t, kPacketSize> request{};
    request[0] = 0x23;
    for (std::size_t i = 0; i < 8; ++i)
    {
        // Most significant byte first: the shift runs from 56 at byte 40 down to 0 at byte 47.
        // ReadBigEndian64 uses the same order, so an echoed nonce compares equal.
        request[40 + i] = static_cast<std::uint8_t>(i_nonce >> (56 - 8 * i));
    }
    return request;
}

engine::DateTime BasicNTPTimeService::TimestampToDateTime(std::uint32_t i_seconds, std::uint32_t i_fraction)
{
    // Seconds of 0 have the top bit clear, so 2^32 is added and the result is 2036-02-07 06:28:16;
    // 0x80000000 has it set and counts from 1900 directly.
    const std::uint64_t era = (i_seconds & 0x8000'0000u) != 0 ? 0 : 1;
    const std::uint64_t seconds = static_cast<std::uint64_t>(i_seconds) + (era << 32);
    // The fraction is widened before the multiplication, which would not fit in 32 bits. A
    // fraction of 0x80000000 gives 500 ms.
    const std::uint64_t milliseconds = seconds * 1000 + ((static_cast<std::uint64_t>(i_fraction) * 1000) >> 32);
    return engine::DateTime(kNtpEraZeroTicks +
                                static_cast<std::int64_t>(milliseconds) * engine::TimeSpan::TicksPerMillisecond,
                            engine::DateTimeKind::Utc);
}

// The first failing test sets m_error and leaves the time empty; the time is filled in only when
// every test has passed. Callers can therefore decide by m_serverTimeUTC alone.
BasicNTPTimeService::ReplyCheck BasicNTPTimeService::CheckReply(const std::vector<std::uint8_t>& i_reply,
                                                                std::size_t i_originalSize, std::uint64_t i_nonce)
{
    ReplyCheck check;
    // Has to come first: the reads below index up to byte 47 without a bounds check.
    if (i_originalSize != kPacketSize || i_reply.size() != kPacketSize)
    {
        check.m_error = "NTPTime: reply of " + std::to_string(i_originalSize) + " bytes, expected 48.";
        return check;
    }
    // Byte 0 packs three fields of 2, 3 and 3 bits. A value of 0x24 splits into leap 0, version 4
    // and mode 4, which passes the tests on all three.
    const int leap = i_reply[0] >> 6;
    const int version = (i_reply[0] >> 3) & 0x7;
    const int mode = i_reply[0] & 0x7;
    const int stratum = i_reply[1];
    if (leap == 3)
    {
        check.m_error = "NTPTime: server clock is not synchronised.";
    }
    else if (version != 3 && version != 4)
    {
        check.m_error = "NTPTime: unsupported NTP version " + std::to_string(version) + ".";
    }
    else if (mode != 4)
    {
        check.m_error = "NTPTime: reply is not in server mode.";
    }
    else if (stratum < 1 || stratum > 15)
    {
        check.m_error = "NTPTime: unusable stratum " + std::to_string(stratum) + ".";
    }
    else if (ReadBigEndian64(i_reply, 24) != i_nonce)
    {
        check.m_error = "NTPTime: reply does not answer the request.";
    }
    else if (ReadBigEndian64(i_reply, 40) == 0)
    {
        // Without this test an all-zero timestamp would be decoded as a valid date, the start of
        // era 1 in 2036.
        check.m_error = "NTPTime: milliseconds received from NTP server == 0";
    }
    else
    {
        check.m_serverTimeUTC = TimestampToDateTime(ReadBigEndian32(i_reply, 40), ReadBigEndian32(i_reply, 44));
    }
    return check;
}

// Sets only what all kinds of event share; the handlers add the count, addresses or bytes of their
// own kind.
BasicNTPTimeService::Event BasicNTPTimeService::NewEvent(std::uint64_t i_fetch, EEventKind i_eKind,
                                                         EAddressFamily i_eFamily, std::string i_error)
{
    Event event;
    event.m_fetch = i_fetch;
    event.m_eKind = i_eKind;
    event.m_eFamily = i_eFamily;
    event.m_error = std::move(i_error);
    return event;
}

void BasicNTPTimeService::Post(const std::weak_ptr<Mailbox>& i_mailbox, Event&& i_event)
{
    // The locked pointer keeps the queue alive through the Push, even if the service is destroyed
    // on another thread meanwhile.
    if (std::shared_ptr<Mailbox> mailbox = i_mailbox.lock())
    {
        mailbox->Push(std::move(i_event));
    }
}

// The result is borrowed and is null when no socket of that family is open.
engine::net::UdpSocket* BasicNTPTimeService::SocketOf(EAddressFamily i_eFamily) const
{
    return i_eFamily == EAddressFamily::IPv4 ? m_IPv4Socket.get() : m_IPv6Socket.get();
}

void BasicNTPTimeService::CloseSockets()
{
    m_IPv4Socket.reset();
    m_IPv6Socket.reset();
}

void BasicNTPTimeService::Process(float i_unscaledSeconds)
{
    // Completions first: what they report is acted on by this frame's state step. Between fetches whatever
    // comes is a late completion of a finished one, dropped at the next fetch's first drain.
    if (IsBusy())
    {
        for (Event& event : m_mailbox->DrainAll())
        {
            // Both tests are repeated for each event, because handling one may leave
            // WaitingConnection or, through Fail, raise m_fetch, and the rest of the batch must
            // then be dropped.
            if (event.m_fetch == m_fetch && m_eState == EConnectionState::WaitingConnection)
            {
                HandleEvent(event);
            }
        }
    }

    switch (m_eState)
    {
    case EConnectionState::Unknown:
    case EConnectionState::Idle:
        break;
    case EConnectionState::StartReconnect:
    {
        m_timeoutTimer = 0.0f;
        // A new number sets this fetch apart from completions of earlier ones still on their way.
        ++m_fetch;
        m_nonce = NextNonce();
        const auto request = BuildRequest(m_nonce);
        m_data.assign(request.begin(), request.end());
        CloseSockets();
        m_IPs.clear();
        // The callback captures copies of the weak mailbox and the fetch number, not this, since
        // it may run on a worker thread or after the service is gone.
        std::weak_ptr<Mailbox> mailbox = m_mailbox;
        const std::uint64_t fetch = m_fetch;
        m_lookup = engine::net::DnsLookup::Start(m_ntpServerHostAddress,
                                                 [mailbox, fetch](const engine::net::DnsLookup& i_lookup)
                                                 {
                                                     // The family is only a filler here; the HostResolved
                                                     // case does not use it.
                                                     Event event = NewEvent(fetch, EEventKind::HostResolved,
                                                                            EAddressFamily::IPv4, i_lookup.GetError());
                                                     event.m_addresses = i_lookup.GetAddresses();
                                                     Post(mailbox, std::move(event));
                                                 });
        SetState(EConnectionState::WaitingConnection);
        break;
    }
    case EConnectionState::TestConnectIPv4:
        StartConnect(EAddressFamily::IPv4);
        break;
    case EConnectionState::TestConnectIPv6:
        StartConnect(EAddressFamily::IPv6);
        break;
    case EConnectionState::WaitingConnection:
        if (m_bStateStartDetected)
        {
            // The first Process call in this state arms the timer and later ones count it down.
            // Connecting, sending and receiving do not re-enter the state, so the three share one
            // 30 s span, while the lookup has its own and a switch to IPv6 starts another.
            m_bStateStartDetected = false;
            m_timeoutTimer = kStageTimeoutSeconds;
        }
        else
        {
            m_timeoutTimer -= i_unscaledSeconds;
            if (m_timeoutTimer < 0.0f)
            {
                CloseSockets();
                Fail(NTPTimeServiceError{"NTPTime: Timeout occurred while waiting for connection."});
            }
        }
        break;
    case EConnectionState::Connected:
    {
        // This state is entered only from the Received event, so m_data now holds the reply and no
        // longer the request.
        const ReplyCheck check = CheckReply(m_data, m_receivedSize, m_nonce);
        // Succeed does not close the sockets as Fail does, so it has to happen here, before the
        // listener is called.
        CloseSockets();
        m_data.clear();
        if (check.m_serverTimeUTC.has_value())
        {
            Succeed(*check.m_serverTimeUTC);
        }
        else
        {
            Fail(NTPTimeServiceError{check.m_error});
        }
        break;
    }
    }
}

void BasicNTPTimeService::StartConnect(EAddressFamily i_eFamily)
{
    const bool bIPv4 = i_eFamily == EAddressFamily::IPv4;
    // Only the first address of a family is tried in a fetch; further ones in m_IPs are not used.
    const std::optional<engine::net::IpAddress> address = FirstOfFamily(m_IPs, i_eFamily);
    if (!address.has_value())
    {
        // No address of this family: IPv4 moves on to IPv6, IPv6 ends the fetch.
        if (bIPv4)
        {
            SetState(EConnectionState::TestConnectIPv6);
            // Called at once instead of waiting for the next Process. The recursion is one level
            // deep, because the IPv6 call either connects or fails.
            StartConnect(EAddressFamily::IPv6);
            return;
        }
        Trace("Failed to connect to NTP server on IPv4 and IPv6, retrying.");
        Fail(NTPTimeServiceError{"NTPTime: no address of " + m_ntpServerHostAddress + " could be connected to."});
        return;
    }
    auto socket = std::make_unique<engine::net::UdpSocket>(i_eFamily);
    socket->SetSendTimeout(std::chrono::milliseconds(kSocketTimeoutMs));
    socket->SetReceiveTimeout(std::chrono::milliseconds(kSocketTimeoutMs));
    std::weak_ptr<Mailbox> mailbox = m_mailbox;
    const std::uint64_t fetch = m_fetch;
    // The handler may run before this call returns, while the socket is still a local. It only
    // posts, so by the time Process drains the event the socket is stored in its member.
    socket->ConnectAsync({*address, m_port}, [mailbox, fetch, i_eFamily](const std::string& i_error)
                         { Post(mailbox, NewEvent(fetch, EEventKind::Connected, i_eFamily, i_error)); });
    (bIPv4 ? m_IPv4Socket : m_IPv6Socket) = std::move(socket);
    SetState(EConnectionState::WaitingConnection);
}

// Expects an event of the current fetch while in WaitingConnection, which Process has checked.
// State changes made here are acted on by the switch later in the same Process call.
void BasicNTPTimeService::HandleEvent(Event& io_event)
{
    std::weak_ptr<Mailbox> mailbox = m_mailbox;
    const std::uint64_t fetch = m_fetch;
    const EAddressFamily family = io_event.m_eFamily;
    // Fail or a reset of the member destroys the socket behind this pointer, so the branches that
    // do either leave without using it again.
    engine::net::UdpSocket* socket = SocketOf(family);
    switch (io_event.m_eKind)
    {
    case EEventKind::HostResolved:
        Trace("OnGotHost");
        if (!io_event.m_error.empty())
        {
            Trace("Exception '" + io_event.m_error + "'");
            Fail(NTPTimeServiceError{io_event.m_error});
        }
        else if (io_event.m_addresses.empty())
        {
            Fail(NTPTimeServiceError{"NTPTime: no address found for " + m_ntpServerHostAddress + "."});
        }
        else
        {
            // Addresses of both families are kept, as IPv6 may still be needed after an IPv4
            // failure.
            m_IPs = std::move(io_event.m_addresses);
            SetState(EConnectionState::TestConnectIPv4);
        }
        break;
    case EEventKind::Connected:
        if (socket == nullptr)
        {
            break;
        }
        if (!io_event.m_error.empty())
        {
            Trace("Exception '" + io_event.m_error + "'");
            // Only a failed IPv4 connect falls back to IPv6. An error while sending or receiving
            // ends the fetch whatever the family.
            if (family == EAddressFamily::IPv4)
            {
                m_IPv4Socket.reset();
                SetState(EConnectionState::TestConnectIPv6);
            }
            else
            {
                Fail(NTPTimeServiceError{io_event.m_error});
            }
            break;
        }
        Trace(family == EAddressFamily::IPv4 ? "OnConnectedIPv4" : "OnConnectedIPv6");
        socket->SendAsync(m_data,
                          [mailbox, fetch, family](const std::string& i_error, std::ptrdiff_t i_sent)
                          {
                              Event event = NewEvent(fetch, EEventKind::Sent, family, i_error);
                              event.m_count = i_sent;
                              Post(mailbox, std::move(event));
                          });
        break;
    case EEventKind::Sent:
        Trace("OnSent");
        Trace("EndSend return '" + std::to_string(io_event.m_count) + "'");
        if (socket == nullptr)
        {
            break;
        }
        if (!io_event.m_error.empty() || io_event.m_count < 0)
        {
            Fail(NTPTimeServiceError{io_event.m_error});
            break;
        }
        socket->ReceiveAsync(
            kReceiveBufferSize,
            [mailbox, fetch, family](const std::string& i_error, const engine::net::UdpDatagram& i_datagram)
            {
                Event event = NewEvent(fetch, EEventKind::Received, family, i_error);
                // Both the bytes and the reported size travel on, because CheckReply requires each
                // of them to be 48.
                event.m_bytes = i_datagram.m_bytes;
                event.m_originalSize = i_datagram.m_originalSize;
                Post(mailbox, std::move(event));
            });
        break;
    case EEventKind::Received:
        Trace("OnReceived");
        Trace("EndReceive return '" + std::to_string(io_event.m_originalSize) + "'");
        if (socket == nullptr)
        {
            break;
        }
        if (!io_event.m_error.empty())
        {
            Fail(NTPTimeServiceError{io_event.m_error});
            break;
        }
        // The request can be overwritten now: checking the reply needs only m_nonce.
        m_data = std::move(io_event.m_bytes);
        m_receivedSize = io_event.m_originalSize;
        SetState(EConnectionState::Connected);
        break;
    }
}

void BasicNTPTimeService::Succeed(engine::DateTime i_serverTimeUTC)
{
    // Idle is set before the listener is called, so a RefreshConnection made from inside the
    // callback is accepted and not undone afterwards.
    SetState(EConnectionState::Idle);
    ++m_fetch;
    m_lookup.reset();
    Brisko::Toolbox::Logging::BriskoLogger::Assert(m_listener != nullptr, kTag, "NTPTime Listener was null!");
    if (m_listener != nullptr)
    {
        m_listener->OnNTPTimeServiceImpl_ObtainedServerTimeUTC(i_serverTimeUTC);
    }
}

void BasicNTPTimeService::Fail(const std::optional<NTPTimeServiceError>& i_error)
{
    SetState(EConnectionState::Idle);
    // Ends the exchange: whatever is still under way reports to a fetch that no longer exists.
    ++m_fetch;
    CloseSockets();
    m_lookup.reset();
    Brisko::Toolbox::Logging::BriskoLogger::Assert(m_listener != nullptr, kTag, "NTPTime Listener was null!");
    // The Assert reports a null listener, but it is this test that keeps the call from being made
    // on one.
    if (m_listener != nullptr)
    {
        m_listener->OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(i_error);
    }
}

// Callers build the message before the flag is tested, so its cost is paid even with logs off.
void BasicNTPTimeService::Trace(const std::string& i_message) const
{
    if (m_bShowLogs)
    {
        Brisko::Toolbox::Logging::BriskoLogger::Log(kTag, i_message);
    }
}
} // namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
