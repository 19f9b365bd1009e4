/*
 * Separates what the attribution manager asks of its record from how the record is stored. The
 * manager works through the abstract class, while the basic class holds the fields and lists them
 * for the NRBF serialiser. A new record starts with no launch time, nothing reported and no
 * milestones.
 */
#pragma once

#include "engine/nrbf/Nrbf.h"
#include "engine/time/DateTime.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace Brisko::Services::AppAttribution
{
// The attribution service's saved record: the first-launch time, whether attribution has been
// reported, and the milestones already reported.
class AppAttributionManagerSaveData
{
public:
    virtual ~AppAttributionManagerSaveData() = default;

    [[nodiscard]] virtual bool HasRecordedFirstLaunchTimestamp() const = 0;
    // The minimum date-time and false when none is recorded.
    [[nodiscard]] virtual engine::DateTime GetFirstLaunchTimestamp(bool& o_bSuccess) const = 0;
    virtual void SetFirstLaunchTimestamp(engine::DateTime i_utc) = 0;
    [[nodiscard]] virtual bool HasReportedAppAttribution() const = 0;
    virtual void SetHasReportedAppAttribution(bool i_bReported) = 0;
    [[nodiscard]] virtual bool HasReportedMilestone(const std::string& i_id) const = 0;
    virtual void SetMilestoneAsReported(const std::string& i_id) = 0;
    // The manager calls this after creating or loading a record, which makes it the place to
    // repair values that a load left unusable.
    virtual void SafetyChecks() = 0;
};

class BasicAppAttributionManagerSaveData : public AppAttributionManagerSaveData
{
public:
    static constexpr std::string_view kLibrary =
        "Brisko.Services.AppAttribution, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // NRBF stores class and library names with an object, so these texts belong to the file
    // format; keep them even if the C++ class or namespace is renamed.
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.AppAttribution.BasicAppAttributionManagerSaveData", kLibrary};

    [[nodiscard]] bool HasRecordedFirstLaunchTimestamp() const override;
    [[nodiscard]] engine::DateTime GetFirstLaunchTimestamp(bool& o_bSuccess) const override;
    // Stores the time as given, without converting it, and a later call replaces an earlier one.
    void SetFirstLaunchTimestamp(engine::DateTime i_utc) override { m_firstLaunchTimestampUTC = i_utc; }
    [[nodiscard]] bool HasReportedAppAttribution() const override { return m_bHasReportedAppAttribution; }
    void SetHasReportedAppAttribution(bool i_bReported) override { m_bHasReportedAppAttribution = i_bReported; }
    [[nodiscard]] bool HasReportedMilestone(const std::string& i_id) const override;
    // A blank id is ignored.
    void SetMilestoneAsReported(const std::string& i_id) override;
    void SafetyChecks() override {}

    // The quoted names are the keys of the saved fields, so renaming a C++ field must not change
    // them.
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_firstLaunchTimestampUTC", m_firstLaunchTimestampUTC);
        io_a.Member("m_bHasReportedAppAttribution", m_bHasReportedAppAttribution);
        io_a.Member("m_reportedMilestones", m_reportedMilestones);
    }

    // The minimum value doubles as the mark for "not recorded", so a new record needs no extra
    // flag.
    engine::DateTime m_firstLaunchTimestampUTC = engine::DateTime::MinValue();
    bool m_bHasReportedAppAttribution = false;
    // Null until the first milestone.
    std::optional<std::unordered_set<std::string>> m_reportedMilestones;
};
} // namespace Brisko::Services::AppAttribution
