#pragma once

#include "core/storage/ISaverAndLoader.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <string>

namespace Brisko::Services::AppAttribution
{
// Writes the attribution record, object id "AppAttributionManagerSaveData" only, as one binary
// object file "AppAttribution/appAttributionMang.dat" under the persistent data folder, with no
// byte transform. Other ids answer false (save) or failure (load). The owner id is not consulted.
class DefaultAppAttributionManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::AbstractSaverAndLoader,
                                                   public Toolbox::Logging::IBriskoLoggerUser
{
public:
    static constexpr const char* kObjectID = "AppAttributionManagerSaveData";

    static std::string GetFilePathForAppAttributionManagerSaveData();

    void SavePush() override {}
    bool IsValid() override { return true; }
    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::Serialization::StoredObject& i_object,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override;
    bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                          Toolbox::Serialization::StoredTarget& io_target) override;
};
} // namespace Brisko::Services::AppAttribution
