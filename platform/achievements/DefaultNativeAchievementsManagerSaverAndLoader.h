#pragma once

#include "platform/services/PlatformDefaultSaverAndLoader.h"

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Services::Platform::NativeAchievements
{
// Keeps the online collection of each player in
// "<persistent>/Achievements/<player folder>/AchievementsCol.ser"; every save and load needs the
// player's name under "OnlineUserName" in its context.
class DefaultNativeAchievementsManagerSaverAndLoader : public PlatformDefaultSaverAndLoader
{
public:
    static constexpr const char* kObjectID = "AchievementCollection";
    static constexpr const char* kOnlineUserNameKey = "OnlineUserName";
    static constexpr const char* kFolderName = "Achievements";
    static constexpr const char* kFileName = "AchievementsCol.ser";
    static constexpr const char* kUnknownUserFolder = "UnknownUser";
    static constexpr std::size_t kMaxFolderNameLength = 64;

    DefaultNativeAchievementsManagerSaverAndLoader();

    // The player's folder name: ASCII letters, digits, "-" and "_" kept, every other character
    // "_", at most 64 characters; "UnknownUser" for a blank name.
    [[nodiscard]] static std::string PlayerFolderName(std::string_view i_playerName);
    // The file of that player; nothing when it would fall outside the "Achievements" folder.
    [[nodiscard]] static std::optional<std::string> FilePathForPlayer(std::string_view i_playerName);

protected:
    [[nodiscard]] std::optional<std::string>
    ResolveFilePath(const std::string& i_objectId,
                    const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) const override;
};
} // namespace Brisko::Services::Platform::NativeAchievements
