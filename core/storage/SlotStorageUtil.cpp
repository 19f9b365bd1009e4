/*
 * Picks which of two slot files to read or write from one index held in memory, and keeps that
 * index in step with its own file. The path for a save must be asked for before OnSaveOccurred,
 * which flips the index and so changes the answer.
 */
#include "core/storage/SlotStorageUtil.h"

#include "core/storage/BinSerializationUtils.h"
#include "engine/io/Files.h"

namespace Brisko::Toolbox::SlotStorage
{

SlotStorageUtil::SlotStorageUtil(std::string i_slot0FileFullPath, std::string i_slot1FileFullPath,
                                 std::string i_indexFileFullPath)
    : m_slot0FileFullPath(std::move(i_slot0FileFullPath)), m_slot1FileFullPath(std::move(i_slot1FileFullPath)),
      m_indexFileFullPath(std::move(i_indexFileFullPath))
{
}

const SlotStorageIndex& SlotStorageUtil::TryToLoadIndexFile()
{
    bool success = false;
    SlotStorageIndex loaded =
        Serialization::BinSerializationUtils::LoadObjectFromFile<SlotStorageIndex>(m_indexFileFullPath, success);
    if (success)
    {
        DebugLogFormat("Loading - Slot index value = '{0}'", loaded.Index());
        m_saveIndex = loaded;
    }
    else
    {
        // An unreadable index counts as 0 and replaces whatever was in memory.
        m_saveIndex = SlotStorageIndex();
    }
    return *m_saveIndex;
}

std::string SlotStorageUtil::DetermineFileToLoadFrom(std::string& o_fallbackFileFullPath) const
{
    const bool slot0 = engine::Files::Exists(m_slot0FileFullPath);
    const bool slot1 = engine::Files::Exists(m_slot1FileFullPath);
    // Index 0 picks slot 1 only when slot 0 is missing and slot 1 exists; index 1 picks slot 1
    // whenever it exists. With neither file present the answer is slot 0, so the caller must still
    // expect a missing file.
    const bool firstIsSlot1 = CurrentIndex() == 0 ? (!slot0 && slot1) : slot1;
    o_fallbackFileFullPath = firstIsSlot1 ? m_slot0FileFullPath : m_slot1FileFullPath;
    return firstIsSlot1 ? m_slot1FileFullPath : m_slot0FileFullPath;
}

std::string SlotStorageUtil::DetermineFileToSaveTo() const
{
    // The slot not named by the index is overwritten, which leaves the newest good save intact if
    // the write fails. With no index loaded the first save goes to slot 1.
    return CurrentIndex() == 0 ? m_slot1FileFullPath : m_slot0FileFullPath;
}

void SlotStorageUtil::OnSaveOccurred(bool i_bSlotWriteSucceeded)
{
    if (!i_bSlotWriteSucceeded)
    {
        return;
    }
    // An owner may save without having loaded; starting from 0 matches what CurrentIndex assumed
    // when the path was chosen.
    if (!m_saveIndex)
    {
        m_saveIndex = SlotStorageIndex();
    }
    m_saveIndex->SetIndex(m_saveIndex->Index() == 0 ? 1 : 0);
    // Written atomically; a failed index write is not reported further.
    Serialization::BinSerializationUtils::SaveObjectToFile(*m_saveIndex, m_indexFileFullPath);
    DebugLogFormat("Saving - Slot index value = '{0}'", m_saveIndex->Index());
}

void SlotStorageUtil::DebugLog(std::string_view i_message) const
{
    Logging::BriskoLogger::Log(kLogTag, i_message);
}

} // namespace Brisko::Toolbox::SlotStorage
