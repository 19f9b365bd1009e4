#pragma once

#include "engine/object/Engine.h"
#include "engine/time/DeviceClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine::backend
{

struct HeadlessSettings
{
    std::uint32_t m_randomSeed = 12345;
    DateTime m_startUtc = FakeDeviceClock::DefaultStart();
};

// Steps a fresh engine with fixed frame times; the harness of the tests and the game simulation. It makes its
// engine current for its lifetime (restoring the previous one after) and gives it a fake device clock that
// moves with the stepped real time.
class HeadlessRunner
{
public:
    static constexpr float kDefaultFrame = 1.0f / 60.0f;

    explicit HeadlessRunner(HeadlessSettings i_settings = {});
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;
    ~HeadlessRunner();

    Engine& engine() { return *m_engine; }
    FakeDeviceClock& deviceClock() { return *m_deviceClock; }

    // Builds a registered scene before the first frame (or defers to the frame's end when called inside one).
    bool OpenScene(std::string_view i_name, LoadSceneMode i_mode = LoadSceneMode::Single);

    void Step(float i_fDelta = kDefaultFrame);
    void StepFrames(int i_frames, float i_fDelta = kDefaultFrame);
    // Frames of the given length until at least this much real time has passed.
    void StepSeconds(float i_fSeconds, float i_fDelta = kDefaultFrame);
    // Steps until the predicate holds, at most i_maxFrames frames; true when it held.
    bool StepUntil(const std::function<bool()>& i_predicate, int i_maxFrames, float i_fDelta = kDefaultFrame);

    // The app goes to the background; Resume brings it back after some real seconds away (the device clock
    // moves on by as much, and the next frame's real delta includes it).
    // The one finger, in screen pixels; each call sets what the next frame reads.
    void TouchBegin(Vector2 i_screen);
    void TouchMove(Vector2 i_screen);
    void TouchEnd();
    void TouchCancel();
    // Down in one frame, up in the next.
    void Tap(Vector2 i_screen, float i_fDelta = kDefaultFrame);

    void Pause();
    void Resume(double i_dSecondsAway = 0.0);
    void Quit();

private:
    std::shared_ptr<FakeDeviceClock> m_deviceClock;
    std::unique_ptr<Engine> m_engine;
    Engine* m_pPrevious = nullptr;
};

} // namespace engine::backend
