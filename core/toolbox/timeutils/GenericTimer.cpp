/*
 * Advances a polled repeating timer. The start methods set the interval and arm optional limits;
 * Process then adds elapsed seconds, decides whether this step ticks and applies the limits. The
 * trigger flag describes the latest Process call only, so the owner reads it before calling again.
 */
#include "core/toolbox/timeutils/GenericTimer.h"

namespace Brisko::Toolbox::TimeUtils
{
void GenericTimer::Reset()
{
    *this = GenericTimer();
}

void GenericTimer::StartTimer_WithTickDelay(float i_secondsBetweenTicks, float i_timeBeforeAutoSwitchOff,
                                            int i_ticksBeforeAutoSwitchOff)
{
    m_durationBetweenTicks_Sec = i_secondsBetweenTicks;
    if (i_timeBeforeAutoSwitchOff > 0.0f)
    {
        m_bAutoSwitchOff_AfterTime = true;
        m_timeBeforeSwitchOff = i_timeBeforeAutoSwitchOff;
    }
    if (i_ticksBeforeAutoSwitchOff > 0)
    {
        m_bAutoSwitchOff_AfterXTicks = true;
        m_numTicksBeforeSwitchOff = i_ticksBeforeAutoSwitchOff;
    }
    m_bTimerOn = true;
}

void GenericTimer::StartTimer_WithFrequency(float i_ticksPerSecond, float i_timeBeforeAutoSwitchOff,
                                            int i_ticksBeforeAutoSwitchOff)
{
    // Converts a rate to an interval: 4 ticks per second become 0.25 seconds.
    StartTimer_WithTickDelay(1.0f / i_ticksPerSecond, i_timeBeforeAutoSwitchOff, i_ticksBeforeAutoSwitchOff);
}

void GenericTimer::Process(float i_secondsElapsed)
{
    // Cleared before the on check, so a timer that is off stops reporting its last tick.
    m_bTriggered = false;
    if (!m_bTimerOn)
    {
        return;
    }

    m_timeSinceLastTick_Sec += i_secondsElapsed;
    if (m_timeSinceLastTick_Sec >= m_durationBetweenTicks_Sec)
    {
        m_bTriggered = true;
        ++m_numTicksSoFar;
        // With an interval of 0.5, a single step of 1.2 gives one tick and restarts from 0, not
        // 0.7.
        m_timeSinceLastTick_Sec = 0.0f;
    }

    // The time limit is measured from the last tick, not from the start.
    const bool tickLimitReached = m_bAutoSwitchOff_AfterXTicks && m_numTicksSoFar >= m_numTicksBeforeSwitchOff;
    const bool timeLimitReached = m_bAutoSwitchOff_AfterTime && m_timeSinceLastTick_Sec >= m_timeBeforeSwitchOff;
    if (tickLimitReached || timeLimitReached)
    {
        // The trigger flag stays set, so the tick that reaches the limit is still reported.
        m_bTimerOn = false;
    }
}
} // namespace Brisko::Toolbox::TimeUtils
