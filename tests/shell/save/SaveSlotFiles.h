/*
 * Helpers with which the save tests find the slot files and forge their content. WriteSlot
 * serialises and scrambles a record with the app save master key, so the system can load it as if
 * it had saved it itself. It writes no index file.
 */
#pragma once

#include "core/storage/BinSerializationUtils.h"
#include "core/storage/HashObfuscator.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/io/Files.h"
#include "shell/save/SaveGameData.h"
#include "shell/save/SaveGameSystem.h"

#include <map>
#include <string>
#include <variant>

namespace shell_test
{

// A record under SaveGameData's stream name whose version and element types a test chooses, for
// slot files that the system itself would never write (older versions, foreign element types).
template <class Element>
struct StoredSaveRecord
{
    // The borrowed name makes the stream pass for a SaveGameData, so a load gets as far as the
    // version and the elements.
    static constexpr engine::nrbf::TypeName NrbfType = Quellmoor::Features::SaveSystem::SaveGameData::NrbfType;

    template <class A>
    void NrbfMembers(A& io_a)
    {
        // These strings go into the stream and are what the loader matches, so they must stay the
        // same as the member names SaveGameData uses.
        io_a.Member("m_saveGameVersion", m_saveGameVersion);
        io_a.Member("m_appVersionString", m_appVersionString);
        io_a.Member("m_dateFirstPlayed", m_dateFirstPlayed);
        io_a.Member("m_dateLastPlayed", m_dateLastPlayed);
        io_a.Member("m_saveContents", m_saveContents);
    }

    std::int32_t m_saveGameVersion = 27;
    std::string m_appVersionString = "0.9";
    engine::DateTime m_dateFirstPlayed =
        *engine::DateTime::FromComponents(2024, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Utc);
    // Initialised from the member above, so the two must keep this order.
    engine::DateTime m_dateLastPlayed = m_dateFirstPlayed;
    std::map<std::string, Element> m_saveContents;
};

inline std::string SlotPath(int i_slot)
{
    using Quellmoor::Features::SaveSystem::SaveGameSystem;
    // Any value other than 0 gives slot 1.
    return engine::Files::Combine(SaveGameSystem::SaveFolderPath(),
                                  i_slot == 0 ? SaveGameSystem::kSlot0FileName : SaveGameSystem::kSlot1FileName);
}

inline std::string IndexPath()
{
    using Quellmoor::Features::SaveSystem::SaveGameSystem;
    return engine::Files::Combine(SaveGameSystem::SaveFolderPath(), SaveGameSystem::kIndexFileName);
}

// Writes the record, scrambled as the system writes its slots.
template <class Record>
bool WriteSlot(int i_slot, const Record& i_record)
{
    using namespace Brisko::Toolbox::Serialization;
    // A test may call this before any system has made the folder. The result is not checked here,
    // as a failure shows up in the write below.
    engine::Files::CreateDirectories(Quellmoor::Features::SaveSystem::SaveGameSystem::SaveFolderPath());
    HashObfuscator scrambler(ScramblingKeys::AppSaveMasterKey());
    return BinSerializationUtils::SaveObjectToFile(i_record, SlotPath(i_slot), &scrambler);
}

} // namespace shell_test
