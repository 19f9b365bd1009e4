/*
 * Runs an external NTP daemon as a child process for the lifetime of one object. The constructor
 * picks a port, writes a configuration into a directory of its own, spawns the daemon and polls it
 * with a real client request until it answers. A missing binary, a failed spawn or a silent server
 * leaves a text in m_sProblem, and IsRunning is simply the absence of that text, so a test asks it
 * before using the port. The destructor stops the child first and then deletes its directory.
 */
#pragma once

#include "core/time/BasicNTPTimeService.h"
#include "engine/net/UdpSocket.h"

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace time_test
{
// A real NTP server for tests: chronyd on 127.0.0.1 and a free port, serving its own local clock
// (no upstream servers, system clock left alone), stopped on destruction. IsRunning is false when
// chronyd is not installed or does not answer.
class ChronyServer
{
public:
    ChronyServer()
    {
        const char* binary = "/usr/sbin/chronyd";
        if (::access(binary, X_OK) != 0)
        {
            m_sProblem = "chronyd is not installed";
            // m_pid is still -1 and m_dir still empty here, so the destructor has nothing to stop
            // or delete.
            return;
        }
        m_port = FreeUdpPort();
        // Process id and port together keep test processes running side by side out of each
        // other's directory.
        m_dir = std::filesystem::temp_directory_path() /
                ("skillet-chrony-" + std::to_string(::getpid()) + "-" + std::to_string(m_port));
        std::filesystem::create_directories(m_dir);
        const std::filesystem::path config = m_dir / "chrony.conf";
        {
            // The inner scope closes the stream, so the configuration is written out before
            // chronyd reads it.
            std::ofstream out(config);
            out << "port " << m_port << "\n"
                << "bindaddress 127.0.0.1\n"
                << "allow 127.0.0.1\n"
                << "local stratum 8\n"
                << "cmdport 0\n"
                << "pidfile " << (m_dir / "chronyd.pid").string() << "\n";
        }
        const std::string configText = config.string();
        const std::string logText = (m_dir / "chronyd.log").string();
        // -x leaves the system clock alone and -d keeps chronyd in the foreground, so m_pid stays
        // the id of the daemon itself and can be signalled and waited for.
        std::vector<std::string> args = {binary, "-f", configText, "-x", "-d", "-l", logText};
        if (::geteuid() == 0)
        {
            args.insert(args.end(), {"-u", "root"});
        }
        std::vector<char*> argv;
        // Taken by reference because argv points into the strings themselves; args must stay alive
        // and unchanged until posix_spawn has returned.
        for (std::string& arg : args)
        {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, binary, &actions, nullptr, argv.data(), environ) != 0)
        {
            m_pid = -1;
            m_sProblem = "chronyd could not be started";
        }
        posix_spawn_file_actions_destroy(&actions);
        // A child that stays silent keeps its m_pid, so the destructor still ends it.
        if (m_pid > 0 && !WaitUntilAnswering())
        {
            m_sProblem = "chronyd did not answer on 127.0.0.1:" + std::to_string(m_port);
        }
    }

    ~ChronyServer()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            // Waiting reaps the child and makes sure it has exited before its directory is
            // removed.
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (!m_dir.empty())
        {
            // The overload with an error code reports failure without throwing, which a destructor
            // must not do.
            std::error_code ignored;
            std::filesystem::remove_all(m_dir, ignored);
        }
    }

    // A copy would signal the same process and delete the same directory a second time.
    ChronyServer(const ChronyServer&) = delete;
    ChronyServer& operator=(const ChronyServer&) = delete;

    bool IsRunning() const { return m_sProblem.empty(); }
    const std::string& GetProblem() const { return m_sProblem; }
    std::uint16_t GetPort() const { return m_port; }

private:
    static std::uint16_t FreeUdpPort()
    {
        // Binding to port 0 lets the system choose a port. The probe closes on return, which frees
        // the number for chronyd.
        engine::net::UdpSocket probe(engine::net::EAddressFamily::IPv4);
        probe.Bind({engine::net::IpAddress::LoopbackIPv4(), 0});
        return probe.GetLocalEndPoint().value_or(engine::net::IpEndPoint{}).m_port;
    }

    // Up to 50 tries of 100 ms: one well-formed client request answered in server mode.
    bool WaitUntilAnswering() const
    {
        using engine::net::UdpSocket;
        // With 100 ms of waiting for the reply and 100 ms of sleep, a server that stays silent
        // costs about 10 s.
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            UdpSocket socket(engine::net::EAddressFamily::IPv4);
            socket.SetReceiveTimeout(std::chrono::milliseconds(100));
            if (!socket.Connect({engine::net::IpAddress::LoopbackIPv4(), m_port}).empty())
            {
                return false;
            }
            const auto request = Brisko::Toolbox::TimeUtils::NTPTimeUtils::NTPTimeServiceImplementations::
                BasicNTPTimeService::BuildRequest(0x0102030405060708ULL);
            std::ptrdiff_t sent = 0;
            engine::net::UdpDatagram reply;
            if (socket.Send(std::vector<std::uint8_t>(request.begin(), request.end()), sent).empty() &&
                socket.Receive(512, reply).empty() && reply.m_bytes.size() == 48 && (reply.m_bytes[0] & 0x7) == 4)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string m_sProblem;
    std::uint16_t m_port = 0;
    std::filesystem::path m_dir;
    pid_t m_pid = -1;
};
} // namespace time_test
