#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine
{
// One file of typed key-value preferences (string, int, float). Loaded on
// construction; changes stay in memory until Save. The file is JSON and
// holds keys and values of any bytes. A missing file is an empty store; an
// unreadable one is logged and treated as empty (it is replaced by the
// next Save). Thread-safe.
class PrefsStore
{
public:
    explicit PrefsStore(std::string i_sFilePath);

    // A key stored with another type reads as the default.
    std::string GetString(std::string_view i_key, std::string_view i_default = {}) const;
    int GetInt(std::string_view i_key, int i_default = 0) const;
    float GetFloat(std::string_view i_key, float i_default = 0.0f) const;

    void SetString(std::string_view i_key, std::string_view i_value);
    void SetInt(std::string_view i_key, int i_value);
    void SetFloat(std::string_view i_key, float i_value);

    bool HasKey(std::string_view i_key) const;
    void DeleteKey(std::string_view i_key);
    void DeleteAll();

    // Writes the file atomically, creating its folder. False on failure
    // (logged); the previous file is then kept.
    bool Save();
    // True after a change that no successful Save has written yet.
    bool HasUnsavedChanges() const;

    const std::string& FilePath() const { return m_sFilePath; }

private:
    using Value = std::variant<std::string, int, float>;

    void Load();
    template <typename T>
    T GetAs(std::string_view i_key, T i_default) const;

    std::string m_sFilePath;
    mutable std::mutex m_mutex;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_bDirty = false;
};

// The engine's preferences: one PrefsStore at DataFolder/"prefs.json",
// opened on first use. Reload drops unsaved changes and reopens the file of
// the current data folder on next use (a restart, or a new data folder).
class Prefs
{
public:
    static constexpr const char* kFileName = "prefs.json";

    static std::string GetString(std::string_view i_key, std::string_view i_default = {});
    static int GetInt(std::string_view i_key, int i_default = 0);
    static float GetFloat(std::string_view i_key, float i_default = 0.0f);
    static void SetString(std::string_view i_key, std::string_view i_value);
    static void SetInt(std::string_view i_key, int i_value);
    static void SetFloat(std::string_view i_key, float i_value);
    static bool HasKey(std::string_view i_key);
    static void DeleteKey(std::string_view i_key);
    static void DeleteAll();
    static bool Save();
    // Saves when the store is open and holds unsaved changes; the engine calls it at quit,
    // as the platform writes its preferences when the application ends.
    static bool SaveIfChanged();
    static void Reload();
};
} // namespace engine
