#pragma once

#include <csignal>
#include <sys/resource.h>

namespace test
{

// Lowers the file-size limit while in scope, so that writes past it fail with EFBIG as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t i_bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = i_bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace test
