/*
 * Implements the cloud-save value types where they need more than a one-line body: custom
 * parameters kept in a map made on demand, a save file read at the moment its bytes are asked for,
 * and an operation result that takes its own time stamp.
 */
#include "platform/cloudsaving/CloudSaveTypes.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/Files.h"
#include "engine/text/Invariant.h"
#include "engine/time/DeviceClock.h"

#include <utility>

namespace Brisko::Services::CloudSaving
{
bool CloudSaveMetaData::HasCustomParam(const std::string& i_key) const
{
    return m_otherInfo && m_otherInfo->count(i_key) != 0;
}

void CloudSaveMetaData::SetCustomParam(const std::string& i_key, const std::string& i_value)
{
    // Trimming serves only this test. An accepted key is stored with its spaces, so " a" and "a"
    // are two entries.
    if (engine::text::TrimWhiteSpace(i_key).empty())
    {
        return;
    }
    // The map is made on first use, so metadata that never had a parameter holds no map at all.
    if (!m_otherInfo)
    {
        m_otherInfo.emplace();
    }
    (*m_otherInfo)[i_key] = i_value;
}

FilePathCloudSaveDataSource::FilePathCloudSaveDataSource(std::string i_filePath) : m_filePath(std::move(i_filePath))
{
    m_eType = ECloudSaveDataSourceType::FilePath;
}

std::optional<std::vector<uint8_t>> FilePathCloudSaveDataSource::GetAllBytesFromSource() const
{
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(m_filePath);
    if (!bytes)
    {
        Toolbox::Logging::BriskoLogger::LogFmt("FilePathCloudSaveDataSource", "error: {0}",
                                               "cannot read '" + m_filePath + "'");
    }
    return bytes;
}

CloudSavingOpResult::CloudSavingOpResult(std::shared_ptr<const CloudSaveData> i_data, bool i_bSuccess)
    : m_ref(std::move(i_data)), m_bOpSuccess(i_bSuccess), m_serviceReportedTimestamp(engine::DeviceClock::UtcNow())
{
}
} // namespace Brisko::Services::CloudSaving
