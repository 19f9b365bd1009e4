/*
 * Compares the terms version of a resource with the one kept in the app save record, and writes an
 * acceptance back. LoadTOSData fills both sides; OnUserAcceptedTOS changes memory only and raises
 * the dirty flag; Flush then moves the data to the record and the record to the file. Update
 * reaches Flush while the flag is up, pause and quit regardless of it.
 */
#include "shell/tos/TOSManager.h"

#include "core/assets/AssetLoadingUtil.h"
#include "shell/save/SaveGameSystem.h"

namespace Quellmoor::Features::TOS
{
namespace
{
using SaveSystem::SaveGameData;
using SaveSystem::SaveGameSystem;

SaveGameData* AppSaveRecord()
{
    SaveGameSystem* system = SaveGameSystem::Get();
    return system != nullptr ? system->GetSaveData() : nullptr;
}
} // namespace

bool TOSManager::IsInitialised() const
{
    return Instance() && m_bIsReady;
}

bool TOSManager::LoadTOSData()
{
    if (!Instance())
    {
        return false;
    }
    // SaveTOSData refuses while this is false, so nothing is stored until both versions have been
    // replaced.
    m_bIsReady = false;
    m_tosStructureData = Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLResources<TOSStructure>(
                             ASSETBUNDLE_RESOURCENAME_TOSSTRUCTURE_CONFIG_FILE)
                             .value_or(TOSStructure{});
    const SaveGameData* record = AppSaveRecord();
    if (record != nullptr && record->SaveElementExists(SAVEGAMESYSTEM_ELEMENTKEY_TOSMANAGERSAVEDATA))
    {
        m_tosSaveData = record->GetSaveElement<TOSManagerData>(SAVEGAMESYSTEM_ELEMENTKEY_TOSMANAGERSAVEDATA);
    }
    else if (!m_bIsDirty)
    {
        m_tosSaveData = TOSManagerData{};
    }
    SafetyChecks();
    m_bIsReady = true;
    return true;
}

bool TOSManager::SaveTOSData()
{
    SaveGameData* record = AppSaveRecord();
    if (!IsInitialised() || record == nullptr)
    {
        return false;
    }
    record->SetOrAddSaveElement(SAVEGAMESYSTEM_ELEMENTKEY_TOSMANAGERSAVEDATA, m_tosSaveData);
    return true;
}

bool TOSManager::DoWeRequireTOSAcceptance() const
{
    // Tests for a difference, not for a newer version: accepted 3 against resource 2 asks again
    // too.
    return m_tosStructureData.TOSVersion() != m_tosSaveData.VersionNumber();
}

void TOSManager::OnUserAcceptedTOS()
{
    m_tosSaveData.SetVersionNumber(m_tosStructureData.TOSVersion());
    m_bIsDirty = true;
}

void TOSManager::Update()
{
    if (m_bIsDirty)
    {
        Flush();
    }
}

void TOSManager::OnApplicationPause(bool i_bPaused)
{
    if (i_bPaused)
    {
        Flush();
    }
}

void TOSManager::Flush()
{
    // The flag falls only after a successful store, so a failed attempt is repeated at the next
    // Update.
    if (m_bIsDirty && SaveTOSData())
    {
        m_bIsDirty = false;
    }
    SaveGameSystem* system = SaveGameSystem::Get();
    const SaveGameData* record = system != nullptr ? system->GetSaveData() : nullptr;
    // The record's own mark decides, so on pause or quit other pending changes in it are written
    // even without a new acceptance.
    if (record != nullptr && record->IsDirty())
    {
        system->SaveGame();
    }
}

} // namespace Quellmoor::Features::TOS
