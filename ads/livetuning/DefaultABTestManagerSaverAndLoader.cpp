#include "ads/livetuning/DefaultABTestManagerSaverAndLoader.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

#include <exception>

namespace Brisko::Services::ABTesting
{
using Toolbox::Logging::BriskoLogger;
using Toolbox::Serialization::BinSerializationUtils;

std::string DefaultABTestManagerSaverAndLoader::GetFilePathForABTestManagerDataStore()
{
    return engine::Files::Combine(engine::DataFolder::Path(), "ABTesting", "ABTestManagerDataStore.ser");
}

bool DefaultABTestManagerSaverAndLoader::SaveStoredObject(const std::string&, const std::string& i_objectId,
                                                          const Toolbox::Serialization::StoredObject& i_object,
                                                          const Toolbox::SaverAndLoaderWrapper::SaveContext*)
{
    try
    {
        return i_objectId == kObjectID &&
               BinSerializationUtils::SaveToFile(i_object, GetFilePathForABTestManagerDataStore(), nullptr);
    }
    catch (const std::exception& e)
    {
        BriskoLogger::LogError(this, e.what());
        return false;
    }
}

bool DefaultABTestManagerSaverAndLoader::LoadStoredObject(const std::string&, const std::string& i_objectId,
                                                          const Toolbox::SaverAndLoaderWrapper::SaveContext*,
                                                          Toolbox::Serialization::StoredTarget& io_target)
{
    try
    {
        return i_objectId == kObjectID &&
               BinSerializationUtils::LoadFromFile(GetFilePathForABTestManagerDataStore(), io_target, nullptr);
    }
    catch (const std::exception& e)
    {
        BriskoLogger::LogError(this, e.what());
        return false;
    }
}
} // namespace Brisko::Services::ABTesting
