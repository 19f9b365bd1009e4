#pragma once

#include "core/storage/ISaverAndLoader.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <optional>
#include <string>

namespace Brisko::Services::Platform
{
// The default saver and loader of a platform service: each object it knows lives in its own
// MS-NRBF file under the persistent data folder, written as it stands (no byte transform); the
// folder is made on the first save. Only its own object id is served; the owner id is ignored.
// A service's default saver derives from it and names its object id and file.
class PlatformDefaultSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::AbstractSaverAndLoader,
                                      public Toolbox::Logging::IBriskoLoggerUser
{
public:
    // i_relativePath: below the persistent data folder, e.g. "PushNotifications/PermissionRequestData.ser".
    PlatformDefaultSaverAndLoader(std::string i_objectID, std::string i_relativePath);

    void SavePush() override {}
    bool IsValid() override { return true; }
    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::Serialization::StoredObject& i_object,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override;
    bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                          Toolbox::Serialization::StoredTarget& io_target) override;

    [[nodiscard]] const std::string& GetObjectID() const { return m_objectID; }
    // The object's file, under the current persistent data folder.
    [[nodiscard]] std::string GetFilePath() const;

protected:
    // The file of one save or load; nothing refuses it. The fixed file unless a service's
    // saver places its file by the context.
    [[nodiscard]] virtual std::optional<std::string>
    ResolveFilePath(const Toolbox::SaverAndLoaderWrapper::SaveContext* /*i_context*/) const
    {
        return GetFilePath();
    }

private:
    [[nodiscard]] bool Serves(const std::string& i_objectId) const;

    std::string m_objectID;
    std::string m_relativePath;
};
} // namespace Brisko::Services::Platform
