#pragma once

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/nrbf/NrbfObjectCodec.h"
#include "engine/time/DateTime.h"
#include "shell/tos/TOSManagerData.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Quellmoor::Features::SaveSystem
{

// One element of the app save file: null or a value of a type the file may hold. The file is read
// strictly: an element of any other type fails the read.
using SaveElement = std::variant<std::monostate, std::string, std::int32_t, float, Features::TOS::TOSManagerData>;

// The app's own keyed store: a version, the app version of the last save, the first and last
// played dates (UTC) and the named elements. Every change marks it dirty; a record read from a file
// is clean. Element misuse (missing key, other type, duplicate add) asserts under the tag
// "SaveGameData" and leaves the record unchanged; nothing here throws.
class SaveGameData
{
public:
    static constexpr std::int32_t CURRENT_SAVE_VERSION = 27;
    static constexpr std::string_view kLogTag = "SaveGameData";
    static constexpr engine::nrbf::TypeName NrbfType{"Quellmoor.Features.SaveSystem.SaveGameData",
                                                     engine::nrbf::kGameLibrary};

    // A new record: current version, the running app's version, first and last played now, no
    // elements, dirty.
    SaveGameData();

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_saveGameVersion", m_saveGameVersion);
        io_a.Member("m_appVersionString", m_appVersionString);
        io_a.Member("m_dateFirstPlayed", m_dateFirstPlayed);
        io_a.Member("m_dateLastPlayed", m_dateLastPlayed);
        io_a.Member("m_saveContents", m_saveContents);
        if constexpr (A::IsReading())
        {
            m_bIsDirty = false;
        }
    }

    bool SaveElementExists(const std::string& i_key) const { return m_saveContents.count(i_key) != 0; }

    // The element as T; T's default for a null element, and after an assert for a missing one or
    // one of another type.
    template <class T>
    T GetSaveElement(const std::string& i_key) const;
    template <class T>
    bool AddSaveElement(const std::string& i_key, T i_value);
    template <class T>
    bool SetSaveElement(const std::string& i_key, T i_value);
    template <class T>
    void SetOrAddSaveElement(const std::string& i_key, T i_value);
    template <class T>
    void EnsureElementExists(const std::string& i_key, T i_default);

    bool UtilAdjustIntElement(const std::string& i_key, std::int32_t i_delta);
    // o_newValue is 0 on failure.
    bool UtilAdjustIntElement(const std::string& i_key, std::int32_t i_delta, std::int32_t& o_newValue);
    bool UtilAdjustFloatElement(const std::string& i_key, float i_delta);
    // Always true; a missing key asserts.
    bool PurgeSaveElement(const std::string& i_key);

    bool IsDirty() const { return m_bIsDirty; }
    void SetDirty() { m_bIsDirty = true; }
    void Clean() { m_bIsDirty = false; }
    std::int32_t GetSaveGameVersion() const { return m_saveGameVersion; }
    const std::string& GetAppVersionString() const { return m_appVersionString; }
    engine::DateTime GetFirstPlayedDate() const { return m_dateFirstPlayed; }
    engine::DateTime GetLastPlayedDate() const { return m_dateLastPlayed; }
    const std::map<std::string, SaveElement>& GetSaveContents() const { return m_saveContents; }

    // Current version, the running app's version, last played now.
    void PrepareForSave();
    // Brings an older record up to the current version; a newer one stays as it is (asserted).
    void ValidateGameData();
    void SetDefaultGameData() {}
    void DebugDumpSaveContents() const {}

private:
    template <class T>
    static constexpr bool IsElementType = !std::is_same_v<T, std::monostate> && requires(SaveElement i_element)
    {
        std::get<T>(i_element);
    };

    static void Assert(bool i_bCondition, std::string_view i_message)
    {
        Brisko::Toolbox::Logging::BriskoLogger::Assert(i_bCondition, kLogTag, i_message);
    }
    void ResetToDefaults();
    void UpgradeFromVersion(std::int32_t i_version);

    std::int32_t m_saveGameVersion = CURRENT_SAVE_VERSION;
    std::string m_appVersionString;
    engine::DateTime m_dateFirstPlayed;
    engine::DateTime m_dateLastPlayed;
    std::map<std::string, SaveElement> m_saveContents;
    bool m_bIsDirty = true;
};

template <class T>
T SaveGameData::GetSaveElement(const std::string& i_key) const
{
    static_assert(IsElementType<T>, "not a type the app save file holds");
    const auto it = m_saveContents.find(i_key);
    if (it == m_saveContents.end())
    {
        Assert(false, "Trying to get an element from the save data which doesn't exist.");
        return T{};
    }
    if (std::holds_alternative<std::monostate>(it->second))
    {
        return T{};
    }
    const T* value = std::get_if<T>(&it->second);
    Assert(value != nullptr, "Trying to get an element from the save data as a type it doesn't have.");
    return value != nullptr ? *value : T{};
}

template <class T>
bool SaveGameData::AddSaveElement(const std::string& i_key, T i_value)
{
    static_assert(IsElementType<T>, "not a type the app save file holds");
    if (SaveElementExists(i_key))
    {
        Assert(false, "Trying to add an element to the save data which already exist.");
        return false;
    }
    m_saveContents.emplace(i_key, std::move(i_value));
    SetDirty();
    return true;
}

template <class T>
bool SaveGameData::SetSaveElement(const std::string& i_key, T i_value)
{
    static_assert(IsElementType<T>, "not a type the app save file holds");
    const auto it = m_saveContents.find(i_key);
    if (it == m_saveContents.end())
    {
        Assert(false, "Trying to set an element in the save data which doesn't exist.");
        return false;
    }
    it->second = std::move(i_value);
    SetDirty();
    return true;
}

template <class T>
void SaveGameData::SetOrAddSaveElement(const std::string& i_key, T i_value)
{
    static_assert(IsElementType<T>, "not a type the app save file holds");
    m_saveContents.insert_or_assign(i_key, std::move(i_value));
    SetDirty();
}

template <class T>
void SaveGameData::EnsureElementExists(const std::string& i_key, T i_default)
{
    if (!SaveElementExists(i_key))
    {
        Assert(false, "Missing save element after upgrade! " + i_key);
        AddSaveElement(i_key, std::move(i_default));
    }
}

} // namespace Quellmoor::Features::SaveSystem
