/*
 * Works out which file holds one player's online achievements. ResolveFilePath takes the player's
 * name from the context of the save or load, and FilePathForPlayer turns it into a path by way of
 * PlayerFolderName and checks the result. A missing context, a missing name or a name of the wrong
 * type gives no path rather than a shared fallback file.
 */
#include "platform/achievements/DefaultNativeAchievementsManagerSaverAndLoader.h"

#include "engine/io/DataFolder.h"
#include "engine/text/Utf8.h"

#include <any>
#include <filesystem>

namespace Brisko::Services::Platform::NativeAchievements
{
namespace
{
bool IsKept(char32_t i_c)
{
    return (i_c >= U'a' && i_c <= U'z') || (i_c >= U'A' && i_c <= U'Z') || (i_c >= U'0' && i_c <= U'9') ||
           i_c == U'-' || i_c == U'_';
}

bool IsBlank(std::string_view i_text)
{
    return i_text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}
} // namespace

DefaultNativeAchievementsManagerSaverAndLoader::DefaultNativeAchievementsManagerSaverAndLoader()
    : PlatformDefaultSaverAndLoader(kObjectID, std::string(kFolderName) + "/" + kUnknownUserFolder + "/" + kFileName)
{
}

std::string DefaultNativeAchievementsManagerSaverAndLoader::PlayerFolderName(std::string_view i_playerName)
{
    if (IsBlank(i_playerName))
    {
        return kUnknownUserFolder;
    }
    std::string folder;
    std::size_t pos = 0;
    while (pos < i_playerName.size() && folder.size() < kMaxFolderNameLength)
    {
        // A byte that starts no valid character counts as one character.
        const std::optional<char32_t> c = engine::text::DecodeUtf8(i_playerName, pos);
        // A failed decode leaves the position to be moved here; without this step the same byte
        // would be tried again.
        if (!c)
        {
            ++pos;
        }
        // "Jö 7" becomes "J__7": the two bytes of "ö" decode to one character and so leave one
        // "_", and the space leaves the other.
        folder.push_back(c && IsKept(*c) ? static_cast<char>(*c) : '_');
    }
    return folder;
}

std::optional<std::string>
DefaultNativeAchievementsManagerSaverAndLoader::FilePathForPlayer(std::string_view i_playerName)
{
    const std::filesystem::path root =
        (std::filesystem::path(engine::DataFolder::Path()) / kFolderName).lexically_normal();
    const std::filesystem::path file = (root / PlayerFolderName(i_playerName) / kFileName).lexically_normal();
    const std::filesystem::path relative = file.lexically_relative(root);
    // "Ann" gives the relative path "Ann/AchievementsCol.ser", exactly two parts. Any other count,
    // or a leading "..", means the file does not sit directly in a player folder below the root.
    if (relative.empty() || *relative.begin() == ".." || relative.is_absolute() ||
        std::distance(relative.begin(), relative.end()) != 2)
    {
        return std::nullopt;
    }
    return file.string();
}

std::optional<std::string> DefaultNativeAchievementsManagerSaverAndLoader::ResolveFilePath(
    const std::string&, const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) const
{
    if (i_context == nullptr)
    {
        return std::nullopt;
    }
    const auto found = i_context->find(kOnlineUserNameKey);
    if (found == i_context->end())
    {
        return std::nullopt;
    }
    // The pointer form of any_cast gives null for a value of another type, a const char* included,
    // where the reference form would throw.
    const auto* name = std::any_cast<std::string>(&found->second);
    return name != nullptr ? FilePathForPlayer(*name) : std::nullopt;
}
} // namespace Brisko::Services::Platform::NativeAchievements
