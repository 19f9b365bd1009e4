#pragma once

#include "engine/nrbf/NrbfCodec.h"
#include "engine/time/DateTime.h"
#include "platform/cloudsaving/CloudSaveTypes.h"

#include <optional>
#include <string>

namespace Brisko::Services::CloudSaving
{
// The cloud saving manager's record: the cloud user the local state was last associated with
// and the latest known upload time of the local state (the earliest date-time means none).
class CloudSaveManagerSavedData
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.CloudSaving.CloudSaveManagerSavedData",
                                                     kCloudSavingLibrary};

    CloudSaveManagerSavedData();

    // None only when a stored null was read back.
    [[nodiscard]] const std::optional<std::string>& GetUsername() const { return m_username; }
    void SetUsername(std::optional<std::string> i_name) { m_username = std::move(i_name); }
    [[nodiscard]] engine::DateTime GetLatestCloudSaveUploadTimestampUTC() const
    {
        return m_LatestCloudSaveUploadTimestampUTC;
    }
    // Neither none, empty nor only white space.
    [[nodiscard]] bool HasValidUsername() const;
    [[nodiscard]] bool HasLatestCloudSaveUploadTimestamp() const
    {
        return m_LatestCloudSaveUploadTimestampUTC != engine::DateTime::MinValue();
    }
    // With i_bOnlyIfLater, a time not strictly later than the stored one is ignored.
    void SetLatestCloudSaveUploadTimestampUTC(engine::DateTime i_time, bool i_bOnlyIfLater);
    void InvalidateAll();
    // A null name becomes empty text.
    void SafetyChecks();

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_username", m_username);
        io_a.Member("m_LatestCloudSaveUploadTimestampUTC", m_LatestCloudSaveUploadTimestampUTC);
    }

private:
    std::optional<std::string> m_username = std::string();
    engine::DateTime m_LatestCloudSaveUploadTimestampUTC = engine::DateTime::MinValue();
};
} // namespace Brisko::Services::CloudSaving
