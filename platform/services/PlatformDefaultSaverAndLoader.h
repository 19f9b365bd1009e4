#pragma once

#include "core/storage/ObjectFileSaverAndLoader.h"

#include <string>

namespace Brisko::Services::Platform
{
// The default saver and loader of a platform service: its one object in its own MS-NRBF file
// under the persistent data folder, written as it stands (no byte transform). A service's
// default saver derives from it and names its object id and file.
class PlatformDefaultSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::ObjectFileSaverAndLoader
{
public:
    // i_relativePath: below the persistent data folder, e.g. "PushNotifications/PermissionRequestData.ser".
    PlatformDefaultSaverAndLoader(std::string i_objectID, std::string i_relativePath)
        : ObjectFileSaverAndLoader({ObjectFile{i_objectID, std::move(i_relativePath)}}),
          m_objectID(std::move(i_objectID))
    {
    }

    [[nodiscard]] const std::string& GetObjectID() const { return m_objectID; }
    // The object's file, under the current persistent data folder.
    using ObjectFileSaverAndLoader::GetFilePath;
    [[nodiscard]] std::string GetFilePath() const { return GetFilePath(m_objectID); }

private:
    std::string m_objectID;
};
} // namespace Brisko::Services::Platform
