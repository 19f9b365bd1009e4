/*
 * Counts seconds down while switched on and latches a trigger at the end; Reset restores the
 * initial time but leaves the timer off.
 */
#include "core/time/CountDownTimer.h"

namespace Brisko::Toolbox::TimeUtils
{
void CountDownTimer::Reset()
{
    m_time = m_initialTime;
    m_bTimerOn = false;
    m_bTriggered = false;
}

void CountDownTimer::Process(float i_secondsElapsed)
{
    if (!m_bTimerOn)
    {
        return;
    }
    m_time -= i_secondsElapsed;
    if (m_time <= 0.0f)
    {
        m_bTimerOn = false;
        m_bTriggered = true;
    }
}
} // namespace Brisko::Toolbox::TimeUtils
