/*
 * Builds the full path of the attribution record's file by joining the engine's data folder with
 * the class's fixed relative path.
 */
#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Brisko::Services::AppAttribution
{
std::string DefaultAppAttributionManagerSaverAndLoader::GetFilePathForAppAttributionManagerSaveData()
{
    return engine::Files::Combine(engine::DataFolder::Path(), kRelativePath);
}
} // namespace Brisko::Services::AppAttribution
