#pragma once

#include "core/storage/ObjectFileSaverAndLoader.h"

#include <string>

namespace Brisko::Services::AppAttribution
{
// Writes the attribution record, object id "AppAttributionManagerSaveData" only, as one binary
// object file "AppAttribution/appAttributionMang.dat" under the persistent data folder, with no
// byte transform. Other ids answer false (save) or failure (load). The owner id is not consulted.
class DefaultAppAttributionManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::ObjectFileSaverAndLoader
{
public:
    static constexpr const char* kObjectID = "AppAttributionManagerSaveData";

    DefaultAppAttributionManagerSaverAndLoader() : ObjectFileSaverAndLoader({ObjectFile{kObjectID, kRelativePath}}) {}

    static std::string GetFilePathForAppAttributionManagerSaveData();

private:
    static constexpr const char* kRelativePath = "AppAttribution/appAttributionMang.dat";
};
} // namespace Brisko::Services::AppAttribution
