/*
 * Defines the values that pass between the cloud-save manager, its helpers and a provider. A
 * CloudSaveData pairs a metadata description with a byte source that is read only when the bytes
 * are asked for, and a CloudSavingOpResult can carry that same data back with a success flag.
 * Metadata is the one type here that lists its members for storage. Data and results have no
 * setters, while the metadata's fields are public and can be filled in one by one before it is
 * placed in a CloudSaveData.
 */
#pragma once

#include "engine/nrbf/NrbfCodec.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Services::CloudSaving
{
inline constexpr std::string_view kCloudSavingLibrary =
    "Brisko.Services.CloudSaving, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct CloudSavingFeatureConstants
{
    // Gates every debug line of cloud saving, user names included; off in release.
    static constexpr bool SHOW_DEBUG_LOGS = false;
};

enum class ECloudSaveServiceSetupStatus : int32_t
{
    Unknown = -1,
    Uninitialised = 0,
    Initialised = 1,
    LoggedIn = 2,
    LoggedOut = 3,
    Shutdown = 4,
};

enum class ECloudSaveServiceProcessingStatus : int32_t
{
    Unknown = -1,
    Idle = 0,
    UploadingSave = 1,
    DownloadingSave = 2,
    FetchingCloudSaveList = 3,
    HandlingOtherTask = 4,
};

// The numbers differ from those of ECloudSaveServiceProcessingStatus: UploadingSave is 0 here and
// 1 there. Convert between the two by name and never by casting the number.
enum class ECloudSaveOpType : int32_t
{
    Unknown = -1,
    UploadingSave = 0,
    DownloadingSave = 1,
    FetchingCloudSaveList = 2,
};

enum class ECloudSaveDataSourceType : int32_t
{
    Unknown = -1,
    ByteArray = 0,
    FilePath = 1,
    FileStream = 2,
};

// Describes one cloud save, or the local game state when marked so.
class CloudSaveMetaData
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.CloudSaving.CloudSaveMetaData",
                                                     kCloudSavingLibrary};
    // These keys and the date format below are plain texts that nothing in this class reads. The
    // custom parameter methods accept other keys just as well.
    static constexpr const char* PARAMKEY_SAVEFILE_ID = "SaveFileID";
    static constexpr const char* PARAMKEY_SAVEFILE_TITLE = "SaveFileTitle";
    static constexpr const char* PARAMKEY_SAVEFILE_DESCRIPTION = "SaveFileDescription";
    static constexpr const char* PARAMKEY_GAMENAME = "GameName";
    static constexpr const char* PARAMKEY_GAME_DEV_PUBLISHER_NAME = "GameDevPublisherName";
    static constexpr const char* PARAMKEY_LASTMODIFIED_UTC = "LastModifiedUTC";
    static constexpr const char* PARAMKEY_TOTAL_TIME_PLAYED_IN_SEC = "TotalTimePlayedInSec";
    static constexpr const char* DATETIME_FORMAT_AS_STRING = "yyyy-MM-dd HH:mm:ss";

    [[nodiscard]] engine::DateTime GetDateLastModifiedUTC() const { return m_lastModifiedUTC; }
    void SetDateLastModifiedUTC(engine::DateTime i_time) { m_lastModifiedUTC = i_time; }
    [[nodiscard]] bool HasCustomParam(const std::string& i_key) const;
    // A blank key is ignored; the value is added or replaces the one under the key.
    void SetCustomParam(const std::string& i_key, const std::string& i_value);
    // Gives the optional itself, so a caller must test it before looking inside: it is empty until
    // a first parameter is set or a stored map is loaded.
    [[nodiscard]] const std::optional<std::map<std::string, std::string>>& GetCustomParams() const
    {
        return m_otherInfo;
    }

    // The picture is not stored.
    template <class A>
    void NrbfMembers(A& io_a)
    {
        // The quoted names identify the members in the record and are separate from the C++ names.
        // A field can be renamed in code without touching its text, but a changed text no longer
        // matches records written under the old one.
        io_a.Member("m_metaDataVersion", m_metaDataVersion);
        io_a.Member("m_savefileID", m_savefileID);
        io_a.Member("m_title", m_title);
        io_a.Member("m_description", m_description);
        io_a.Member("m_gameName", m_gameName);
        io_a.Member("m_gameDevPublisherName", m_gameDevPublisherName);
        io_a.Member("m_lastModifiedUTC", m_lastModifiedUTC);
        io_a.Member("m_totalTimePlayed", m_totalTimePlayed);
        io_a.Member("m_screenshotURL", m_screenshotURL);
        io_a.Member("m_otherInfo", m_otherInfo);
    }

    // Compares every field, the custom parameters included. Two descriptions of the same save are
    // therefore unequal once one of them carries an extra parameter, such as the mark of the local
    // game state.
    bool operator==(const CloudSaveMetaData&) const = default;

    int32_t m_metaDataVersion = 0;
    std::string m_savefileID;
    std::string m_title;
    std::string m_description;
    std::string m_gameName;
    std::string m_gameDevPublisherName;
    engine::DateTime m_lastModifiedUTC;
    engine::TimeSpan m_totalTimePlayed;
    std::string m_screenshotURL;

