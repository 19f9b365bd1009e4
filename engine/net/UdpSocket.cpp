#include "engine/net/UdpSocket.h"

#include "engine/thread/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::net
{
namespace
{
constexpr const char* kClosedError = "socket closed";
constexpr const char* kTimeoutError = "timed out";

// A call that found nothing to do yet: it waits on a worker instead.
bool MustWait(int i_error)
{
    return i_error == EAGAIN || i_error == EWOULDBLOCK || i_error == EINTR;
}
} // namespace

// Shared by the socket and its pending operations, so the descriptor is closed only once nothing
// can still be polling it (a closed descriptor number could otherwise be reused under a waiter).
struct UdpSocket::State
{
    int m_fd = -1;
    // Made by the first wait (most sockets never wait); Close wakes the waits through it.
    mutable std::atomic<int> m_wakeFd{-1};
    std::atomic<bool> m_bClosed{false};
    std::atomic<int> m_sendTimeoutMs{static_cast<int>(kDefaultTimeout.count())};
    std::atomic<int> m_receiveTimeoutMs{static_cast<int>(kDefaultTimeout.count())};

    ~State()
    {
        if (m_fd >= 0)
        {
            ::close(m_fd);
        }
        if (const int wakeFd = m_wakeFd.load(); wakeFd >= 0)
        {
            ::close(wakeFd);
        }
    }

    // The wake-up descriptor, made when missing; -1 (errno set) when it cannot be made.
    int WakeFd() const
    {
        int wakeFd = m_wakeFd.load();
        if (wakeFd >= 0)
        {
            return wakeFd;
        }
        const int made = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (made < 0)
        {
            return -1;
        }
        if (m_wakeFd.compare_exchange_strong(wakeFd, made))
        {
            return made;
        }
        ::close(made); // another wait made it first
        return wakeFd;
    }

    // Empty when the descriptor is ready for i_events; else the reason it is not.
    std::string Wait(short i_events, int i_timeoutMs) const
    {
        // The descriptor is published before the closed flag is read, and Close sets the flag before it reads
        // the descriptor (both sequentially consistent): a wait either sees the close or is woken by it.
        const int wakeFd = WakeFd();
        if (wakeFd < 0)
        {
            return detail::ErrnoText(errno);
        }
        if (m_bClosed.load())
        {
            return kClosedError;
        }
        pollfd fds[2] = {{m_fd, i_events, 0}, {wakeFd, POLLIN, 0}};
        for (;;)
        {
            const int ready = ::poll(fds, 2, i_timeoutMs < 0 ? 0 : i_timeoutMs);
            if (ready < 0 && errno == EINTR)
            {
                continue;
            }
            if (ready < 0)
            {
                return detail::ErrnoText(errno);
            }
            if (m_bClosed.load(std::memory_order_acquire) || (fds[1].revents & POLLIN) != 0)
            {
                return kClosedError;
            }
            if (ready == 0)
            {
                return kTimeoutError;
            }
            return {};
        }
    }

    std::string Send(const std::vector<std::uint8_t>& i_bytes, const sockaddr_storage* i_to, unsigned i_toLength,
                     std::ptrdiff_t& o_sent) const
    {
        o_sent = -1;
        if (std::string error = Wait(POLLOUT, m_sendTimeoutMs.load()); !error.empty())
        {
            return error;
        }
        const int error = SendNow(i_bytes, i_to, i_toLength, o_sent);
        return error == 0 ? std::string() : detail::ErrnoText(error);
    }

    // The send to the connected peer when the socket takes it at once (the error, empty on success); none
    // when it would have to wait.
    std::optional<std::string> TrySend(const std::vector<std::uint8_t>& i_bytes, std::ptrdiff_t& o_sent) const
    {
        const int error = SendNow(i_bytes, nullptr, 0, o_sent);
        if (MustWait(error))
        {
            return std::nullopt;
        }
        return error == 0 ? std::string() : detail::ErrnoText(error);
    }

    std::string Receive(std::size_t i_maxBytes, UdpDatagram& o_datagram) const
    {
        o_datagram = {};
        if (std::string error = Wait(POLLIN, m_receiveTimeoutMs.load()); !error.empty())
        {
            return error;
        }
        const int error = ReceiveNow(i_maxBytes, o_datagram);
        return error == 0 ? std::string() : detail::ErrnoText(error);
    }

    // A datagram or an error already waiting (the error, empty on success); none when nothing has come yet.
    std::optional<std::string> TryReceive(std::size_t i_maxBytes, UdpDatagram& o_datagram) const
    {
        const int error = ReceiveNow(i_maxBytes, o_datagram);
        if (MustWait(error))
        {
            return std::nullopt;
        }
        return error == 0 ? std::string() : detail::ErrnoText(error);
    }

private:
    // 0 or the errno of the call; neither waits.
    int SendNow(const std::vector<std::uint8_t>& i_bytes, const sockaddr_storage* i_to, unsigned i_toLength,
                std::ptrdiff_t& o_sent) const
    {
        o_sent = -1;
        const ssize_t sent = i_to == nullptr
                                 ? ::send(m_fd, i_bytes.data(), i_bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                 : ::sendto(m_fd, i_bytes.data(), i_bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                                            reinterpret_cast<const sockaddr*>(i_to), i_toLength);
        if (sent < 0)
        {
            return errno;
        }
        o_sent = sent;
        return 0;
    }

    int ReceiveNow(std::size_t i_maxBytes, UdpDatagram& o_datagram) const
    {
        o_datagram = {};
        o_datagram.m_bytes.resize(i_maxBytes);
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        // MSG_TRUNC makes recvfrom answer the datagram's real size even when it did not fit.
        const ssize_t received = ::recvfrom(m_fd, o_datagram.m_bytes.data(), i_maxBytes, MSG_DONTWAIT | MSG_TRUNC,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (received < 0)
        {
            const int error = errno;
            o_datagram.m_bytes.clear();
            return error;
        }
        o_datagram.m_originalSize = static_cast<std::size_t>(received);
        o_datagram.m_bytes.resize(std::min(o_datagram.m_originalSize, i_maxBytes));
        o_datagram.m_from = detail::FromSockAddr(from);
        return 0;
    }
};

UdpSocket::UdpSocket(EAddressFamily i_eFamily) : m_eFamily(i_eFamily), m_state(std::make_shared<State>())
{
    const int domain = i_eFamily == EAddressFamily::IPv4 ? AF_INET : AF_INET6;
    m_state->m_fd = ::socket(domain, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_state->m_fd < 0)
    {
        m_sOpenError = detail::ErrnoText(errno);
        return;
    }
    if (i_eFamily == EAddressFamily::IPv6)
    {
        // An IPv6 socket speaks IPv6 only; IPv4 goes through an IPv4 socket.
        const int on = 1;
        ::setsockopt(m_state->m_fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    }
}

UdpSocket::~UdpSocket()
{
    Close();
}

bool UdpSocket::IsOpen() const
{
    return m_state->m_fd >= 0 && !m_state->m_bClosed.load(std::memory_order_acquire);
}

void UdpSocket::SetSendTimeout(std::chrono::milliseconds i_timeout)
{
    m_state->m_sendTimeoutMs.store(static_cast<int>(i_timeout.count()));
}

void UdpSocket::SetReceiveTimeout(std::chrono::milliseconds i_timeout)
{
    m_state->m_receiveTimeoutMs.store(static_cast<int>(i_timeout.count()));
}

std::string UdpSocket::Bind(const IpEndPoint& i_endPoint)
{
    if (!IsOpen())
    {
        return m_sOpenError.empty() ? kClosedError : m_sOpenError;
    }
    sockaddr_storage address{};
    const unsigned length = detail::ToSockAddr(i_endPoint, address);
    if (::bind(m_state->m_fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
    {
        return detail::ErrnoText(errno);
    }
    return {};
}

std::string UdpSocket::Connect(const IpEndPoint& i_endPoint)
{
    if (!IsOpen())
    {
        return m_sOpenError.empty() ? kClosedError : m_sOpenError;
    }
    if (i_endPoint.m_address.GetFamily() != m_eFamily)
    {
        return "address family does not match the socket";
    }
    sockaddr_storage address{};
    const unsigned length = detail::ToSockAddr(i_endPoint, address);
    if (::connect(m_state->m_fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
    {
        return detail::ErrnoText(errno);
    }
    return {};
}

std::optional<IpEndPoint> UdpSocket::GetLocalEndPoint() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (m_state->m_fd < 0 || ::getsockname(m_state->m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        return std::nullopt;
    }
    return detail::FromSockAddr(address);
}

std::string UdpSocket::Send(const std::vector<std::uint8_t>& i_bytes, std::ptrdiff_t& o_sent)
{
    if (!IsOpen())
    {
        o_sent = -1;
        return kClosedError;
    }
    return m_state->Send(i_bytes, nullptr, 0, o_sent);
}

std::string UdpSocket::SendTo(const std::vector<std::uint8_t>& i_bytes, const IpEndPoint& i_to)
{
    if (!IsOpen())
    {
        return kClosedError;
    }
    sockaddr_storage address{};
    const unsigned length = detail::ToSockAddr(i_to, address);
    std::ptrdiff_t sent = 0;
    return m_state->Send(i_bytes, &address, length, sent);
}

std::string UdpSocket::Receive(std::size_t i_maxBytes, UdpDatagram& o_datagram)
{
    if (!IsOpen())
    {
        o_datagram = {};
        return kClosedError;
    }
    return m_state->Receive(i_maxBytes, o_datagram);
}

void UdpSocket::ConnectAsync(const IpEndPoint& i_endPoint, const ConnectCompletion& i_onDone)
{
    // A UDP connect only sets the peer: it never waits, so its outcome is reported at once.
    const std::string error = Connect(i_endPoint);
    if (i_onDone)
    {
        i_onDone(error);
    }
}

void UdpSocket::SendAsync(std::vector<std::uint8_t> i_bytes, SendCompletion i_onDone)
{
    if (!IsOpen())
    {
        if (i_onDone)
        {
            i_onDone(kClosedError, -1);
        }
        return;
    }
    // A datagram the socket takes at once is reported at once; only a full send buffer waits on a worker.
    std::ptrdiff_t sentAtOnce = -1;
    if (const std::optional<std::string> error = m_state->TrySend(i_bytes, sentAtOnce))
    {
        if (i_onDone)
        {
            i_onDone(*error, sentAtOnce);
        }
        return;
    }
    WorkerPool::Shared().Run(
        [state = m_state, bytes = std::move(i_bytes), onDone = std::move(i_onDone)]
        {
            std::ptrdiff_t sent = -1;
            const std::string error = state->Send(bytes, nullptr, 0, sent);
            if (onDone)
            {
                onDone(error, sent);
            }
        });
}

void UdpSocket::ReceiveAsync(std::size_t i_maxBytes, ReceiveCompletion i_onDone)
{
    if (!IsOpen())
    {
        if (i_onDone)
        {
            i_onDone(kClosedError, UdpDatagram{});
        }
        return;
    }
    // What has come already (a reply, or an error such as a refused port) is reported at once.
    UdpDatagram ready;
    if (const std::optional<std::string> error = m_state->TryReceive(i_maxBytes, ready))
    {
        if (i_onDone)
        {
            i_onDone(*error, ready);
        }
        return;
    }
    WorkerPool::Shared().Run(
        [state = m_state, i_maxBytes, onDone = std::move(i_onDone)]
        {
            UdpDatagram datagram;
            const std::string error = state->Receive(i_maxBytes, datagram);
            if (onDone)
            {
                onDone(error, datagram);
            }
        });
}

void UdpSocket::Close()
{
    if (m_state->m_bClosed.exchange(true))
    {
        return;
    }
    if (const int wakeFd = m_state->m_wakeFd.load(); wakeFd >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }
}
} // namespace engine::net
