#include "support/XvfbServer.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test
{
namespace
{
constexpr int kStartTimeoutMs = 10000;

// SDL loads the X client libraries at run time and unloads them at its quit, which leaves the leak checker
// unable to name what they keep for the process's life; pinned, they stay loaded and the suppressions apply.
void PinXLibraries()
{
    for (const char* library :
         {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2", "libXss.so.1",
          "libXinerama.so.1", "libXfixes.so.3", "libxkbcommon.so.0", "libGL.so.1", "libEGL.so.1", "libGLX.so.0",
          "libdbus-1.so.3", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}
} // namespace

XvfbServer::XvfbServer()
{
    std::array<int, 2> pipeEnds{-1, -1};
    if (pipe(pipeEnds.data()) != 0)
    {
        m_sError = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const pid_t child = fork();
    if (child < 0)
    {
        m_sError = std::string("fork: ") + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return;
    }
    if (child == 0)
    {
        close(pipeEnds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
        {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const std::string fd = std::to_string(pipeEnds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    // The server writes its display number once it accepts connections; end of file means it died.
    std::string number;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    while (number.empty() || number.back() != '\n')
    {
        if (poll(&ready, 1, kStartTimeoutMs) <= 0)
        {
            break;
        }
        char c = 0;
        if (read(pipeEnds[0], &c, 1) != 1)
        {
            break;
        }
        number.push_back(c);
    }
    close(pipeEnds[0]);
    if (number.empty() || number.back() != '\n')
    {
        m_sError = "Xvfb did not start (is the xvfb package installed?)";
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return;
    }
    number.pop_back();
    m_pid = child;
    m_sDisplay = ":" + number;
    if (const char* previous = std::getenv("DISPLAY"))
    {
        m_bHadDisplay = true;
        m_sPreviousDisplay = previous;
    }
    setenv("DISPLAY", m_sDisplay.c_str(), 1);
    PinXLibraries();
}

XvfbServer::~XvfbServer()
{
    if (m_pid <= 0)
    {
        return;
    }
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    if (m_bHadDisplay)
    {
        setenv("DISPLAY", m_sPreviousDisplay.c_str(), 1);
    }
    else
    {
        unsetenv("DISPLAY");
    }
}
} // namespace test
