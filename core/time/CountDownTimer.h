#pragma once

namespace Brisko::Toolbox::TimeUtils
{
// A one-shot countdown its owner drives with elapsed seconds. It switches itself off and stays triggered
// once the time left reaches 0 (the time left may go below 0), until Reset.
class CountDownTimer
{
public:
    explicit CountDownTimer(float i_initialTime) : m_initialTime(i_initialTime), m_time(i_initialTime) {}

    void Reset();
    void Process(float i_secondsElapsed);
    void SwitchTimerOn() { m_bTimerOn = true; }
    void SwitchTimerOff() { m_bTimerOn = false; }
    bool IsTimerOn() const { return m_bTimerOn; }
    bool IsTriggered() const { return m_bTriggered; }
    float GetSeconds() const { return m_time; }

private:
    float m_initialTime;
    float m_time;
    bool m_bTimerOn = false;
    bool m_bTriggered = false;
};
} // namespace Brisko::Toolbox::TimeUtils
