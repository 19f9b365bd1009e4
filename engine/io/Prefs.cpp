/*
 * Keeps typed preferences in a map in memory and carries them to and from a JSON file, where each
 * entry holds a key, a type name and a value. A store reads its file once, when it is constructed;
 * after that the getters and setters touch only the map, and Save writes all of it. The dirty flag
 * links the two: changes raise it and Save lowers it. One lock inside each store guards its map
 * and flag, and another guards the shared pointer through which the static calls reach the current
 * store.
 */
#include "engine/io/Prefs.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Console.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine
{
namespace
{
using Json = nlohmann::json;

// Load does not look at this number: a file with another version is read by the same rules.
constexpr int kFormatVersion = 1;

// Gives two lower-case digits per byte, high half first: the byte 0x0A becomes "0a".
std::string ToHex(std::string_view i_bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(i_bytes.size() * 2);
    for (char ch : i_bytes)
    {
        // char may be signed. Without the cast a byte such as 0xC3 would be negative, and b >> 4
        // would index before the table.
        const auto b = static_cast<unsigned char>(ch);
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0xF]);
    }
    return hex;
}

// Reverses ToHex and also takes upper-case digits. An odd length or a character that is no hex
// digit fails the whole text; an empty text gives empty bytes.
std::optional<std::string> FromHex(std::string_view i_hex)
{
    if (i_hex.size() % 2 != 0)
    {
        return std::nullopt;
    }
    auto nibble = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < i_hex.size(); i += 2)
    {
        const int hi = nibble(i_hex[i]);
        const int lo = nibble(i_hex[i + 1]);
        if (hi < 0 || lo < 0)
        {
            return std::nullopt;
        }
        // For "c3" this is 12 << 4 | 3 = 195, the byte 0xC3.
        bytes.push_back(static_cast<char>((hi << 4) | lo));
    }
    return bytes;
}

// Text that is not valid UTF-8 is stored as hex under "<field>Hex".
void PutText(Json& io_obj, const char* i_field, std::string_view i_text)
{
    if (text::IsValidUtf8(i_text))
    {
        io_obj[i_field] = std::string(i_text);
    }
    else
    {
        io_obj[std::string(i_field) + "Hex"] = ToHex(i_text);
    }
}

// The plain field wins when both forms are present. A field that is not a string counts as
// missing, and bad hex also gives nullopt, so Load drops the entry.
std::optional<std::string> GetText(const Json& i_obj, const char* i_field)
{
    auto it = i_obj.find(i_field);
    if (it != i_obj.end() && it->is_string())
    {
        return it->get<std::string>();
    }
    it = i_obj.find(std::string(i_field) + "Hex");
    if (it != i_obj.end() && it->is_string())
    {
        return FromHex(it->get_ref<const std::string&>());
    }
    return std::nullopt;
}
} // namespace

PrefsStore::PrefsStore(std::string i_sFilePath) : m_sFilePath(std::move(i_sFilePath))
{
    // Load takes no lock: no other thread can use the store before its constructor ends.
    Load();
}