private:
    // No map and an empty map are different values, both for the comparison above and for
    // GetCustomParams.
    std::optional<std::map<std::string, std::string>> m_otherInfo;
};

// Where a save's bytes come from. Implementations fetch them on request, so a CloudSaveData can be
// built and passed around before anything is read.
class CloudSaveDataSource
{
public:
    virtual ~CloudSaveDataSource() = default;
    // The bytes, or none on failure.
    [[nodiscard]] virtual std::optional<std::vector<uint8_t>> GetAllBytesFromSource() const = 0;
    [[nodiscard]] ECloudSaveDataSourceType GetType() const { return m_eType; }

protected:
    // Each derived class sets this in its constructor; one that does not is reported as Unknown.
    ECloudSaveDataSourceType m_eType = ECloudSaveDataSourceType::Unknown;
};

// Keeps only the path. The file is opened on each call for the bytes, so it must still exist then,
// and two calls can give different bytes if it changed in between.
class FilePathCloudSaveDataSource final : public CloudSaveDataSource
{
public:
    explicit FilePathCloudSaveDataSource(std::string i_filePath);
    // Logs "error: ..." when the file cannot be read.
    [[nodiscard]] std::optional<std::vector<uint8_t>> GetAllBytesFromSource() const override;
    [[nodiscard]] const std::string& GetFilePath() const { return m_filePath; }

private:
    std::string m_filePath;
};

// A cloud save's bytes and its description.
class CloudSaveData
{
public:
    CloudSaveData(std::shared_ptr<CloudSaveDataSource> i_source, CloudSaveMetaData i_meta)
        : m_dataSource(std::move(i_source)), m_meta(std::move(i_meta))
    {
    }
    [[nodiscard]] const CloudSaveMetaData& GetMetaData() const { return m_meta; }
    // None without a source.
    [[nodiscard]] std::optional<std::vector<uint8_t>> GetAllBytesFromSource() const
    {
        return m_dataSource ? m_dataSource->GetAllBytesFromSource() : std::nullopt;
    }

private:
    // Shared, so copies of this object read from the same source. It may be null, which
    // GetAllBytesFromSource answers with none.
    std::shared_ptr<CloudSaveDataSource> m_dataSource;
    CloudSaveMetaData m_meta;
};

// The outcome of one provider operation; stamped with the device's UTC time on creation.
class CloudSavingOpResult
{
public:
    CloudSavingOpResult(std::shared_ptr<const CloudSaveData> i_data, bool i_bSuccess);

    // Null when the operation had no data to refer to, as with the dummy provider's failed
    // downloads, so test it before use.
    [[nodiscard]] const std::shared_ptr<const CloudSaveData>& GetRefToOrigRequest() const { return m_ref; }
    [[nodiscard]] bool IsSuccess() const { return m_bOpSuccess; }
    [[nodiscard]] bool HasServiceReportedTimestamp() const { return m_bHasServiceReportedTimestamp; }
    [[nodiscard]] engine::DateTime GetServiceReportedTimestamp() const { return m_serviceReportedTimestamp; }

private:
    std::shared_ptr<const CloudSaveData> m_ref;
    bool m_bOpSuccess;
    engine::DateTime m_serviceReportedTimestamp;
    // Stays false after construction, which tells readers that the stamp above comes from the
    // device's clock and not from the provider.
    bool m_bHasServiceReportedTimestamp = false;
};
} // namespace Brisko::Services::CloudSaving
