/*
 * Builds the full path of the A/B data store file from the persistent data folder and a fixed
 * relative path.
 */
#include "ads/livetuning/DefaultABTestManagerSaverAndLoader.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Brisko::Services::ABTesting
{
std::string DefaultABTestManagerSaverAndLoader::GetFilePathForABTestManagerDataStore()
{
    return engine::Files::Combine(engine::DataFolder::Path(), kRelativePath);
}
} // namespace Brisko::Services::ABTesting
