/*
 * Both values have an in-band "nothing recorded" state, blank or absent text for the user and
 * DateTime::MinValue for the upload time, so a reset needs no extra flags.
 */
#include "platform/cloudsaving/CloudSaveManagerSavedData.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/text/Invariant.h"
#include "platform/cloudsaving/CloudSaveTypes.h"

namespace Brisko::Services::CloudSaving
{
namespace
{
void DebugLog(std::string_view i_message)
{
    if (CloudSavingFeatureConstants::SHOW_DEBUG_LOGS)
    {
        Toolbox::Logging::BriskoLogger::Log("CloudSaveManagerSavedData", i_message);
    }
}
} // namespace

CloudSaveManagerSavedData::CloudSaveManagerSavedData()
{
    DebugLog("Detected default constructor.");
}

bool CloudSaveManagerSavedData::HasValidUsername() const
{
    // The presence test must come first, because dereferencing an empty optional is undefined.
    return m_username && !engine::text::TrimWhiteSpace(*m_username).empty();
}

void CloudSaveManagerSavedData::SetLatestCloudSaveUploadTimestampUTC(engine::DateTime i_time, bool i_bOnlyIfLater)
{
    // With 12:00 stored, 12:00 or 11:59 is dropped and 12:01 accepted; without the flag, even an
    // earlier time overwrites.
    if (i_bOnlyIfLater && i_time <= m_LatestCloudSaveUploadTimestampUTC)
    {
        return;
    }
    DebugLog("Detected SetTimestamp to: " + i_time.ToString(CloudSaveMetaData::DATETIME_FORMAT_AS_STRING));
    m_LatestCloudSaveUploadTimestampUTC = i_time;
}

void CloudSaveManagerSavedData::InvalidateAll()
{
    m_username = std::string();
    m_LatestCloudSaveUploadTimestampUTC = engine::DateTime::MinValue();
}

void CloudSaveManagerSavedData::SafetyChecks()
{
    // Blank text stays unchanged, since HasValidUsername rejects it anyway.
    if (!m_username)
    {
        m_username = std::string();
    }
}
} // namespace Brisko::Services::CloudSaving
