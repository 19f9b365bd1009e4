#pragma once

#include "core/storage/ISaverAndLoader.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <cstdint>
#include <string>

namespace Brisko::Services::Ads
{
// Stores the advert manager's save data as <persistent>/Ads/admanagersavedata.dat: the binary
// object graph, scrambled with EzEncDec under the advert save key. Only the object id
// "AdManagerSaveData" (exact letter case) is served.
class DefaultAdManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::AbstractSaverAndLoader,
                                       public Toolbox::Logging::IBriskoLoggerUser
{
public:
    static constexpr const char* kObjectID = "AdManagerSaveData";
    static constexpr const char* kFolderName = "Ads";
    static constexpr const char* kFileName = "admanagersavedata.dat";

    DefaultAdManagerSaverAndLoader();

    void SavePush() override {}
    bool IsValid() override { return true; }
    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::Serialization::StoredObject& i_object,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override;
    bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                          Toolbox::Serialization::StoredTarget& io_target) override;

    static std::string GetFilePathForAdManagerSaveData();

private:
    const std::int64_t EZENCDEC_KEY;
};
} // namespace Brisko::Services::Ads
