#pragma once

#include <string>

namespace test
{
// Debian's nginx on a loopback port, serving a temporary folder over HTTPS with a certificate for
// 127.0.0.1 signed by a test CA made with openssl for this server alone. Stopped and removed on destruction.
class NginxServer
{
public:
    NginxServer();
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Whether nginx answers; otherwise the reason.
    bool IsRunning() const { return m_bRunning; }
    const std::string& Failure() const { return m_sFailure; }

    // "https://127.0.0.1:<port>/".
    std::string BaseUrl() const;
    // The test CA's certificate file, the only one a client should trust for this server.
    std::string CaFile() const;
    // Writes a file under the served folder (folders made as needed); Remove takes it away.
    void Serve(const std::string& i_path, const std::string& i_body) const;
    void Remove(const std::string& i_path) const;

private:
    bool Run(const std::string& i_command);
    bool Start();

    std::string m_sFolder;
    int m_port = 0;
    bool m_bRunning = false;
    std::string m_sFailure;
};
} // namespace test
