/*
 * Answers how often and how long ago a popup was shown by looking up its id through GetIfExists,
 * with 0 or the maximum span for an id that has no entry.
 */
#include "ads/livetuning/PopupLog.h"

#include "core/time/TimeProviders.h"
#include "core/time/TimeUtil.h"

namespace Brisko::Services::Rules
{
int PopupLog::NumberOfTimesShown(std::string_view i_popupID) const
{
    const PopupLogEntry* entry = GetIfExists(i_popupID);
    return entry != nullptr ? entry->m_iNumTimesShown : 0;
}

engine::TimeSpan PopupLog::TimeSinceLastShown(std::string_view i_popupID) const
{
    const PopupLogEntry* entry = GetIfExists(i_popupID);
    if (entry == nullptr)
    {
        return engine::TimeSpan::MaxValue();
    }
    bool bValid = false;
    return Brisko::Toolbox::TimeUtils::TimeUtil::UTCTime(m_timeProvider, bValid) - entry->m_tDateLastShown;
}

const PopupLogEntry* PopupLog::GetIfExists(std::string_view i_popupID) const
{
    const auto found = m_popupLog.find(i_popupID);
    // The pointer leads into the map itself, so it is valid only while that entry stays there.
    return found != m_popupLog.end() ? &found->second : nullptr;
}
} // namespace Brisko::Services::Rules
