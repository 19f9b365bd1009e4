/*
 * Keeps one start and one elapsed time per boot step and prints them for the log or a display. The
 * enum value indexes both the timers and the name table, so the enum, the names and the array must
 * agree in order and length.
 */
#include "shell/boot/BootMetrics.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"

#include <memory>

BootMetrics::BootMetrics()
{
    ms_instance = this;
}

BootMetrics::~BootMetrics()
{
    // Clears the pointer only if it is still this object's, so destroying an older instance does
    // not unregister a newer one.
    if (ms_instance == this)
    {
        ms_instance = nullptr;
    }
}

BootMetrics& BootMetrics::CreateInstance()
{
    static BootMetrics s_metrics;
    // Set on each call, so the shared instance takes the pointer back if another object was
    // constructed meanwhile.
    ms_instance = &s_metrics;
    return s_metrics;
}

void BootMetrics::StartTimer(EBootMetricTimer i_eTimer)
{
    m_timers.at(static_cast<std::size_t>(i_eTimer)).startTime = engine::Time::realtimeSinceStartup();
}

void BootMetrics::StopTimer(EBootMetricTimer i_eTimer)
{
    TTimer& timer = m_timers.at(static_cast<std::size_t>(i_eTimer));
    // A start of 0 means never started. Started at 10.0 and stopped at 12.5 gives 2.5; the start
    // is kept, so a second stop measures from 10.0 again.
    timer.time = timer.startTime > 0.0f ? engine::Time::realtimeSinceStartup() - timer.startTime : 0.0f;
}

float BootMetrics::GetTimer(EBootMetricTimer i_eTimer) const
{
    return m_timers.at(static_cast<std::size_t>(i_eTimer)).time;
}

void BootMetrics::ClearTimer(EBootMetricTimer i_eTimer)
{
    m_timers.at(static_cast<std::size_t>(i_eTimer)) = TTimer{};
}

void BootMetrics::SendAnalytic() const
{
    std::string text;
    for (std::size_t i = 0; i < m_timers.size(); ++i)
    {
        text += engine::text::Format("{0}: {1:F2} ", BootMetricAnalyticNames::s_bootMetricNames[i], m_timers[i].time);
    }
    Brisko::Toolbox::Logging::BriskoLogger::LogFmt("BootMetrics", "bootMetrics analytic: {0}", text);
}

std::string BootMetrics::GetDisplay() const
{
    std::string text;
    for (std::size_t i = 0; i < m_timers.size(); ++i)
    {
        text +=
            engine::text::Format("{0}: {1:0.000}\n", BootMetricAnalyticNames::s_bootMetricNames[i], m_timers[i].time);
    }
    return text;
}
