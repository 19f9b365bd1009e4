/*
 * Joins the relative file names of the two records to the persistent data folder, asking for that
 * folder on each call instead of keeping a full path.
 */
#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Brisko::Services::Analytics::AnalyticsStorage
{
std::string DefaultAnalyticsManagerSaverAndLoader::MeasureSetStorePath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), kMeasureSetStorePath);
}

std::string DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), kAnalyticsDataPath);
}
} // namespace Brisko::Services::Analytics::AnalyticsStorage
