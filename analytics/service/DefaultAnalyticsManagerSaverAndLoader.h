#pragma once

#include "core/storage/ISaverAndLoader.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <string>

namespace Brisko::Services::Analytics::AnalyticsStorage
{
// Writes the analytics manager's two records as binary object files under the persistent data folder,
// unscrambled: "MeasureSetStore" -> MeasureSetStorage/MeasureSetStore/MeasureSetStore.ser and
// "AnalyticsData" -> Analytics/analyticsData.dat. Other ids answer false (save) or failure (load). Does not
// consult the storage gate.
class DefaultAnalyticsManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::AbstractSaverAndLoader,
                                              public Toolbox::Logging::IBriskoLoggerUser
{
public:
    static constexpr const char* kMeasureSetStoreID = "MeasureSetStore";
    static constexpr const char* kAnalyticsDataID = "AnalyticsData";

    // Full paths of the two files in the current data folder.
    static std::string MeasureSetStorePath();
    static std::string AnalyticsDataPath();

    void SavePush() override {}
    bool IsValid() override { return true; }
    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::Serialization::StoredObject& i_object,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override;
    bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                          Toolbox::Serialization::StoredTarget& io_target) override;

private:
    // The file of an id, or "" for an id not served here.
    static std::string PathFor(const std::string& i_objectId);
};
} // namespace Brisko::Services::Analytics::AnalyticsStorage
