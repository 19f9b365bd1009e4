#pragma once

#include <string>
#include <sys/types.h>

namespace test
{
// A private X server (Debian's xvfb) for tests that open windows: it picks a free display number itself,
// and DISPLAY names it while the server runs (the previous value comes back after).
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool IsRunning() const { return m_pid > 0; }
    // Why it did not start.
    const std::string& error() const { return m_sError; }
    const std::string& display() const { return m_sDisplay; }

private:
    pid_t m_pid = -1;
    std::string m_sError;
    std::string m_sDisplay;
    std::string m_sPreviousDisplay;
    bool m_bHadDisplay = false;
};
} // namespace test
