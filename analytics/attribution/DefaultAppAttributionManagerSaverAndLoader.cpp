#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"

#include "core/storage/BinSerializationUtils.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Brisko::Services::AppAttribution
{
using Toolbox::Serialization::BinSerializationUtils;

std::string DefaultAppAttributionManagerSaverAndLoader::GetFilePathForAppAttributionManagerSaveData()
{
    return engine::Files::Combine(engine::DataFolder::Path(), "AppAttribution", "appAttributionMang.dat");
}

bool DefaultAppAttributionManagerSaverAndLoader::SaveStoredObject(const std::string&, const std::string& i_objectId,
                                                                  const Toolbox::Serialization::StoredObject& i_object,
                                                                  const Toolbox::SaverAndLoaderWrapper::SaveContext*)
{
    return i_objectId == kObjectID &&
           BinSerializationUtils::SaveToFile(i_object, GetFilePathForAppAttributionManagerSaveData(), nullptr);
}

bool DefaultAppAttributionManagerSaverAndLoader::LoadStoredObject(const std::string&, const std::string& i_objectId,
                                                                  const Toolbox::SaverAndLoaderWrapper::SaveContext*,
                                                                  Toolbox::Serialization::StoredTarget& io_target)
{
    return i_objectId == kObjectID &&
           BinSerializationUtils::LoadFromFile(GetFilePathForAppAttributionManagerSaveData(), io_target, nullptr);
}
} // namespace Brisko::Services::AppAttribution
