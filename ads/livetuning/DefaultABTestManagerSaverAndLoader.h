#pragma once

#include "core/storage/ISaverAndLoader.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <string>

namespace Brisko::Services::ABTesting
{
// Writes the A/B data store, object id "ABTestManagerDataStore" only, as one unscrambled binary
// object file "ABTesting/ABTestManagerDataStore.ser" under the persistent data folder. Other ids
// answer false (save) or failure (load); a failure is logged as an error.
class DefaultABTestManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::AbstractSaverAndLoader,
                                           public Toolbox::Logging::IBriskoLoggerUser
{
public:
    static constexpr const char* kObjectID = "ABTestManagerDataStore";

    static std::string GetFilePathForABTestManagerDataStore();

    void SavePush() override {}
    bool IsValid() override { return true; }
    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::Serialization::StoredObject& i_object,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override;
    bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                          Toolbox::Serialization::StoredTarget& io_target) override;
};
} // namespace Brisko::Services::ABTesting
