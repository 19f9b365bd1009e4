/*
 * Binds the generic object-file saver to one object id, one file and one scrambling key, and adds
 * an error line when writing that object fails. The reading and writing themselves stay in the
 * base class.
 */
#include "ads/service/DefaultAdManagerSaverAndLoader.h"

#include "core/storage/ScramblingKeys.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Brisko::Services::Ads
{
using Toolbox::Logging::BriskoLogger;
using Toolbox::Serialization::ScramblingKeys;

DefaultAdManagerSaverAndLoader::DefaultAdManagerSaverAndLoader()
    : ObjectFileSaverAndLoader({ObjectFile{kObjectID, engine::Files::Combine(kFolderName, kFileName)}},
                               ScramblingKeys::AdvertSaveKey())
{
}

std::string DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData()
{
    // The constructor gives the base class only the folder and file name; here the data folder is
    // put in front for callers that need the whole path.
    return engine::Files::Combine(engine::DataFolder::Path(), kFolderName, kFileName);
}

bool DefaultAdManagerSaverAndLoader::SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                                                      const Toolbox::Serialization::StoredObject& i_object,
                                                      const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context)
{
    if (ObjectFileSaverAndLoader::SaveStoredObject(i_ownerId, i_objectId, i_object, i_context))
    {
        return true;
    }
    // A failure for another id is still returned as false, but without this log line.
    if (i_objectId == kObjectID)
    {
        BriskoLogger::LogError(this, "Failed to save the advert save data.");
    }
    return false;
}
} // namespace Brisko::Services::Ads
