#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine
{
// A text asset from the resources folder: its name (the file name without
// folders or extension), its text and the same content as bytes.
struct TextAsset
{
    std::string m_sName;
    std::string m_sText;

    const std::string& Name() const { return m_sName; }
    const std::string& Text() const { return m_sText; }
    std::span<const std::uint8_t> Bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(m_sText.data()), m_sText.size()};
    }
};

// The read-only resources folder. Its location is a setting: SetFolder,
// else the environment variable SKILLET_RESOURCES_DIR, else the folder
// compiled in. Assets are named by their path below the folder without
// extension ("Config/adengagementstructure"); the extensions .xml, .json,
// .txt, .bytes and then none are tried in that order. Names that could
// leave the folder (rooted, with "..", or resolving outside it through a
// link) are refused with a warning. Thread-safe.
class Resources
{
public:
    static std::string Folder();
    // An empty folder restores the default.
    static void SetFolder(const std::string& i_sFolder);

    // nullptr when the asset is missing or the name is refused.
    static std::shared_ptr<const TextAsset> Load(std::string_view i_name);

    // The name with backslashes turned into "/", or nullopt when it is
    // empty or could leave the folder.
    static std::optional<std::string> NormaliseName(std::string_view i_name);

    // Releases the caller's reference.
    static void UnloadAsset(std::shared_ptr<const TextAsset>& io_asset);

    // Settings assets looked up by class name (a scene or test registers
    // the instance; the lookup answers null for another type or none).
    template <typename T>
    static void SetSettingsAsset(const std::string& i_sClassName, std::shared_ptr<T> i_asset)
    {
        std::lock_guard lock(SettingsMutex());
        SettingsAssets().insert_or_assign(i_sClassName, SettingsEntry{std::type_index(typeid(T)), std::move(i_asset)});
    }

    template <typename T>
    static std::shared_ptr<T> GetSettingsAsset(const std::string& i_sClassName)
    {
        std::lock_guard lock(SettingsMutex());
        const auto it = SettingsAssets().find(i_sClassName);
        if (it == SettingsAssets().end() || it->second.m_type != std::type_index(typeid(T)))
        {
            return nullptr;
        }
        return std::static_pointer_cast<T>(it->second.m_asset);
    }

    static void ClearSettingsAssets();

private:
    struct SettingsEntry
    {
        std::type_index m_type;
        std::shared_ptr<void> m_asset;
    };
    static std::mutex& SettingsMutex();
    static std::unordered_map<std::string, SettingsEntry>& SettingsAssets();
};
} // namespace engine
