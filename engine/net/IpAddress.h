#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sockaddr_storage;

namespace engine::net
{
enum class EAddressFamily : std::uint8_t
{
    IPv4,
    IPv6,
};

// An IPv4 (first 4 bytes used) or IPv6 address in network byte order.
class IpAddress
{
public:
    IpAddress() = default;
    IpAddress(EAddressFamily i_eFamily, const std::array<std::uint8_t, 16>& i_bytes)
        : m_eFamily(i_eFamily), m_bytes(i_bytes)
    {
    }

    static IpAddress LoopbackIPv4();
    static IpAddress LoopbackIPv6();
    // Numeric forms only ("127.0.0.1", "::1"); nothing for names or malformed text.
    static std::optional<IpAddress> Parse(std::string_view i_text);

    EAddressFamily GetFamily() const { return m_eFamily; }
    const std::array<std::uint8_t, 16>& GetBytes() const { return m_bytes; }
    std::string ToString() const;

    bool operator==(const IpAddress&) const = default;

private:
    EAddressFamily m_eFamily = EAddressFamily::IPv4;
    std::array<std::uint8_t, 16> m_bytes{};
};

struct IpEndPoint
{
    IpAddress m_address;
    std::uint16_t m_port = 0;

    bool operator==(const IpEndPoint&) const = default;
    std::string ToString() const;
};

namespace detail
{
// Fills a sockaddr for the end point; returns its length.
unsigned ToSockAddr(const IpEndPoint& i_endPoint, sockaddr_storage& o_storage);
std::optional<IpEndPoint> FromSockAddr(const sockaddr_storage& i_storage);
std::string ErrnoText(int i_errno);
} // namespace detail
} // namespace engine::net
