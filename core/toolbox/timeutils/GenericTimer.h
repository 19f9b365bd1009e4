#pragma once

namespace Brisko::Toolbox::TimeUtils
{
// Repeating tick timer driven by its owner: call Process with the elapsed seconds, then read
// IsTriggered. At most one tick per Process call; time beyond the tick duration is dropped.
class GenericTimer
{
public:
    GenericTimer() = default;

    void Reset();

    // Arms each automatic switch-off only for a value above 0 and switches the timer on.
    // The tick count and the seconds since the last tick are kept: Reset first for a fresh start.
    void StartTimer_WithTickDelay(float i_secondsBetweenTicks, float i_timeBeforeAutoSwitchOff,
                                  int i_ticksBeforeAutoSwitchOff);
    void StartTimer_WithFrequency(float i_ticksPerSecond, float i_timeBeforeAutoSwitchOff,
                                  int i_ticksBeforeAutoSwitchOff);

    void SetDurationBetweenTicks(float i_seconds) { m_durationBetweenTicks_Sec = i_seconds; }
    void SetFrequency(float i_ticksPerSecond) { m_durationBetweenTicks_Sec = 1.0f / i_ticksPerSecond; }

    void SwitchTimerOn() { m_bTimerOn = true; }
    void SwitchTimerOff() { m_bTimerOn = false; }

    [[nodiscard]] bool IsTimerOn() const { return m_bTimerOn; }
    [[nodiscard]] bool IsTriggered() const { return m_bTriggered; }
    [[nodiscard]] int GetTicksSoFar() const { return m_numTicksSoFar; }
    [[nodiscard]] float SecondsSinceLastTick() const { return m_timeSinceLastTick_Sec; }
    [[nodiscard]] float SecondsLeftSinceLastTick() const
    {
        return m_durationBetweenTicks_Sec - m_timeSinceLastTick_Sec;
    }

    void Process(float i_secondsElapsed);

private:
    static constexpr float kUnstartedDuration = 3.40282347e+38f;

    float m_durationBetweenTicks_Sec = kUnstartedDuration;
    float m_timeSinceLastTick_Sec = 0.0f;
    bool m_bTimerOn = false;
    bool m_bTriggered = false;
    bool m_bAutoSwitchOff_AfterXTicks = false;
    int m_numTicksBeforeSwitchOff = -1;
    bool m_bAutoSwitchOff_AfterTime = false;
    float m_timeBeforeSwitchOff = -1.0f;
    int m_numTicksSoFar = 0;
};
} // namespace Brisko::Toolbox::TimeUtils
