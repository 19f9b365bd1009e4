/*
 * Converts IP addresses and end points between text, the byte array of IpAddress and the socket
 * API's sockaddr structures. Address bytes stay in network order throughout and are copied
 * unchanged, while ports are held in host order and swapped only at the sockaddr boundary.
 * UdpSocket passes end points through ToSockAddr before its system calls and reads local and
 * sender addresses back through FromSockAddr.
 */
#include "engine/net/IpAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace engine::net
{
IpAddress IpAddress::LoopbackIPv4()
{
    return IpAddress(EAddressFamily::IPv4, {127, 0, 0, 1});
}

IpAddress IpAddress::LoopbackIPv6()
{
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = 1;
    return IpAddress(EAddressFamily::IPv6, bytes);
}

std::optional<IpAddress> IpAddress::Parse(std::string_view i_text)
{
    // inet_pton needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string text(i_text);
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1)
    {
        return IpAddress(EAddressFamily::IPv4, bytes);
    }
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1)
    {
        return IpAddress(EAddressFamily::IPv6, bytes);
    }
    return std::nullopt;
}

std::string IpAddress::ToString() const
{
    char buffer[INET6_ADDRSTRLEN] = {};
    const int family = m_eFamily == EAddressFamily::IPv4 ? AF_INET : AF_INET6;
    if (inet_ntop(family, m_bytes.data(), buffer, sizeof buffer) == nullptr)
    {
        return {};
    }
    return buffer;
}

std::string IpEndPoint::ToString() const
{
    if (m_address.GetFamily() == EAddressFamily::IPv6)
    {
        // Brackets keep the port apart from the address's own colons: ::1 with port 80 gives
        // [::1]:80.
        return "[" + m_address.ToString() + "]:" + std::to_string(m_port);
    }
    return m_address.ToString() + ":" + std::to_string(m_port);
}

namespace detail
{
unsigned ToSockAddr(const IpEndPoint& i_endPoint, sockaddr_storage& o_storage)
{
    std::memset(&o_storage, 0, sizeof o_storage);
    if (i_endPoint.m_address.GetFamily() == EAddressFamily::IPv4)
    {
        // Filled as a typed local and then copied bytewise, so the storage is never accessed
        // through an unrelated type. The returned length is that of the family's own structure,
        // not of the larger storage.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(i_endPoint.m_port);
        std::memcpy(&address.sin_addr, i_endPoint.m_address.GetBytes().data(), 4);
        std::memcpy(&o_storage, &address, sizeof address);
        return sizeof address;
    }
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(i_endPoint.m_port);
    std::memcpy(&address.sin6_addr, i_endPoint.m_address.GetBytes().data(), 16);
    std::memcpy(&o_storage, &address, sizeof address);
    return sizeof address;
}

std::optional<IpEndPoint> FromSockAddr(const sockaddr_storage& i_storage)
{
    std::array<std::uint8_t, 16> bytes{};
    if (i_storage.ss_family == AF_INET)
    {
        sockaddr_in address{};
        std::memcpy(&address, &i_storage, sizeof address);
        std::memcpy(bytes.data(), &address.sin_addr, 4);
        return IpEndPoint{IpAddress(EAddressFamily::IPv4, bytes), ntohs(address.sin_port)};
    }
    if (i_storage.ss_family == AF_INET6)
    {
        sockaddr_in6 address{};
        std::memcpy(&address, &i_storage, sizeof address);
        std::memcpy(bytes.data(), &address.sin6_addr, 16);
        return IpEndPoint{IpAddress(EAddressFamily::IPv6, bytes), ntohs(address.sin6_port)};
    }
    return std::nullopt;
}

std::string ErrnoText(int i_errno)
{
    char buffer[256] = {};
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(i_errno, buffer, sizeof buffer);
    return text != nullptr ? std::string(text) : std::string("error ") + std::to_string(i_errno);
}
} // namespace detail
} // namespace engine::net
