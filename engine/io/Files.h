#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
// Whole-file access to the local file system. Nothing here logs or throws:
// each operation answers success or failure, and LastError() describes the
// calling thread's most recent failure (for the caller's log line).
class Files
{
public:
    // A regular file (or a link to one) exists at the path.
    static bool Exists(const std::string& i_sPath);
    static bool DirectoryExists(const std::string& i_sPath);
    // mkdir -p; true when the directory exists afterwards.
    static bool CreateDirectories(const std::string& i_sPath);

    // Whole-file reads refuse a file longer than i_iMaxBytes before reading any of it (and stop
    // should it grow past the limit while being read).
    static constexpr std::size_t kMaxReadBytes = 16u * 1024u * 1024u;
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& i_sPath,
                                                                 std::size_t i_iMaxBytes = kMaxReadBytes);
    static std::optional<std::string> ReadAllText(const std::string& i_sPath, std::size_t i_iMaxBytes = kMaxReadBytes);

    // Runs i_write, a write into i_sFolder; when it fails and the folder is missing, makes the folder (mkdir -p)
    // and runs it once more. For writes into a folder that is nearly always there: it then costs nothing.
    template <typename Write>
    static bool WriteMakingFolder(const std::string& i_sFolder, Write&& i_write)
    {
        return i_write() || (!DirectoryExists(i_sFolder) && CreateDirectories(i_sFolder) && i_write());
    }

    // Creates or truncates the file; the parent folder must exist. A failed
    // write may leave the file partly written: use WriteAtomic for records.
    static bool WriteAllBytes(const std::string& i_sPath, std::span<const std::uint8_t> i_bytes);
    static bool WriteAllText(const std::string& i_sPath, std::string_view i_text);
    // Adds the text at the file's end, creating the file when missing; the parent folder must exist.
    static bool AppendText(const std::string& i_sPath, std::string_view i_text);

    // Replaces the file as one step: writes a temp file in the same folder,
    // flushes it to disk and renames it over the target. On any failure the
    // previous file is left untouched and the temp file is removed. Temp
    // files of this target left by a killed earlier write are removed first
    // (at the process's first write of the path), so one path's writes must
    // not overlap. A regular file that already holds the bytes (mode 0644,
    // no link) is left as it is.
    static bool WriteAtomic(const std::string& i_sPath, std::span<const std::uint8_t> i_bytes);
    static bool WriteAtomicText(const std::string& i_sPath, std::string_view i_text);
    // Whether an atomic write also waits for the disk (the file and its folder flushed): on by default. A
    // simulated run, whose files no player keeps, turns it off; the replace stays atomic for the process.
    static void SetDurableWrites(bool i_bDurable);
    static bool DurableWrites();

    // True when no file is at the path afterwards (a missing file is fine).
    static bool DeleteFile(const std::string& i_sPath);
    // Removes a file or a folder with everything below it; true when
    // nothing is at the path afterwards.
    static bool DeleteRecursive(const std::string& i_sPath);

    // Joins with "/" (no doubled separators). As with the platform's path
    // join, a rooted later part replaces what comes before it.
    static std::string Combine(std::string_view i_a, std::string_view i_b);
    template <typename... Rest>
    static std::string Combine(std::string_view i_a, std::string_view i_b, const Rest&... i_rest)
    {
        return Combine(Combine(i_a, i_b), i_rest...);
    }

    // The folder part of a path ("" when it has none).
    static std::string DirectoryName(std::string_view i_sPath);

    static std::string LastError();
};
} // namespace engine
