#pragma once

#include "core/storage/ObjectFileSaverAndLoader.h"

#include <string>

namespace Brisko::Services::Ads
{
// Stores the advert manager's save data as <persistent>/Ads/admanagersavedata.dat: the binary
// object graph, scrambled with EzEncDec under the advert save key. Only the object id
// "AdManagerSaveData" (exact letter case) is served.
class DefaultAdManagerSaverAndLoader : public Toolbox::SaverAndLoaderWrapper::ObjectFileSaverAndLoader
{
public:
    static constexpr const char* kObjectID = "AdManagerSaveData";
    static constexpr const char* kFolderName = "Ads";
    static constexpr const char* kFileName = "admanagersavedata.dat";

    DefaultAdManagerSaverAndLoader();

    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Toolbox::Serialization::StoredObject& i_object,
                          const Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override;

    static std::string GetFilePathForAdManagerSaveData();
};
} // namespace Brisko::Services::Ads
