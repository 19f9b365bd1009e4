#pragma once

#include "core/time/NTPTimeServiceImpl.h"
#include "engine/net/IpAddress.h"
#include "engine/thread/ConcurrentQueue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::net
{
class DnsLookup;
class UdpSocket;
} // namespace engine::net

namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
{
// A simple NTP client over UDP: name lookup, then an IPv4 exchange, then IPv6 when IPv4 cannot connect.
// Each stage gets 30 s of unscaled time. The request carries a random nonce in its transmit timestamp and
// a reply counts only when it is exactly 48 bytes, answers that nonce, and is a sane server reply.
//
// Socket and lookup completions (on worker threads, or at once on the main thread when nothing had to be
// waited for) only post (fetch number, event) to a mailbox that Process drains on the main thread. A completion from an
// earlier fetch is dropped, so a late one can neither revive a finished exchange nor reach the listener twice.
class BasicNTPTimeService : public INTPTimeServiceImpl
{
public:
    enum class EConnectionState : int
    {
        Unknown = -1,
        Idle = 0,
        StartReconnect = 1,
        TestConnectIPv4 = 2,
        TestConnectIPv6 = 3,
        WaitingConnection = 4,
        Connected = 5,
    };

    static constexpr std::uint16_t kDefaultPort = 123;
    static constexpr std::size_t kPacketSize = 48;
    static constexpr float kStageTimeoutSeconds = 30.0f;
    static constexpr int kSocketTimeoutMs = 3000;

    // What a reply's transmit timestamp says, or why the reply does not count.
    struct ReplyCheck
    {
        std::optional<engine::DateTime> m_serverTimeUTC;
        std::string m_error;
    };

    BasicNTPTimeService(std::string i_ntpServerHostAddress, std::uint16_t i_port = kDefaultPort);
    ~BasicNTPTimeService() override;

    std::string GetID() const override { return "BasicNTPTimeService"; }
    ENTPTimeServiceImplType GetOnlineTimeServiceType() const override { return ENTPTimeServiceImplType::BasicNTP; }
    void Init(INTPTimeServiceImplListener* i_listener) override;
    void Process(float i_unscaledSeconds) override;
    void RefreshConnection() override;
    bool IsBusy() const override { return m_eState != EConnectionState::Idle; }

    EConnectionState GetState() const { return m_eState; }

    // The 48-byte client request: byte 0 is 0x23 (version 4, client), bytes 40-47 the nonce.
    static std::array<std::uint8_t, kPacketSize> BuildRequest(std::uint64_t i_nonce);
    static ReplyCheck CheckReply(const std::vector<std::uint8_t>& i_reply, std::size_t i_originalSize,
                                 std::uint64_t i_nonce);
    // An NTP timestamp (seconds and 2^-32 fractions since 1900, era by RFC 4330: a seconds value with the
    // top bit clear lies in era 1, from 2036-02-07) as UTC, truncated to the millisecond.
    static engine::DateTime TimestampToDateTime(std::uint32_t i_seconds, std::uint32_t i_fraction);

private:
    enum class EEventKind
    {
        HostResolved,
        Connected,
        Sent,
        Received,
    };

    struct Event
    {
        std::uint64_t m_fetch = 0;
        EEventKind m_eKind = EEventKind::HostResolved;
        engine::net::EAddressFamily m_eFamily = engine::net::EAddressFamily::IPv4;
        std::string m_error;
        std::ptrdiff_t m_count = 0;
        std::vector<engine::net::IpAddress> m_addresses;
        std::vector<std::uint8_t> m_bytes;
        std::size_t m_originalSize = 0;
    };
    using Mailbox = engine::ConcurrentQueue<Event>;

    static Event NewEvent(std::uint64_t i_fetch, EEventKind i_eKind, engine::net::EAddressFamily i_eFamily,
                          std::string i_error);
    // Completions may outlive the service: they post only while its mailbox exists.
    static void Post(const std::weak_ptr<Mailbox>& i_mailbox, Event&& i_event);

    std::uint64_t NextNonce();
    void SetState(EConnectionState i_eState);
    void HandleEvent(Event& io_event);
    void StartConnect(engine::net::EAddressFamily i_eFamily);
    engine::net::UdpSocket* SocketOf(engine::net::EAddressFamily i_eFamily) const;
    void CloseSockets();
    void Succeed(engine::DateTime i_serverTimeUTC);
    void Fail(const std::optional<NTPTimeServiceError>& i_error);
    void Trace(const std::string& i_message) const;

    std::string m_ntpServerHostAddress;
    std::uint16_t m_port;
    float m_timeoutTimer = 0.0f;
    INTPTimeServiceImplListener* m_listener = nullptr;
    bool m_bShowLogs = false;
    std::unique_ptr<engine::net::UdpSocket> m_IPv4Socket;
    std::unique_ptr<engine::net::UdpSocket> m_IPv6Socket;
    std::vector<std::uint8_t> m_data;
    std::vector<engine::net::IpAddress> m_IPs;
    EConnectionState m_eState = EConnectionState::Unknown;
    bool m_bStateStartDetected = false;

    std::uint64_t m_fetch = 0;
    std::uint64_t m_nonce = 0;
    static constexpr std::size_t kNonceBatch = 32;
    std::array<std::uint64_t, kNonceBatch> m_nonces{};
    std::size_t m_iNextNonce = kNonceBatch;
    std::size_t m_receivedSize = 0;
    std::shared_ptr<Mailbox> m_mailbox;
    std::shared_ptr<engine::net::DnsLookup> m_lookup;
};
} // namespace Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations
