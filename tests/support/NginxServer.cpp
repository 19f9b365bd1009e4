/*
 * Sets up a private HTTPS server for tests: it makes a test CA and a server certificate with
 * openssl, writes an nginx configuration, starts nginx and waits until the port accepts
 * connections. This all happens in the constructor, and a failure is kept as text, not thrown.
 * Everything lives in one temporary folder, which the destructor removes once it has stopped nginx
 * through its pid file.
 */
#include "support/NginxServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace test
{
namespace
{
namespace fs = std::filesystem;

// Binds to port 0, which makes the system pick a free port, and reads the choice back with
// getsockname. The socket is closed again so that nginx can bind the port. Returns 0 if either
// call fails.
int FreeLoopbackPort()
{
    const int socketId = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    {
        port = ntohs(address.sin_port);
    }
    ::close(socketId);
    return port;
}

// Tests only that a TCP connection opens; no TLS handshake takes place.
bool Accepts(int i_port)
{
    const int socketId = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(i_port));
    const bool connected = ::connect(socketId, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socketId);
    return connected;
}

std::string Quote(const std::string& i_path)
{
    return "'" + i_path + "'";
}
} // namespace

NginxServer::NginxServer()
    : m_sFolder((fs::temp_directory_path() / ("skillet-nginx-" + std::to_string(std::random_device()()))).string())
{
    m_bRunning = Start();
}

NginxServer::~NginxServer()
{
    std::ifstream pidFile(m_sFolder + "/nginx.pid");
    pid_t pid = 0;
    // If nginx never started there is no pid file, the read fails and nothing is signalled. The
    // check for a positive pid matters because kill treats 0 and negative values as process
    // groups.
    if (pidFile >> pid && pid > 0)
    {
        ::kill(pid, SIGTERM);
        // Signal 0 only asks whether the process exists. The wait lasts at most 200 times 10 ms,
        // about 2 seconds, so that nginx can finish before its folder is removed.
        for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::error_code ignored;
    fs::remove_all(m_sFolder, ignored);
}

bool NginxServer::Run(const std::string& i_command)
{
    const std::string log = m_sFolder + "/setup.log";
    if (std::system((i_command + " >>" + Quote(log) + " 2>&1").c_str()) == 0)
    {
        return true;
    }
    // The log is shared by all setup commands, so the failure text also holds the output of those
    // that ran before.
    std::ifstream text(log);
    m_sFailure = "'" + i_command + "' failed: " + std::string(std::istreambuf_iterator<char>(text), {});
    return false;
}

bool NginxServer::Start()
{
    const char* nginx = fs::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : nullptr;
    if (nginx == nullptr)
    {
        m_sFailure = "nginx is not installed (scripts/setup installs it)";
        return false;
    }
    // The folders come first because Run writes its log into m_sFolder and the commands below
    // change into it.
    fs::create_directories(m_sFolder + "/www");
    fs::create_directories(m_sFolder + "/temp");
    const std::string dir = Quote(m_sFolder);
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The steps build on each other and stop at the first failure: a self-signed CA, a server key
    // with its request, then the certificate signed by that CA. The address goes into
    // subjectAltName because clients check an IP address there. Both certificates last 2 days.
    if (!Run("cd " + dir + " && openssl req -x509 " + ec +
             " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Skillet Test CA'"
             " -addext 'basicConstraints=critical,CA:TRUE' -addext 'keyUsage=critical,keyCertSign,cRLSign'") ||
        !Run("cd " + dir + " && openssl req " + ec + " -keyout server.key -out server.csr -subj '/CN=127.0.0.1'") ||
        !Run("cd " + dir + " && printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > server.ext" +
             " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2" +
             " -extfile server.ext -out server.pem"))
    {
        return false;
    }
    m_port = FreeLoopbackPort();
    {
        // The inner scope closes the file, so the configuration is fully written before nginx
        // reads it.
        std::ofstream conf(m_sFolder + "/nginx.conf");
        // Started as root, nginx would run its workers as another user, who may be unable to read
        // the temporary folder.
        conf << (::geteuid() == 0 ? "user root;\n" : "") << "worker_processes 1;\n"
             << "pid " << m_sFolder << "/nginx.pid;\n"
             << "error_log " << m_sFolder << "/error.log;\n"
             << "events { worker_connections 64; }\n"
             << "http {\n  access_log off;\n  default_type application/octet-stream;\n";
        // Keeps nginx's temporary files in this folder, as its default places may not be writable
        // for the user running the tests.
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        {
            conf << "  " << temp << "_temp_path " << m_sFolder << "/temp/" << temp << ";\n";
        }
        conf << "  server {\n    listen 127.0.0.1:" << m_port << " ssl;\n"
             << "    ssl_certificate " << m_sFolder << "/server.pem;\n"
             << "    ssl_certificate_key " << m_sFolder << "/server.key;\n"
             << "    root " << m_sFolder << "/www;\n  }\n}\n";
    }
    // nginx puts itself in the background, so the command returns while the server goes on
    // running. The error log is also given with -e because nginx opens one before it has read the
    // configuration.
    if (!Run(std::string(nginx) + " -p " + dir + " -e " + Quote(m_sFolder + "/error.log") + " -c " +
             Quote(m_sFolder + "/nginx.conf")))
    {
        return false;
    }
    // Tries up to 500 times with 10 ms between, so about 5 seconds before giving up.
    for (int i = 0; i < 500; ++i)
    {
        if (Accepts(m_port))
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_sFailure = "nginx did not listen on port " + std::to_string(m_port);
    return false;
}

std::string NginxServer::BaseUrl() const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + "/";
}

std::string NginxServer::CaFile() const
{
    return m_sFolder + "/ca.pem";
}

void NginxServer::Serve(const std::string& i_path, const std::string& i_body) const
{
    const fs::path file = fs::path(m_sFolder) / "www" / i_path;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Serve
    // returns; an earlier body under the same path is replaced.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << i_body;
}

void NginxServer::Remove(const std::string& i_path) const
{
    // Removing a file that is not there is no error.
    std::error_code ignored;
    fs::remove(fs::path(m_sFolder) / "www" / i_path, ignored);
}
} // namespace test
