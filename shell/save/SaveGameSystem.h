#pragma once

#include "core/storage/DeviceStorageTypes.h"
#include "core/storage/HashObfuscator.h"
#include "core/storage/SlotStorageUtil.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/object/Component.h"
#include "engine/object/Services.h"
#include "shell/global/IGlobalSubSystem.h"
#include "shell/save/SaveGameData.h"

#include <optional>
#include <string>

namespace Quellmoor::Features::SaveSystem
{

// The app save file: one SaveGameData in two alternating scrambled slot files under "Save" in the
// data folder, with an index file naming the newest. Init loads it (the newest slot, then the other,
// then a new record) and posts "LoadComplete"; PreShutdown saves a dirty record. A save writes the
// slot the index does not name, atomically, and moves the index only after the write succeeded.
// Main thread only.
class SaveGameSystem : public engine::Component,
                       public Global::IGlobalSubSystem,
                       public Brisko::Toolbox::DeviceStorage::IDeviceStorageUser,
                       public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
    ENGINE_COMPONENT(SaveGameSystem, "Quellmoor.Features.SaveSystem.SaveGameSystem")

public:
    static constexpr std::string_view kFolderName = "Save";
    static constexpr std::string_view kSlot0FileName = "SaveGame0.dat";
    static constexpr std::string_view kSlot1FileName = "SaveGame1.dat";
    static constexpr std::string_view kIndexFileName = "SaveGameIndex.dat";

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    // The system published when created; null without one.
    static SaveGameSystem* Get() { return engine::Published<SaveGameSystem>(); }

    SaveGameSystem();
    SaveGameSystem(const SaveGameSystem&) = delete;
    SaveGameSystem& operator=(const SaveGameSystem&) = delete;

    void Awake() override { m_publication = engine::Publish<SaveGameSystem>(this); }

    void PreInit() override {}
    // Creates the folder, sets up the slots and loads.
    void Init() override;
    void PostInit() override {}
    void Tick(float /*i_fTimeDelta*/) override {}
    // Saves a dirty record.
    void PreShutdown() override;
    void Shutdown() override;

    // Whether a file was read; false also when reads are banned (nothing loaded then) or before Init.
    bool LoadGame(bool i_bForceReload = false);
    // False when refused (writes banned, nothing loaded, clean and not forced) or when the write
    // failed; a failed write keeps the index and the dirty flag.
    bool SaveGame(bool i_bForceSave = false);

    std::string GetID() const override { return "SaveGameSystem"; }
    bool IsInitialised() const { return m_bLoaded; }
    // The record in memory; null until a load ran.
    SaveGameData* GetSaveData() { return m_saveData ? &*m_saveData : nullptr; }
    const SaveGameData* GetSaveData() const { return m_saveData ? &*m_saveData : nullptr; }

    // The full path of the app save folder in the current data folder.
    static std::string SaveFolderPath();

private:
    bool TryLoadFrom(const std::string& i_sPath);
    static void Post(std::string_view i_key);

    bool m_bLoaded = false;
    std::optional<SaveGameData> m_saveData;
    std::optional<Brisko::Toolbox::SlotStorage::SlotStorageUtil> m_slotStorage;
    Brisko::Toolbox::Serialization::HashObfuscator m_obfuscator;
    engine::ServiceToken m_publication;
};

} // namespace Quellmoor::Features::SaveSystem
