#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"

#include "core/storage/BinSerializationUtils.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Brisko::Services::Analytics::AnalyticsStorage
{
using Toolbox::Serialization::BinSerializationUtils;

std::string DefaultAnalyticsManagerSaverAndLoader::MeasureSetStorePath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), "MeasureSetStorage", "MeasureSetStore",
                                  "MeasureSetStore.ser");
}

std::string DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), "Analytics", "analyticsData.dat");
}

std::string DefaultAnalyticsManagerSaverAndLoader::PathFor(const std::string& i_objectId)
{
    if (i_objectId == kMeasureSetStoreID)
    {
        return MeasureSetStorePath();
    }
    if (i_objectId == kAnalyticsDataID)
    {
        return AnalyticsDataPath();
    }
    return {};
}

bool DefaultAnalyticsManagerSaverAndLoader::SaveStoredObject(const std::string&, const std::string& i_objectId,
                                                             const Toolbox::Serialization::StoredObject& i_object,
                                                             const Toolbox::SaverAndLoaderWrapper::SaveContext*)
{
    const std::string path = PathFor(i_objectId);
    return !path.empty() && BinSerializationUtils::SaveToFile(i_object, path, nullptr);
}

bool DefaultAnalyticsManagerSaverAndLoader::LoadStoredObject(const std::string&, const std::string& i_objectId,
                                                             const Toolbox::SaverAndLoaderWrapper::SaveContext*,
                                                             Toolbox::Serialization::StoredTarget& io_target)
{
    const std::string path = PathFor(i_objectId);
    return !path.empty() && BinSerializationUtils::LoadFromFile(path, io_target, nullptr);
}
} // namespace Brisko::Services::Analytics::AnalyticsStorage
