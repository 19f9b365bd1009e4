#pragma once

#include "core/storage/ObjectFileSaverAndLoader.h"

#include <string>

namespace Brisko::Services::Analytics::AnalyticsStorage
{
// Writes the analytics manager's two records as binary object files under the persistent data folder,
// unscrambled: "MeasureSetStore" -> MeasureSetStorage/MeasureSetStore/MeasureSetStore.ser and
// "AnalyticsData" -> Analytics/analyticsData.dat. Other ids answer false (save) or failure (load). Does not
// consult the storage gate.
class DefaultAnalyticsManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::ObjectFileSaverAndLoader
{
public:
    static constexpr const char* kMeasureSetStoreID = "MeasureSetStore";
    static constexpr const char* kAnalyticsDataID = "AnalyticsData";

    DefaultAnalyticsManagerSaverAndLoader()
        : ObjectFileSaverAndLoader(
              {ObjectFile{kMeasureSetStoreID, kMeasureSetStorePath}, ObjectFile{kAnalyticsDataID, kAnalyticsDataPath}})
    {
    }

    // Full paths of the two files in the current data folder.
    static std::string MeasureSetStorePath();
    static std::string AnalyticsDataPath();

private:
    static constexpr const char* kMeasureSetStorePath = "MeasureSetStorage/MeasureSetStore/MeasureSetStore.ser";
    static constexpr const char* kAnalyticsDataPath = "Analytics/analyticsData.dat";
};
} // namespace Brisko::Services::Analytics::AnalyticsStorage