void PrefsStore::Load()
{
    if (!Files::Exists(m_sFilePath))
    {
        return;
    }
    const std::optional<std::string> text = Files::ReadAllText(m_sFilePath);
    if (!text)
    {
        Console::Warning("Prefs: cannot read " + m_sFilePath + ": " + Files::LastError());
        return;
    }
    // A parse failure becomes a JSON null, which the object test below refuses along with other
    // roots of the wrong shape.
    const Json root = json::Parse(*text).value_or(Json());
    const auto entries = root.is_object() ? root.find("entries") : root.end();
    if (!root.is_object() || entries == root.end() || !entries->is_array())
    {
        Console::Warning("Prefs: ignoring malformed preferences file " + m_sFilePath);
        return;
    }
    // A bad entry is skipped by itself and the others still load. Of two valid entries with the
    // same key, the later one wins.
    for (const Json& entry : *entries)
    {
        if (!entry.is_object())
        {
            continue;
        }
        const std::optional<std::string> key = GetText(entry, "key");
        const auto type = entry.find("type");
        if (!key || type == entry.end() || !type->is_string())
        {
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const auto value = entry.find("value");
        if (typeName == "string")
        {
            if (std::optional<std::string> text2 = GetText(entry, "value"))
            {
                m_values[*key] = std::move(*text2);
            }
        }
        else if (typeName == "int" && value != entry.end() && value->is_number_integer())
        {
            const auto v = value->get<std::int64_t>();
            // An int entry of 3000000000 does not fit and sets nothing.
            if (v >= INT32_MIN && v <= INT32_MAX)
            {
                m_values[*key] = static_cast<int>(v);
            }
        }
        else if (typeName == "float" && value != entry.end() && value->is_number())
        {
            // Whole numbers are accepted too, so a 2 in the file loads as 2.0f.
            m_values[*key] = static_cast<float>(value->get<double>());
        }
        else if (typeName == "float" && value != entry.end() && value->is_string())
        {
            const std::string& special = value->get_ref<const std::string&>();
            if (special == "NaN")
            {
                m_values[*key] = std::numeric_limits<float>::quiet_NaN();
            }
            else if (special == "Infinity" || special == "-Infinity")
            {
                const float inf = std::numeric_limits<float>::infinity();
                m_values[*key] = special == "Infinity" ? inf : -inf;
            }
        }
    }
}

// Copies the map into JSON under the lock and writes the file after releasing it, so getters and
// setters do not wait for the disk.
bool PrefsStore::Save()
{
    Json entries = Json::array();
    {
        std::lock_guard lock(m_mutex);
        // Lowered in the same locked step that takes the copy: a change made while the file is
        // being written raises the flag again and stays marked as unsaved. Lowering it after the
        // write would lose that mark.
        m_bDirty = false;
        for (const auto& [key, value] : m_values)
        {
            Json entry = Json::object();
            PutText(entry, "key", key);
            if (const auto* s = std::get_if<std::string>(&value))
            {
                entry["type"] = "string";
                PutText(entry, "value", *s);
            }
            else if (const auto* i = std::get_if<int>(&value))
            {
                entry["type"] = "int";
                entry["value"] = *i;
            }
            else
            {
                // JSON has no NaN or infinities: those go as text.
                const float f = std::get<float>(value);
                entry["type"] = "float";
                if (std::isnan(f))
                {
                    entry["value"] = "NaN";
                }
                else if (std::isinf(f))
                {
                    entry["value"] = f > 0 ? "Infinity" : "-Infinity";
                }
                else
                {
                    // Each finite float has an exact double, so the cast back in Load gives the
                    // same float.
                    entry["value"] = static_cast<double>(f);
                }
            }
            entries.push_back(std::move(entry));
        }
    }
    Json root = Json::object();
    root["version"] = kFormatVersion;
    root["entries"] = std::move(entries);

    const std::string dir = Files::DirectoryName(m_sFilePath);
    // A bare file name has no folder to make. dump would throw on broken UTF-8, but PutText has
    // already turned such text into hex.
    if ((!dir.empty() && !Files::CreateDirectories(dir)) || !Files::WriteAtomicText(m_sFilePath, root.dump(1)))
    {
        Console::Error("Prefs: cannot save: " + Files::LastError());
        std::lock_guard lock(m_mutex);
        // The copy did not reach the file, so a later SaveIfChanged has to try again.
        m_bDirty = true;
        return false;
    }
    return true;
}

bool PrefsStore::HasUnsavedChanges() const
{
    std::lock_guard lock(m_mutex);
    return m_bDirty;
}

// T must be one of the types in Value. Nothing is converted: an int key asked for as float gives
// the default.
template <typename T>
T PrefsStore::GetAs(std::string_view i_key, T i_default) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(i_key);
    if (it != m_values.end())
    {
        if (const T* value = std::get_if<T>(&it->second))
        {
            return *value;
        }
    }
    return i_default;
}

