/*
 * Answers questions about the saved record, in which absence is held in the values themselves: the
 * minimum date-time means no launch time, and an empty optional means no milestones.
 */
#include "analytics/attribution/AppAttributionManagerSaveData.h"

#include "core/toolbox/utils/TextUtils.h"

namespace Brisko::Services::AppAttribution
{
bool BasicAppAttributionManagerSaveData::HasRecordedFirstLaunchTimestamp() const
{
    // Storing the minimum date-time therefore makes the time count as not recorded again.
    return m_firstLaunchTimestampUTC.Ticks() != engine::DateTime::MinValue().Ticks();
}

engine::DateTime BasicAppAttributionManagerSaveData::GetFirstLaunchTimestamp(bool& o_bSuccess) const
{
    o_bSuccess = HasRecordedFirstLaunchTimestamp();
    return o_bSuccess ? m_firstLaunchTimestampUTC : engine::DateTime::MinValue();
}

bool BasicAppAttributionManagerSaveData::HasReportedMilestone(const std::string& i_id) const
{
    return m_reportedMilestones && m_reportedMilestones->contains(i_id);
}

void BasicAppAttributionManagerSaveData::SetMilestoneAsReported(const std::string& i_id)
{
    if (Toolbox::Utils::IsNullOrWhiteSpace(i_id))
    {
        return;
    }
    if (!m_reportedMilestones)
    {
        m_reportedMilestones.emplace();
    }
    // A set keeps one entry per id, so reporting a milestone twice changes nothing.
    m_reportedMilestones->insert(i_id);
}
} // namespace Brisko::Services::AppAttribution
