#pragma once

#include "core/storage/EzEncDec.h"
#include "core/storage/ISaverAndLoader.h"

#include <functional>
#include <string>

namespace Quellmoor::Features::SaveSystem
{

class SaveGameData;
class SaveGameSystem;

// A saver that keeps each service object as an element of the app save record: the object's
// stream, scrambled with the text saver key and Base64-encoded, under the object's id. The owner
// id and the context are not used. Usable while the app save system it is given has loaded; the
// record reaches the disk with the app save file's own saves.
class TextBasedSaverAndLoaderForLegacyServiceBinSerTypes
    : public Brisko::Toolbox::SaverAndLoaderWrapper::AbstractSaverAndLoader
{
public:
    // Answers the app's save system (the root object's), or null.
    using SaveSystemSource = std::function<SaveGameSystem*()>;

    explicit TextBasedSaverAndLoaderForLegacyServiceBinSerTypes(SaveSystemSource i_saveSystem);

    bool IsValid() override;
    void SavePush() override {}

    // False when the object cannot be written or no record is loaded.
    bool SaveStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Brisko::Toolbox::Serialization::StoredObject& i_object,
                          const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override;
    // False when the element is missing, is not text or does not read as the object.
    bool LoadStoredObject(const std::string& i_ownerId, const std::string& i_objectId,
                          const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                          Brisko::Toolbox::Serialization::StoredTarget& io_target) override;

private:
    SaveGameData* LoadedRecord() const;

    SaveSystemSource m_saveSystem;
    Brisko::Toolbox::Serialization::EzEncDec m_encDec;
};

} // namespace Quellmoor::Features::SaveSystem
