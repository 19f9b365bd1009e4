/*
 * Serves scripted HTTP replies to tests from a background thread, using POSIX sockets. The
 * constructor opens the listening socket and starts the thread, which accepts a client, reads the
 * request head, passes it to the handler, and sends the reply before closing the connection.
 * Waiting is done in polls of 20 ms, so the thread soon notices the stop flag that the destructor
 * sets before joining it.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support
{
// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one connection at a time, for tests of
// code that talks HTTP. The handler gets the request head (request line and headers) and returns the
// whole raw response; an empty answer holds the connection open without replying until the server stops.
class LoopbackHttpServer
{
public:
    using Handler = std::function<std::string(const std::string& i_sRequestHead)>;

    // The handler is called on the server thread, so data it shares with the test needs its own
    // locking.
    explicit LoopbackHttpServer(Handler i_handler) : m_handler(std::move(i_handler))
    {
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname() below reads back which it was.
        address.sin_port = 0;
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listenFd, 8) != 0)
        {
            ::close(m_listenFd);
            throw std::runtime_error("LoopbackHttpServer: cannot listen on the loopback address");
        }
        socklen_t length = sizeof address;
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, when the socket and port are ready. Clients may connect at once, because
        // the kernel queues them until the thread accepts.
        m_thread = std::thread([this] { Serve(); });
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    ~LoopbackHttpServer()
    {
        // The order matters: the flag ends the loops, the join waits for the thread, and only then
        // is the socket it was polling closed.
        m_bStop = true;
        m_thread.join();
        ::close(m_listenFd);
    }

    std::uint16_t GetPort() const { return m_port; }
    std::string Url(const std::string& i_sPath = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + i_sPath;
    }
    int GetRequestCount() const { return m_requestCount.load(); }

    // Headers are passed without line ends. The length is computed from the body: Response(404,
    // "Not Found", {}, "nope") carries "Content-Length: 4".
    static std::string Response(int i_status, const std::string& i_sReason, const std::vector<std::string>& i_headers,
                                const std::string& i_sBody = {})
    {
        std::string response = "HTTP/1.1 " + std::to_string(i_status) + " " + i_sReason + "\r\n";
        for (const std::string& header : i_headers)
        {
            response += header + "\r\n";
        }
        response += "Content-Length: " + std::to_string(i_sBody.size()) + "\r\nConnection: close\r\n\r\n";
        return response + i_sBody;
    }

private:
    // True can also mean that the peer closed or an error is pending; the accept or recv that
    // follows finds out. False means the server is stopping.
    bool WaitReadable(int i_fd) const
    {
        while (!m_bStop)
        {
            pollfd fd{i_fd, POLLIN, 0};
            if (::poll(&fd, 1, 20) > 0)
            {
                return true;
            }
        }
        return false;
    }

    void Serve()
    {
        while (WaitReadable(m_listenFd))
        {
            const int client = ::accept(m_listenFd, nullptr, nullptr);
            if (client < 0)
            {
                continue;
            }
            std::string head;
            char buffer[1024];
            // Searches all the text so far, since the blank line may be split between two reads. A
            // client that closes early, or a stop, leaves a partial head, which still goes to the
            // handler.
            while (head.find("\r\n\r\n") == std::string::npos && WaitReadable(client))
            {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                {
                    break;
                }
                head.append(buffer, static_cast<std::size_t>(got));
            }
            ++m_requestCount;
            const std::string response = m_handler(head);
            if (response.empty())
            {
                while (!m_bStop)
                {
                    pollfd fd{client, POLLIN, 0};
                    // Keeps reading and discarding data so that a closed connection shows up as a
                    // result of 0 and frees the server for the next client.
                    if (::poll(&fd, 1, 20) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                    {
                        break; // the client gave up
                    }
                }
            }
            else
            {
                ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    Handler m_handler;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    // Atomic because the test's thread and the server thread both use it; the port needs no such
    // care, being written before the thread starts.
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_requestCount{0};
    std::thread m_thread;
};
} // namespace testing_support
