/*
 * Counts event triggers, stamps the latest one and hands these numbers to an event's dictionary,
 * with one helper guarding each increment against negative counts.
 */
#include "analytics/service/MeasureSet.h"

#include "core/time/TimeUtil.h"

namespace Brisko::Services::Analytics::AnalyticsStorage
{
namespace
{
void ClampAndIncrement(std::int32_t& io_count)
{
    // A count of -5 becomes 0 and then 1, while 3 simply becomes 4.
    if (io_count < 0)
    {
        io_count = 0;
    }
    ++io_count;
}
} // namespace

void AnalyticEventMetadata::RecordTriggered()
{
    ClampAndIncrement(m_numTriggeredThisSession);
    ClampAndIncrement(m_numTriggeredLifetime);
    m_lastTriggered_unixTimestamp = Toolbox::TimeUtils::TimeUtil::GetDeviceBasedUnixTimestamp();
}

void AnalyticEventMetadata::IncrementNumTriggeredThisSession()
{
    ClampAndIncrement(m_numTriggeredThisSession);
}

void AnalyticEventMetadata::IncrementNumTriggeredLifetime()
{
    ClampAndIncrement(m_numTriggeredLifetime);
}

void AnalyticEventMetadata::PushDataToDict(AnalyticsDictionary& io_dict) const
{
    // Until a time has been recorded, set or loaded, this passes on the initial -1.
    io_dict.Add(MeasureId_MEASURE_DATE, m_lastTriggered_unixTimestamp);
    io_dict.Add(MeasureId_EVENT_COUNT_THIS_SESSION, m_numTriggeredThisSession);
    io_dict.Add(MeasureId_EVENT_COUNT_FOR_ENTIRE_LIFETIME, m_numTriggeredLifetime);
}
} // namespace Brisko::Services::Analytics::AnalyticsStorage
