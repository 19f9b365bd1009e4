#include "engine/io/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

namespace engine
{
namespace
{
thread_local std::string t_sLastError;
std::atomic<bool> s_bDurableWrites{true};

void SetError(std::string_view i_what, const std::string& i_sPath, int i_errno)
{
    t_sLastError = std::string(i_what) + " '" + i_sPath + "': " + std::strerror(i_errno);
}

void SetError(std::string_view i_what, const std::string& i_sPath, const std::error_code& i_ec)
{
    t_sLastError = std::string(i_what) + " '" + i_sPath + "': " + i_ec.message();
}

// Writes everything, retrying short writes and interrupts.
bool WriteFully(int i_fd, std::span<const std::uint8_t> i_bytes)
{
    std::size_t done = 0;
    while (done < i_bytes.size())
    {
        const ssize_t n = ::write(i_fd, i_bytes.data() + done, i_bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        if (n == 0)
        {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::string_view kTempInfix = ".tmp-";
// mkstemp replaces the pattern's six trailing X.
constexpr std::size_t kTempSuffixLength = 6;

// Removes the temp files that WriteAtomic calls killed before their rename left beside i_sPath. Once per path
// and process: this process's own writes leave none, and records are written every few seconds.
void RemoveStaleTempFiles(const std::string& i_sPath)
{
    {
        static std::mutex s_mutex;
        static std::unordered_set<std::string> s_swept;
        const std::lock_guard lock(s_mutex);
        if (!s_swept.insert(i_sPath).second)
        {
            return;
        }
    }
    const std::filesystem::path target(i_sPath);
    const std::string prefix = target.filename().string() + std::string(kTempInfix);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix) && it->is_regular_file(ec))
        {
            ::unlink(it->path().c_str());
        }
    }
}

// What an atomic write finds at its target.
enum class ETarget
{
    Other,     // nothing, a folder or a link
    File,      // a regular file
    SameBytes, // a regular file of the record's mode holding exactly the bytes (flushed when writes are durable)
};

ETarget InspectTarget(const std::string& i_sPath, std::span<const std::uint8_t> i_bytes, bool i_bDurable)
{
    const int fd = ::open(i_sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
    {
        return ETarget::Other;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return ETarget::Other;
    }
    bool bSame = (info.st_mode & 07777) == 0644 && static_cast<std::uint64_t>(info.st_size) == i_bytes.size();
    std::uint8_t buffer[16384];
    std::size_t done = 0;
    while (bSame && done < i_bytes.size())
    {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof(buffer), i_bytes.size() - done));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        bSame = n > 0 && std::memcmp(buffer, i_bytes.data() + done, static_cast<std::size_t>(n)) == 0;
        done += bSame ? static_cast<std::size_t>(n) : 0;
    }
    // The bytes may have been written without waiting for the disk.
    if (bSame && i_bDurable && ::fsync(fd) != 0)
    {
        bSame = false;
    }
    ::close(fd);
    return bSame ? ETarget::SameBytes : ETarget::File;
}

// Puts the temp file in the target's place. Over a regular file the two are swapped and the old one unlinked:
// ext4 starts writing a file renamed over another to disk at once (its guard for replaces without fsync), which
// costs a disk request per save and which a swap does not ask for. A plain rename where the swap is refused.
bool ReplaceWith(const std::string& i_sTemp, const std::string& i_sPath, ETarget i_eTarget)
{
    if (i_eTarget == ETarget::File &&
        ::renameat2(AT_FDCWD, i_sTemp.c_str(), AT_FDCWD, i_sPath.c_str(), RENAME_EXCHANGE) == 0)
    {
        ::unlink(i_sTemp.c_str());
        return true;
    }
    return ::rename(i_sTemp.c_str(), i_sPath.c_str()) == 0;
}

std::span<const std::uint8_t> AsBytes(std::string_view i_text)
{
    return {reinterpret_cast<const std::uint8_t*>(i_text.data()), i_text.size()};
}
} // namespace

bool Files::Exists(const std::string& i_sPath)
{
    std::error_code ec;
    return !i_sPath.empty() && std::filesystem::is_regular_file(i_sPath, ec);
}

bool Files::DirectoryExists(const std::string& i_sPath)
{
    std::error_code ec;
    return !i_sPath.empty() && std::filesystem::is_directory(i_sPath, ec);
}

bool Files::CreateDirectories(const std::string& i_sPath)
{
    if (i_sPath.empty())
    {
        t_sLastError = "empty directory path";
        return false;
    }
    // A folder already there costs one stat.
    if (DirectoryExists(i_sPath))
    {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(i_sPath, ec);
    if (DirectoryExists(i_sPath))
    {
        return true;
    }
    SetError("cannot create directory", i_sPath, ec ? ec : std::make_error_code(std::errc::not_a_directory));
    return false;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& i_sPath, std::size_t i_iMaxBytes)
{
    const int fd = ::open(i_sPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        SetError("cannot open", i_sPath, errno);
        return std::nullopt;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > i_iMaxBytes)
    {
        SetError("cannot read", i_sPath, EFBIG);
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    std::uint8_t buffer[64 * 1024];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            SetError("cannot read", i_sPath, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
        {
            break;
        }
        if (static_cast<std::size_t>(n) > i_iMaxBytes - bytes.size())
        {
            SetError("cannot read", i_sPath, EFBIG);
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> Files::ReadAllText(const std::string& i_sPath, std::size_t i_iMaxBytes)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadAllBytes(i_sPath, i_iMaxBytes);
    if (!bytes)
    {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

namespace
{
// Opens i_sPath with i_flags (0644 when made), writes all of i_bytes and closes it; the two texts name a
// failed open and a failed write.
bool OpenWriteClose(const std::string& i_sPath, int i_flags, std::span<const std::uint8_t> i_bytes,
                    const char* i_sOpenError, const char* i_sWriteError)
{
    const int fd = ::open(i_sPath.c_str(), i_flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        SetError(i_sOpenError, i_sPath, errno);
        return false;
    }
    if (!WriteFully(fd, i_bytes))
    {
        SetError(i_sWriteError, i_sPath, errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0)
    {
        SetError("cannot close", i_sPath, errno);
        return false;
    }
    return true;
}
} // namespace

bool Files::WriteAllBytes(const std::string& i_sPath, std::span<const std::uint8_t> i_bytes)
{
    return OpenWriteClose(i_sPath, O_TRUNC, i_bytes, "cannot create", "cannot write");
}

bool Files::WriteAllText(const std::string& i_sPath, std::string_view i_text)
{
    return WriteAllBytes(i_sPath, AsBytes(i_text));
}

bool Files::AppendText(const std::string& i_sPath, std::string_view i_text)
{
    return OpenWriteClose(i_sPath, O_APPEND, AsBytes(i_text), "cannot open", "cannot append to");
}

bool Files::WriteAtomic(const std::string& i_sPath, std::span<const std::uint8_t> i_bytes)
{
    if (i_sPath.empty() || i_sPath.back() == '/')
    {
        t_sLastError = "not a file path '" + i_sPath + "'";
        return false;
    }
    const bool bDurable = s_bDurableWrites.load(std::memory_order_relaxed);
    // A record that already holds these bytes stays as it is: the same outcome without a temp file and rename.
    const ETarget target = InspectTarget(i_sPath, i_bytes, bDurable);
    if (target == ETarget::SameBytes)
    {
        return true;
    }
    // The temp file sits beside the target so that the rename stays on
    // one file system and is atomic.
    RemoveStaleTempFiles(i_sPath);
    std::string temp = i_sPath + std::string(kTempInfix) + std::string(kTempSuffixLength, 'X');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
    {
        SetError("cannot create temp file for", i_sPath, errno);
        return false;
    }
    bool bOk = WriteFully(fd, i_bytes);
    int err = errno;
    // mkstemp makes the file 0600; give the record the usual mode.
    static_cast<void>(::fchmod(fd, 0644));
    if (bOk && bDurable && ::fsync(fd) != 0)
    {
        bOk = false;
        err = errno;
    }
    if (::close(fd) != 0 && bOk)
    {
        bOk = false;
        err = errno;
    }
    if (bOk && !ReplaceWith(temp, i_sPath, target))
    {
        bOk = false;
        err = errno;
    }
    if (!bOk)
    {
        SetError("cannot write", i_sPath, err);
        ::unlink(temp.c_str());
        return false;
    }
    if (!bDurable)
    {
        return true;
    }
    // Make the rename itself durable.
    const std::string dir = DirectoryName(i_sPath);
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void Files::SetDurableWrites(bool i_bDurable)
{
    s_bDurableWrites.store(i_bDurable, std::memory_order_relaxed);
}

bool Files::DurableWrites()
{
    return s_bDurableWrites.load(std::memory_order_relaxed);
}

bool Files::WriteAtomicText(const std::string& i_sPath, std::string_view i_text)
{
    return WriteAtomic(i_sPath, AsBytes(i_text));
}

bool Files::DeleteFile(const std::string& i_sPath)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(i_sPath, ec);
    if (!std::filesystem::exists(status))
    {
        return true;
    }
    if (std::filesystem::is_directory(status))
    {
        t_sLastError = "is a directory '" + i_sPath + "'";
        return false;
    }
    if (!std::filesystem::remove(i_sPath, ec) && ec)
    {
        SetError("cannot delete", i_sPath, ec);
        return false;
    }
    return true;
}

bool Files::DeleteRecursive(const std::string& i_sPath)
{
    if (i_sPath.empty())
    {
        t_sLastError = "empty path";
        return false;
    }
    std::error_code ec;
    std::filesystem::remove_all(i_sPath, ec);
    if (ec)
    {
        SetError("cannot delete", i_sPath, ec);
        return false;
    }
    return true;
}

std::string Files::Combine(std::string_view i_a, std::string_view i_b)
{
    if (i_b.empty())
    {
        return std::string(i_a);
    }
    if (i_a.empty() || i_b.front() == '/')
    {
        return std::string(i_b);
    }
    std::string result(i_a);
    if (result.back() != '/')
    {
        result.push_back('/');
    }
    result.append(i_b);
    return result;
}

std::string Files::DirectoryName(std::string_view i_sPath)
{
    const std::size_t slash = i_sPath.rfind('/');
    if (slash == std::string_view::npos)
    {
        return {};
    }
    if (slash == 0)
    {
        return "/";
    }
    return std::string(i_sPath.substr(0, slash));
}

std::string Files::LastError()
{
    return t_sLastError;
}
} // namespace engine
