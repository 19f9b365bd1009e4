#include "game/economy/SaveManager.h"

#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/log/Console.h"

#include <climits>
#include <filesystem>
#include <system_error>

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

bool SaveManager::WriteScrambled(std::string_view i_location, std::string_view i_savefile,
                                 std::vector<std::uint8_t>& io_bytes)
{
    const std::string folder = engine::DataFolder::Path() + std::string(i_location);
    if (!engine::Files::CreateDirectories(folder))
    {
        return ReportSaveFailure(i_savefile, engine::Files::LastError());
    }
    Encryption::EzPzXOREncrypty(io_bytes);
    if (!engine::Files::WriteAtomic(folder + std::string(i_savefile), io_bytes))
    {
        return ReportSaveFailure(i_savefile, engine::Files::LastError());
    }
    return true;
}

bool SaveManager::ReportSaveFailure(std::string_view i_savefile, std::string_view i_message)
{
    engine::Console::Error("SaveManager: saving " + std::string(i_savefile) + " failed: " + std::string(i_message));
    return false;
}

std::optional<std::vector<std::uint8_t>> SaveManager::ReadScrambled(const std::string& i_savefile)
{
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(i_savefile, ec)))
    {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(i_savefile, ec);
    if (ec || size > static_cast<std::uintmax_t>(INT_MAX))
    {
        FailLoad(i_savefile, ec ? ec.message() : "the file is too long");
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(i_savefile);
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
    engine::Console::Log("SaveManager: " + i_savefile + " is unreadable: " + std::string(i_message));
    ResetSaveFolder();
}

void SaveManager::ResetSaveFolder()
{
    // Only ever the data folder's own "/SaveData"; a link there is removed, never followed.
    const std::string dataFolder = engine::DataFolder::Path();
    if (dataFolder.empty())
    {
        return;
    }
    const std::string folder = FolderPath();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, ec)))
    {
        return;
    }
    if (!engine::Files::DeleteRecursive(folder))
    {
        engine::Console::Error("SaveManager: the save folder could not be deleted: " + engine::Files::LastError());
    }
}
