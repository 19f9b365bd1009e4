/*
 * Keeps one game record in memory and moves it to and from two slot files. Init has to run first,
 * because it builds the slot helper that LoadGame and SaveGame both refuse to work without.
 * LoadGame tries up to two files through TryLoadFrom and otherwise starts a new record; SaveGame
 * then needs the flag that LoadGame sets at its end. Both announce their progress through Post.
 */
#include "shell/save/SaveGameSystem.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/storage/ScramblingKeys.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "shell/save/SaveGameMessageConstants.h"

namespace Quellmoor::Features::SaveSystem
{

using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
using Brisko::Toolbox::DeviceStorage::EStorageOperationType;
using Brisko::Toolbox::Logging::BriskoLogger;
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using Brisko::Toolbox::SlotStorage::SlotStorageUtil;

SaveGameSystem::SaveGameSystem() : m_obfuscator(ScramblingKeys::AppSaveMasterKey()) {}

std::string SaveGameSystem::SaveFolderPath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), kFolderName);
}

void SaveGameSystem::Init()
{
    BriskoLogger::Log(this, "Init()");
    const std::string folder = SaveFolderPath();
    if (!engine::Files::DirectoryExists(folder))
    {
        engine::Files::CreateDirectories(folder);
    }
    m_slotStorage.emplace(engine::Files::Combine(folder, kSlot0FileName),
                          engine::Files::Combine(folder, kSlot1FileName),
                          engine::Files::Combine(folder, kIndexFileName));
    // The result is not needed: false with reads allowed still leaves a new record. With reads
    // banned there is no record and m_bLoaded stays false, so later saves are refused too.
    LoadGame(false);
}

void SaveGameSystem::PreShutdown()
{
    BriskoLogger::Log(this, "PreShutdown()");
    if (m_saveData && m_saveData->IsDirty())
    {
        SaveGame(false);
    }
}

void SaveGameSystem::Shutdown()
{
    BriskoLogger::Log(this, "Shutdown()");
}

// Reads into a local object and moves it into m_saveData only on success. A file that fails
// therefore leaves the current record untouched, and LoadGame can go on to the next file.
bool SaveGameSystem::TryLoadFrom(const std::string& i_sPath)
{
    bool bSuccess = false;
    SaveGameData loaded = BinSerializationUtils::LoadObjectFromFile<SaveGameData>(i_sPath, &m_obfuscator, bSuccess);
    if (!bSuccess)
    {
        return false;
    }
    m_saveData = std::move(loaded);
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read, std::nullopt, i_sPath);
    return true;
}

bool SaveGameSystem::LoadGame(bool i_bForceReload)
{
    if (DeviceStorageManager::AreReadsBanned())
    {
        return false;
    }
    // A first load passes with either argument; only a repeat load needs i_bForceReload.
    BriskoLogger::Assert(i_bForceReload || !m_bLoaded, this,
                         "Looks like we're loading a save game when we're already loaded.");
    if (!m_slotStorage)
    {
        return false;
    }
    // The index has to be read before the choice below, which returns the first candidate and
    // fills in the second by reference.
    m_slotStorage->TryToLoadIndexFile();
    std::string fallback;
    const std::string picked = m_slotStorage->DetermineFileToLoadFrom(fallback);

    bool bLoaded = TryLoadFrom(picked);
    if (!bLoaded)
    {
        BriskoLogger::LogFmt(this, "Deserialization of file {0} failed, trying with {1}", picked, fallback);
        bLoaded = TryLoadFrom(fallback);
    }
    // With both files unreadable, emplace also discards a record still held from before a forced
    // reload.
    if (!bLoaded)
    {
        BriskoLogger::LogFmt(this, "Deserialization of file {0} failed, looks like we're a new player.", fallback);
        m_saveData.emplace();
    }
    BriskoLogger::Log(this, bLoaded ? "Loaded ok." : "Created new save data.");
    m_saveData->ValidateGameData();
    Post(SaveGameMessageConstants::LOAD_COMPLETE);
    // Set for a new record as well as a loaded one, since this flag is what SaveGame and
    // IsInitialised test.
    m_bLoaded = true;
    return bLoaded;
}

bool SaveGameSystem::SaveGame(bool i_bForceSave)
{
    BriskoLogger::Log(this, "Attempting to save game.");
    // Forcing overrides only the dirty check: a clean record is then written, but a write ban or a
    // missing load still refuses.
    if (DeviceStorageManager::AreWritesBanned() || !m_saveData || !m_bLoaded || !m_slotStorage ||
        (!m_saveData->IsDirty() && !i_bForceSave))
    {
        return false;
    }
    BriskoLogger::Log(this, "Saving game.");
    // PRE_SAVE goes out before the record is prepared and serialised, so changes made up to that
    // point reach the file.
    Post(SaveGameMessageConstants::PRE_SAVE);
    m_saveData->PrepareForSave();

    const std::string target = m_slotStorage->DetermineFileToSaveTo();
    BriskoLogger::Log(this, "Saving to file:" + target);
    // The write replaces the slot atomically; the index moves to it only once it is complete.
    const bool bWritten = BinSerializationUtils::SaveObjectToFile(*m_saveData, target, &m_obfuscator);
    m_slotStorage->OnSaveOccurred(bWritten);
    if (!bWritten)
    {
        BriskoLogger::LogError(this, "Save failed; the previous save stays the newest.");
        return false;
    }
    // Cleaned only after the write succeeded; after a failure the record is still dirty and
    // PreShutdown tries again.
    m_saveData->Clean();
    BriskoLogger::Log(this, "Saved ok.");
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Write, std::nullopt, target);
    Post(SaveGameMessageConstants::SAVE_COMPLETE);
    return true;
}

void SaveGameSystem::Post(std::string_view i_key)
{
    InstantMessageSystem::SendMessage(std::string(i_key), nullptr);
}

} // namespace Quellmoor::Features::SaveSystem
