/*
 * Saves and loads one object of a platform service, identified by the object id given at
 * construction. Both operations first compare the requested id with that one, then resolve the
 * file path from the save context, and only then pass the work to BinSerializationUtils. A
 * mismatch or an unresolved path ends the operation with false before any file is touched.
 */
#include "platform/services/PlatformDefaultSaverAndLoader.h"

#include "core/storage/BinSerializationUtils.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

#include <utility>

namespace Brisko::Services::Platform
{
using Toolbox::Serialization::BinSerializationUtils;

PlatformDefaultSaverAndLoader::PlatformDefaultSaverAndLoader(std::string i_objectID, std::string i_relativePath)
    : m_objectID(std::move(i_objectID)), m_relativePath(std::move(i_relativePath))
{
}

std::string PlatformDefaultSaverAndLoader::GetFilePath() const
{
    // Combined anew on every call, so the result follows the data folder's current path.
    return engine::Files::Combine(engine::DataFolder::Path(), m_relativePath);
}

bool PlatformDefaultSaverAndLoader::Serves(const std::string& i_objectId) const
{
    // An empty id is refused even if the configured id is empty too.
    return !i_objectId.empty() && i_objectId == m_objectID;
}

// BinSerializationUtils logs its own failures as errors and answers false.
bool PlatformDefaultSaverAndLoader::SaveStoredObject(const std::string&, const std::string& i_objectId,
                                                     const Toolbox::Serialization::StoredObject& i_object,
                                                     const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context)
{
    if (!Serves(i_objectId))
    {
        return false;
    }
    const std::optional<std::string> path = ResolveFilePath(i_context);
    return path && BinSerializationUtils::SaveToFile(i_object, *path, nullptr);
}

bool PlatformDefaultSaverAndLoader::LoadStoredObject(const std::string&, const std::string& i_objectId,
                                                     const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                                                     Toolbox::Serialization::StoredTarget& io_target)
{
    if (!Serves(i_objectId))
    {
        return false;
    }
    const std::optional<std::string> path = ResolveFilePath(i_context);
    // Without a path the && stops here, so io_target is not handed to the reader.
    return path && BinSerializationUtils::LoadFromFile(*path, io_target, nullptr);
}
} // namespace Brisko::Services::Platform
