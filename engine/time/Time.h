#pragma once

namespace engine
{

// The frame clock of one engine instance. The frame loop advances it once per frame with the real time that
// passed; scaled time is capped per frame so that a long stall (or a return from the background) never counts
// more than maximumDeltaTime of game time.
class FrameClock
{
public:
    // Starts a new frame after i_dRealDelta seconds of real time.
    void BeginFrame(double i_dRealDelta);
    // Real time that passed between frames without a frame (the app in the background); the next frame's
    // delta includes it.
    void AddRealTimeAway(double i_dSeconds);

    float deltaTime() const { return m_fDeltaTime; }
    float unscaledDeltaTime() const { return m_fUnscaledDeltaTime; }
    double time() const { return m_dTime; }
    double unscaledTime() const { return m_dUnscaledTime; }
    double realtimeSinceStartup() const { return m_dRealtime; }
    int frameCount() const { return m_iFrameCount; }

    float timeScale() const { return m_fTimeScale; }
    void SetTimeScale(float i_fScale) { m_fTimeScale = i_fScale < 0.0f ? 0.0f : i_fScale; }
    float maximumDeltaTime() const { return m_fMaximumDeltaTime; }
    void SetMaximumDeltaTime(float i_fSeconds) { m_fMaximumDeltaTime = i_fSeconds; }
    int targetFrameRate() const { return m_iTargetFrameRate; }
    void SetTargetFrameRate(int i_fps) { m_iTargetFrameRate = i_fps; }
    int vSyncCount() const { return m_iVSyncCount; }
    void SetVSyncCount(int i_count) { m_iVSyncCount = i_count; }

private:
    float m_fDeltaTime = 0.0f;
    float m_fUnscaledDeltaTime = 0.0f;
    double m_dTime = 0.0;
    double m_dUnscaledTime = 0.0;
    double m_dRealtime = 0.0;
    double m_dPendingAway = 0.0;
    int m_iFrameCount = 0;
    float m_fTimeScale = 1.0f;
    float m_fMaximumDeltaTime = 1.0f / 3.0f;
    int m_iTargetFrameRate = -1;
    int m_iVSyncCount = 0;
};

// Static access to the current engine's frame clock for component code (zeros with no engine).
//   deltaTime            scaled game seconds of this frame: min(real delta, maximumDeltaTime) x timeScale
//   unscaledDeltaTime    real seconds of this frame, neither capped nor scaled
//   time                 game seconds summed over frames (scaled, capped)
//   realtimeSinceStartup real seconds since the engine started, background time included
// Inline reads of a pointer the engine keeps, as components read the clock every frame.
class Time
{
public:
    static float deltaTime() { return s_pClock != nullptr ? s_pClock->deltaTime() : 0.0f; }
    static float unscaledDeltaTime() { return s_pClock != nullptr ? s_pClock->unscaledDeltaTime() : 0.0f; }
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble() { return s_pClock != nullptr ? s_pClock->time() : 0.0; }
    static float unscaledTime() { return s_pClock != nullptr ? static_cast<float>(s_pClock->unscaledTime()) : 0.0f; }
    static float realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
    static double realtimeSinceStartupAsDouble()
    {
        return s_pClock != nullptr ? s_pClock->realtimeSinceStartup() : 0.0;
    }
    static int frameCount() { return s_pClock != nullptr ? s_pClock->frameCount() : 0; }
    static float timeScale() { return s_pClock != nullptr ? s_pClock->timeScale() : 0.0f; }
    static void SetTimeScale(float i_fScale);
    static float maximumDeltaTime() { return s_pClock != nullptr ? s_pClock->maximumDeltaTime() : 0.0f; }
    static void SetMaximumDeltaTime(float i_fSeconds);
    static int targetFrameRate() { return s_pClock != nullptr ? s_pClock->targetFrameRate() : 0; }
    static void SetTargetFrameRate(int i_fps);
    static int vSyncCount() { return s_pClock != nullptr ? s_pClock->vSyncCount() : 0; }
    static void SetVSyncCount(int i_count);

private:
    friend class Engine;
    // The current engine's clock, set with the current engine (Engine::SetCurrent); null with none.
    static inline FrameClock* s_pClock = nullptr;
};

} // namespace engine
