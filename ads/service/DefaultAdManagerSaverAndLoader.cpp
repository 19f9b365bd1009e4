#include "ads/service/DefaultAdManagerSaverAndLoader.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Brisko::Services::Ads
{
using Toolbox::Logging::BriskoLogger;
using Toolbox::Serialization::BinSerializationUtils;
using Toolbox::Serialization::EzEncDec;
using Toolbox::Serialization::ScramblingKeys;

DefaultAdManagerSaverAndLoader::DefaultAdManagerSaverAndLoader() : EZENCDEC_KEY(ScramblingKeys::AdvertSaveKey()) {}

std::string DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData()
{
    return engine::Files::Combine(engine::DataFolder::Path(), kFolderName, kFileName);
}

bool DefaultAdManagerSaverAndLoader::SaveStoredObject(const std::string&, const std::string& i_objectId,
                                                      const Toolbox::Serialization::StoredObject& i_object,
                                                      const Toolbox::SaverAndLoaderWrapper::SaveContext*)
{
    if (i_objectId != kObjectID)
    {
        return false;
    }
    EzEncDec scrambler(EZENCDEC_KEY);
    if (!BinSerializationUtils::SaveToFile(i_object, GetFilePathForAdManagerSaveData(), &scrambler))
    {
        BriskoLogger::LogError(this, "Failed to save the advert save data.");
        return false;
    }
    return true;
}

bool DefaultAdManagerSaverAndLoader::LoadStoredObject(const std::string&, const std::string& i_objectId,
                                                      const Toolbox::SaverAndLoaderWrapper::SaveContext*,
                                                      Toolbox::Serialization::StoredTarget& io_target)
{
    if (i_objectId != kObjectID)
    {
        return false;
    }
    EzEncDec scrambler(EZENCDEC_KEY);
    return BinSerializationUtils::LoadFromFile(GetFilePathForAdManagerSaveData(), io_target, &scrambler);
}
} // namespace Brisko::Services::Ads
