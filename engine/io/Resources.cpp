/*
 * Finds text assets by name in one folder and keeps a registry of settings objects by class name.
 * Load checks the name as text, tries the extensions in order, and checks where the found file
 * really lies before reading it. Assets are not cached: each successful Load reads the file and
 * hands out a new object. The folder override and the registry have a lock each.
 */
#include "engine/io/Resources.h"

#include "engine/io/Files.h"
#include "engine/log/Console.h"

#include <cstdlib>
#include <filesystem>

#ifndef SKILLET_DEFAULT_RESOURCES_DIR
#define SKILLET_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace engine
{
namespace
{
std::mutex s_folderMutex;
// Empty means no override, so Folder goes on to the environment variable.
std::string s_sFolderOverride;

// The order decides which file wins when several share a name. The empty entry lets a caller give
// the extension itself.
constexpr std::string_view kExtensions[] = {".xml", ".json", ".txt", ".bytes", ""};

// Whether the real location of i_path lies inside i_folder.
bool IsInside(const std::filesystem::path& i_folder, const std::filesystem::path& i_path)
{
    std::error_code ec;
    // Links are resolved on both sides, so a link in the folder that points elsewhere shows its
    // real place. A path that cannot be resolved counts as outside.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(i_folder, ec);
    if (ec)
    {
        return false;
    }
    const std::filesystem::path real = std::filesystem::weakly_canonical(i_path, ec);
    if (ec)
    {
        return false;
    }
    // Compared part by part, not as text: "/srv/res2/a.txt" begins with the text "/srv/res", but
    // the part "res2" differs from "res".
    auto folderIt = folder.begin();
    auto realIt = real.begin();
    for (; folderIt != folder.end(); ++folderIt, ++realIt)
    {
        if (folderIt->empty())
        {
            continue;
        }
        if (realIt == real.end() || *folderIt != *realIt)
        {
            return false;
        }
    }
    return realIt != real.end();
}
} // namespace

std::string Resources::Folder()
{
    {
        std::lock_guard lock(s_folderMutex);
        if (!s_sFolderOverride.empty())
        {
            return s_sFolderOverride;
        }
    }
    // Read anew on each call that finds no override; an empty variable counts as unset.
    const char* env = std::getenv("SKILLET_RESOURCES_DIR");
    if (env != nullptr && *env != '\0')
    {
        return env;
    }
    return SKILLET_DEFAULT_RESOURCES_DIR;
}

void Resources::SetFolder(const std::string& i_sFolder)
{
    std::lock_guard lock(s_folderMutex);
    s_sFolderOverride = i_sFolder;
}

std::optional<std::string> Resources::NormaliseName(std::string_view i_name)
{
    std::string name(i_name);
    for (char& c : name)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    // A zero character would end the path early in system calls, so the file opened would not be
    // the one named.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
    {
        return std::nullopt;
    }
    std::size_t start = 0;
    // With a name ending in "/", start reaches the size; substr accepts that and gives one last,
    // empty part.
    while (start <= name.size())
    {
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            std::string_view(name).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Only a whole part is refused: "a/../b" fails, "a..b" passes.
        if (part == "..")
        {
            return std::nullopt;
        }
        if (slash == std::string::npos)
        {
            break;
        }
        start = slash + 1;
    }
    return name;
}

std::shared_ptr<const TextAsset> Resources::Load(std::string_view i_name)
{
    const std::optional<std::string> name = NormaliseName(i_name);
    if (!name)
    {
        Console::Warning("Resources: refused asset name '" + std::string(i_name) + "'");
        return nullptr;
    }
    const std::string folder = Folder();
    // The first existing file settles the result: if it is refused or unreadable, later extensions
    // are not tried.
    for (std::string_view extension : kExtensions)
    {
        const std::string path = Files::Combine(folder, *name + std::string(extension));
        if (!Files::Exists(path))
        {
            continue;
        }
        if (!IsInside(folder, path))
        {
            Console::Warning("Resources: refused asset outside the resources folder '" + *name + "'");
            return nullptr;
        }
        std::optional<std::string> text = Files::ReadAllText(path);
        if (!text)
        {
            Console::Warning("Resources: cannot read '" + path + "': " + Files::LastError());
            return nullptr;
        }
        auto asset = std::make_shared<TextAsset>();
        // The asset's name is its file name without the extension, also
        // when the caller named the file with its extension.
        const std::filesystem::path file(*name);
        // "level.1" found as "level.1.xml" keeps its full name, while "level.xml" found as itself
        // becomes "level".
        asset->m_sName = extension.empty() ? file.stem().string() : file.filename().string();
        asset->m_sText = std::move(*text);
        return asset;
    }
    return nullptr;
}

void Resources::UnloadAsset(std::shared_ptr<const TextAsset>& io_asset)
{
    io_asset.reset();
}

std::mutex& Resources::SettingsMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

// Callers must hold SettingsMutex() for as long as they use the returned map.
std::unordered_map<std::string, Resources::SettingsEntry>& Resources::SettingsAssets()
{
    static std::unordered_map<std::string, SettingsEntry> s_assets;
    return s_assets;
}

void Resources::ClearSettingsAssets()
{
    std::lock_guard lock(SettingsMutex());
    SettingsAssets().clear();
}
} // namespace engine
