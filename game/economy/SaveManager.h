#pragma once

#include "core/storage/SaveSchedule.h"
#include "engine/nrbf/Nrbf.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The game's save files: one MS-NRBF object graph per file under the data folder's "/SaveData",
// every byte XOR-ed with the repeating 8-byte key. Saves replace a file atomically, so a failed or
// interrupted save keeps the previous copy. The file work is done on the save writer's thread, one
// file at a time in the order the saves were made; a read of a save file, and a reset of the folder,
// first waits for every save handed to it. A file that cannot be read means the saved state is
// damaged: the whole folder is moved aside (only the latest such copy is kept, for recovery by
// hand), a console warning says where, and the caller starts from defaults.
//
// A record may define `bool Validate()`, called after reading: it clamps out-of-range values and
// answers false for a structural error, which counts as an unreadable file.
class SaveManager
{
public:
    static constexpr int SAVE_VERSION = 1;
    static constexpr std::string_view SAVE_FOLDER = "/SaveData";
    static constexpr std::string_view PROFILE_BIN = "/profile.bin";
    static constexpr std::string_view GRID_BIN = "/grid.bin";
    static constexpr std::string_view TILE_BIN = "/tile.bin";
    static constexpr std::string_view STORE_BIN = "/store.bin";
    static constexpr std::string_view ANALYTICS_BIN = "/analytics.bin";
    // A moved-aside save folder is "<folder>.broken-<yyyyMMdd-HHmmss>" (UTC) beside it.
    static constexpr std::string_view BROKEN_SUFFIX = ".broken-";
    // A longer save file is refused before it is read.
    static constexpr std::size_t MAX_FILE_BYTES = engine::nrbf::ReadLimits{}.m_iMaxBytes;

    // The data folder followed by "/SaveData", and by a file constant.
    static std::string FolderPath();
    static std::string FilePath(std::string_view i_savefile);

    // Writes the record to the data folder + i_location + i_savefile, creating the folder. False,
    // with a console line, when the record cannot be serialised or the file cannot be written.
    template <class T>
    static bool SaveData(std::string_view i_location, std::string_view i_savefile, const T& i_saveData)
    {
        return SaveDataInBackground(i_location, i_savefile, i_saveData).Collect() ==
               Brisko::Toolbox::DeviceStorage::ESaveOutcome::Saved;
    }

    // SaveData with the file work left to the save writer: the record is serialised now, and the
    // answer collects the write's outcome (waiting for it), with the same console line on a failure.
    template <class T>
    static Brisko::Toolbox::DeviceStorage::SaveResult
    SaveDataInBackground(std::string_view i_location, std::string_view i_savefile, const T& i_saveData)
    {
        std::optional<std::vector<std::uint8_t>> bytes = engine::nrbf::Serialize(i_saveData);
        if (!bytes)
        {
            ReportSaveFailure(i_savefile, "the record could not be serialised");
            return Brisko::Toolbox::DeviceStorage::ESaveOutcome::Failed;
        }
        return HandOverScrambled(i_location, i_savefile, std::move(*bytes));
    }

    // Waits for every save handed to the writer so far.
    static void WaitForSaves();

    // The record stored at the whole path i_savefile. Nothing, with no other effect, when there is no
    // file; nothing after the failure rule (save folder moved aside, console warning) when it is
    // unreadable, longer than MAX_FILE_BYTES, of another type or fails its Validate.
    template <class T>
    static std::optional<T> LoadData(const std::string& i_savefile)
    {
        std::optional<std::vector<std::uint8_t>> bytes = ReadScrambled(i_savefile);
        if (!bytes)
        {
            return std::nullopt;
        }
        std::string error;
        std::optional<T> record = engine::nrbf::Deserialize<T>(*bytes, &error);
        if (!record)
        {
            FailLoad(i_savefile, error);
            return std::nullopt;
        }
        if constexpr (requires(T & io_record) {
                          {
                              io_record.Validate()
                              } -> std::convertible_to<bool>;
                      })
        {
            if (!record->Validate())
            {
                FailLoad(i_savefile, "the record holds impossible values");
                return std::nullopt;
            }
        }
        return record;
    }

    // Moves the save folder with everything in it aside, when it exists, replacing an older copy;
    // deletes it when it cannot be moved. Writes a console warning that starts with the cause.
    static void ResetSaveFolder(std::string_view i_cause = "the saved state is reset");

    struct Encryption
    {
        // Byte i ^= byte (i mod 8) of the key, least significant first; its own inverse.
        static void EzPzXOREncrypty(std::span<std::uint8_t> i_data);
    };

private:
    static Brisko::Toolbox::DeviceStorage::SaveResult
    HandOverScrambled(std::string_view i_location, std::string_view i_savefile, std::vector<std::uint8_t> i_bytes);
    // The unscrambled bytes; nothing when the file is missing or (after the failure rule) unreadable.
    static std::optional<std::vector<std::uint8_t>> ReadScrambled(const std::string& i_savefile);
    static void FailLoad(const std::string& i_savefile, std::string_view i_message);
    // ResetSaveFolder; false when there was no folder to reset.
    static bool ResetWithWarning(std::string_view i_cause);
    // Where the folder went; empty when it had to be deleted instead.
    static std::string MoveFolderAside(const std::string& i_folder);
    static bool ReportSaveFailure(std::string_view i_savefile, std::string_view i_message);
};
