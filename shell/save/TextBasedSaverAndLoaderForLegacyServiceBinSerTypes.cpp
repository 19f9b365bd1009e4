/*
 * Keeps service objects inside the app save record instead of in files of their own. Both
 * directions first ask LoadedRecord for the record and give up without one. Saving turns the
 * object into scrambled bytes, then into Base64 text; loading undoes these steps in reverse order
 * with the same key.
 */
#include "shell/save/TextBasedSaverAndLoaderForLegacyServiceBinSerTypes.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/crypto/Base64.h"
#include "shell/save/SaveGameSystem.h"

namespace Quellmoor::Features::SaveSystem
{

using Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext;
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using Brisko::Toolbox::Serialization::StoredObject;
using Brisko::Toolbox::Serialization::StoredTarget;

// Takes a callable rather than a pointer, so the save system is looked up at each use and need not
// exist yet here.
TextBasedSaverAndLoaderForLegacyServiceBinSerTypes::TextBasedSaverAndLoaderForLegacyServiceBinSerTypes(
    SaveSystemSource i_saveSystem)
    : m_saveSystem(std::move(i_saveSystem)), m_encDec(ScramblingKeys::TextSaverKey())
{
}

// Null when the source is empty, when it answers null or when the system has not loaded yet. The
// pointer leads into the save system's own storage, so callers fetch it anew for each operation.
SaveGameData* TextBasedSaverAndLoaderForLegacyServiceBinSerTypes::LoadedRecord() const
{
    SaveGameSystem* system = m_saveSystem ? m_saveSystem() : nullptr;
    return system != nullptr && system->IsInitialised() ? system->GetSaveData() : nullptr;
}

bool TextBasedSaverAndLoaderForLegacyServiceBinSerTypes::IsValid()
{
    return LoadedRecord() != nullptr;
}

bool TextBasedSaverAndLoaderForLegacyServiceBinSerTypes::SaveStoredObject(const std::string& /*i_ownerId*/,
                                                                          const std::string& i_objectId,
                                                                          const StoredObject& i_object,
                                                                          const SaveContext* /*i_context*/)
{
    SaveGameData* record = LoadedRecord();
    if (record == nullptr)
    {
        return false;
    }
    // Serialised before the record is touched, so a failure leaves an earlier element under this
    // id as it was.
    const auto bytes = BinSerializationUtils::ToBytes(i_object, &m_encDec);
    if (!bytes)
    {
        return false;
    }
    // Elements hold strings, hence Base64, which turns each 3 bytes into 4 characters. The object
    // id alone is the key, so ids must be unique across owners.
    record->SetOrAddSaveElement<std::string>(i_objectId, engine::crypto::Base64Encode(*bytes));
    return true;
}

bool TextBasedSaverAndLoaderForLegacyServiceBinSerTypes::LoadStoredObject(const std::string& /*i_ownerId*/,
                                                                          const std::string& i_objectId,
                                                                          const SaveContext* /*i_context*/,
                                                                          StoredTarget& io_target)
{
    const SaveGameData* record = LoadedRecord();
    if (record == nullptr || !record->SaveElementExists(i_objectId))
    {
        return false;
    }
    auto bytes = engine::crypto::Base64Decode(record->GetSaveElement<std::string>(i_objectId));
    // Text that did not decode stops at the first operand, before the empty result could be
    // dereferenced.
    return bytes && BinSerializationUtils::FromBytes(std::move(*bytes), io_target, &m_encDec);
}

} // namespace Quellmoor::Features::SaveSystem