std::string PrefsStore::GetString(std::string_view i_key, std::string_view i_default) const
{
    return GetAs<std::string>(i_key, std::string(i_default));
}

int PrefsStore::GetInt(std::string_view i_key, int i_default) const
{
    return GetAs<int>(i_key, i_default);
}
float PrefsStore::GetFloat(std::string_view i_key, float i_default) const
{
    return GetAs<float>(i_key, i_default);
}

// Replaces the old value whatever its type, so an int key becomes a string key. The flag goes up
// even when the new value equals the old one.
void PrefsStore::SetString(std::string_view i_key, std::string_view i_value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(i_key), Value(std::string(i_value)));
    m_bDirty = true;
}

void PrefsStore::SetInt(std::string_view i_key, int i_value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(i_key), Value(i_value));
    m_bDirty = true;
}

void PrefsStore::SetFloat(std::string_view i_key, float i_value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(i_key), Value(i_value));
    m_bDirty = true;
}

bool PrefsStore::HasKey(std::string_view i_key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.find(i_key) != m_values.end();
}

// Deleting a missing key leaves the flag alone and so causes no write in SaveIfChanged.
void PrefsStore::DeleteKey(std::string_view i_key)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(i_key);
    if (it != m_values.end())
    {
        m_values.erase(it);
        m_bDirty = true;
    }
}

void PrefsStore::DeleteAll()
{
    std::lock_guard lock(m_mutex);
    // Must come before clear(), after which the map is empty in any case. The old flag is kept
    // because a map emptied by DeleteKey may still have its entries in the file.
    m_bDirty = m_bDirty || !m_values.empty();
    m_values.clear();
}

namespace
{
std::mutex s_prefsMutex;
// Null until first use and again after Reload.
std::shared_ptr<PrefsStore> s_prefs;

// Opens the store under the lock, so two first calls cannot both load it. The caller gets its own
// reference, which keeps the store alive if Reload runs during the call.
std::shared_ptr<PrefsStore> Store()
{
    std::lock_guard lock(s_prefsMutex);
    if (!s_prefs)
    {
        // The data folder is asked for only here, so a changed folder takes effect after Reload.
        s_prefs = std::make_shared<PrefsStore>(Files::Combine(DataFolder::Path(), Prefs::kFileName));
    }
    return s_prefs;
}
} // namespace

std::string Prefs::GetString(std::string_view i_key, std::string_view i_default)
{
    return Store()->GetString(i_key, i_default);
}
int Prefs::GetInt(std::string_view i_key, int i_default)
{
    return Store()->GetInt(i_key, i_default);
}
float Prefs::GetFloat(std::string_view i_key, float i_default)
{
    return Store()->GetFloat(i_key, i_default);
}
void Prefs::SetString(std::string_view i_key, std::string_view i_value)
{
    Store()->SetString(i_key, i_value);
}
void Prefs::SetInt(std::string_view i_key, int i_value)
{
    Store()->SetInt(i_key, i_value);
}
void Prefs::SetFloat(std::string_view i_key, float i_value)
{
    Store()->SetFloat(i_key, i_value);
}
bool Prefs::HasKey(std::string_view i_key)
{
    return Store()->HasKey(i_key);
}
void Prefs::DeleteKey(std::string_view i_key)
{
    Store()->DeleteKey(i_key);
}
void Prefs::DeleteAll()
{
    Store()->DeleteAll();
}
bool Prefs::Save()
{
    return Store()->Save();
}

// Reads the pointer directly, as Store() would open the file merely to find nothing to save. The
// lock is released before the write, so other preference calls need not wait for it.
bool Prefs::SaveIfChanged()
{
    std::shared_ptr<PrefsStore> store;
    {
        std::lock_guard lock(s_prefsMutex);
        store = s_prefs;
    }
    return store == nullptr || !store->HasUnsavedChanges() || store->Save();
}

// A call already under way finishes on the old store, and what it changes there is not seen by the
// store opened next.
void Prefs::Reload()
{
    std::lock_guard lock(s_prefsMutex);
    s_prefs.reset();
}
} // namespace engine
