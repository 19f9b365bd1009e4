#pragma once

#include "core/storage/SlotStorageIndex.h"

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Toolbox::SlotStorage
{

// Keeps a record in two slot files written alternately, with an index file naming the slot of
// the newest complete write. Owners load with TryToLoadIndexFile, DetermineFileToLoadFrom (and
// its fallback); they save to DetermineFileToSaveTo and then call OnSaveOccurred with the
// outcome: the index moves to the new slot only after a successful write.
class SlotStorageUtil
{
public:
    SlotStorageUtil(std::string i_slot0FileFullPath, std::string i_slot1FileFullPath, std::string i_indexFileFullPath);

    const SlotStorageIndex& TryToLoadIndexFile();
    std::string DetermineFileToLoadFrom(std::string& o_fallbackFileFullPath) const;
    std::string DetermineFileToSaveTo() const;
    // Flips the index and writes it, when the slot write succeeded; after a failed write the
    // index keeps naming the last good slot.
    void OnSaveOccurred(bool i_bSlotWriteSucceeded = true);

    void DebugLog(std::string_view i_message) const;
    template <class... Args>
    void DebugLogFormat(std::string_view i_format, const Args&... i_args) const;

    static constexpr std::string_view kLogTag = "SlotStorageUtil";

private:
    std::int32_t CurrentIndex() const { return m_saveIndex ? m_saveIndex->Index() : 0; }

    std::string m_slot0FileFullPath;
    std::string m_slot1FileFullPath;
    std::string m_indexFileFullPath;
    std::optional<SlotStorageIndex> m_saveIndex;
};

} // namespace Brisko::Toolbox::SlotStorage

#include "core/toolbox/logging/BriskoLogger.h"

template <class... Args>
void Brisko::Toolbox::SlotStorage::SlotStorageUtil::DebugLogFormat(std::string_view i_format,
                                                                   const Args&... i_args) const
{
    Logging::BriskoLogger::LogFmt(kLogTag, i_format, i_args...);
}
