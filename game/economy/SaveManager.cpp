/*
 * Turns serialised records into scrambled files and back, with writes done by a shared background
 * writer. A save is scrambled at once, handed over, and its outcome collected later through the
 * returned result. Loads and resets first drain the writer, so they work on finished files. An
 * unreadable file, or a record the header's LoadData rejects, goes through FailLoad to
 * ResetWithWarning, which sets the whole folder aside, not just the one file.
 */
#include "game/economy/SaveManager.h"

#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/io/BackgroundFileWriter.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/log/Console.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace
{

std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 prints as 03. The fixed widths
    // make the names sort by time.
    std::snprintf(text, sizeof(text), "%04d%02d%02d-%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

} // namespace

std::string SaveManager::FolderPath()
{
    return engine::DataFolder::Path() + std::string(SAVE_FOLDER);
}

std::string SaveManager::FilePath(std::string_view i_savefile)
{
    return FolderPath() + std::string(i_savefile);
}

void SaveManager::Encryption::EzPzXOREncrypty(std::span<std::uint8_t> i_data)
{
    Brisko::Toolbox::Serialization::EzEncDec::Apply(i_data,
                                                    Brisko::Toolbox::Serialization::ScramblingKeys::GameSaveKey());
}

Brisko::Toolbox::DeviceStorage::SaveResult SaveManager::HandOverScrambled(std::string_view i_location,
                                                                          std::string_view i_savefile,
                                                                          std::vector<std::uint8_t> i_bytes)
{
    using Brisko::Toolbox::DeviceStorage::ESaveOutcome;
    std::string folder = engine::DataFolder::Path() + std::string(i_location);
    std::string path = folder + std::string(i_savefile);
    Encryption::EzPzXOREncrypty(i_bytes);
    // Folder, path and bytes are moved into the writer, so they must not be used below this call.
    std::shared_ptr<const engine::BackgroundFileWriter::Ticket> ticket =
        engine::BackgroundFileWriter::Shared().WriteAtomic(std::move(path), std::move(folder), std::move(i_bytes));
    // The callback owns the ticket and a copy of the file name, because i_savefile is only a view
    // and may be gone when the outcome is collected. A failure is therefore logged at collection,
    // not at the moment the write fails.
    return Brisko::Toolbox::DeviceStorage::SaveResult::HandedOver(
        [ticket = std::move(ticket), file = std::string(i_savefile)]
        {
            std::string error;
            if (ticket->Wait(&error))
            {
                return ESaveOutcome::Saved;
            }
            ReportSaveFailure(file, error);
            return ESaveOutcome::Failed;
        });
}

void SaveManager::WaitForSaves()
{
    engine::BackgroundFileWriter::Shared().WaitForAll();
}

bool SaveManager::ReportSaveFailure(std::string_view i_savefile, std::string_view i_message)
{
    engine::Console::Error("SaveManager: saving " + std::string(i_savefile) + " failed: " + std::string(i_message));
    return false;
}

std::optional<std::vector<std::uint8_t>> SaveManager::ReadScrambled(const std::string& i_savefile)
{
    WaitForSaves();
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and fails in the
    // read below, instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(i_savefile, ec)))
    {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(i_savefile, MAX_FILE_BYTES);
    if (!bytes)
    {
        FailLoad(i_savefile, engine::Files::LastError());
        return std::nullopt;
    }
    Encryption::EzPzXOREncrypty(*bytes);
    return bytes;
}

void SaveManager::FailLoad(const std::string& i_savefile, std::string_view i_message)
{
    const std::string cause = i_savefile + " is unreadable: " + std::string(i_message);
    // Without a folder ResetWithWarning logs nothing, so the cause is reported here.
    if (!ResetWithWarning(cause))
    {
        engine::Console::Warning("SaveManager: " + cause + "; there is no save folder to reset");
    }
}

void SaveManager::ResetSaveFolder(std::string_view i_cause)
{
    ResetWithWarning(i_cause);
}

bool SaveManager::ResetWithWarning(std::string_view i_cause)
{
    // Only ever the data folder's own "/SaveData"; a link there is moved or removed, never followed.
    // No save lands in it after it is moved.
    WaitForSaves();
    const std::string folder = FolderPath();
    std::error_code ec;
    // With an empty data path the folder would be "/SaveData" at the file system root, which must
    // not be touched.
    if (engine::DataFolder::Path().empty() || !std::filesystem::exists(std::filesystem::symlink_status(folder, ec)))
    {
        return false;
    }
    const std::string cause = "SaveManager: " + std::string(i_cause);
    // Tries the gentlest way first: move, then delete, then only report.
    const std::string copy = MoveFolderAside(folder);
    if (!copy.empty())
    {
        engine::Console::Warning(cause + "; the save folder was moved to " + copy);
    }
    else if (engine::Files::DeleteRecursive(folder))
    {
        engine::Console::Warning(cause + "; the save folder could not be moved aside and was deleted");
    }
    else
    {
        engine::Console::Error(cause +
                               "; the save folder could not be moved or deleted: " + engine::Files::LastError());
    }
    // True means that a folder was found and a line logged, even if it could be neither moved nor
    // deleted.
    return true;
}

std::string SaveManager::MoveFolderAside(const std::string& i_folder)
{
    const std::filesystem::path folder(i_folder);
    // For "/SaveData" this is "SaveData.broken-", which the live folder's own name does not match.
    const std::string prefix = folder.filename().string() + std::string(BROKEN_SUFFIX);
    // Paths are gathered first, since deleting entries during the scan could disturb the iterator.
    // A scan error just ends the loop with what was found.
    std::vector<std::string> older;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    {
        if (it->path().filename().string().starts_with(prefix))
        {
            older.push_back(it->path().string());
        }
    }
    // Older copies go before the rename, so one made within the same second cannot block it by
    // having the same name.
    for (const std::string& path : older)
    {
        engine::Files::DeleteRecursive(path);
    }
    const std::string copy = i_folder + std::string(BROKEN_SUFFIX) + UtcStamp();
    // rename sets ec anew, so an error from the scan does not count as a failed move.
    std::filesystem::rename(folder, copy, ec);
    return ec ? std::string() : copy;
}
