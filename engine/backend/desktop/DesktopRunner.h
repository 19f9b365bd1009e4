#pragma once

#include "engine/backend/desktop/AdvertOverlay.h"
#include "engine/backend/desktop/DrawList.h"
#include "engine/backend/desktop/Motion.h"
#include "engine/backend/desktop/Painter.h"
#include "engine/backend/desktop/PngFile.h"
#include "engine/backend/desktop/Sound.h"
#include "engine/object/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::backend
{

struct DesktopSettings
{
    // The logical size every frame is drawn at; the window shows it scaled to fit.
    int m_iWidth = 1080;
    int m_iHeight = 1920;
    // What the engine's Screen reports while the window lives, with the logical size: a phone's density, so the
    // game lays itself out as on one.
    float m_fDpi = 440.0f;
    std::string m_sTitle = "Skillet Stack";
    bool m_bVsync = true;
    std::uint32_t m_randomSeed = 0; // 0: from the clock
    desktop::FontFiles m_fonts;
};

// Runs a fresh engine in an SDL window, the desktop counterpart of HeadlessRunner with the same calls. Each
// frame: the window's events (left mouse = the one finger, focus loss or minimising = pause, closing = quit),
// the engine's step, then the drawing (sprites of the main camera, the UI canvases, painted on the processor
// into the frame, which the window's renderer shows scaled to fit) and the sound of its audio sources. Makes its
// engine current for its lifetime, installs the font's text measurer while it runs, reports its renderer's graphics
// device to SystemInfo and its logical size and dpi to Screen while it lives, and uses the system clocks (the device
// clock moved on by the seconds away given to Resume). Main thread only; one at a time (SDL is process-wide).
class DesktopRunner
{
public:
    static constexpr float kDefaultFrame = 1.0f / 60.0f;

    explicit DesktopRunner(DesktopSettings i_settings = {});
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;
    ~DesktopRunner();

    // False when no window could be opened (see error()); the engine still exists and steps, nothing is shown.
    bool IsOpen() const { return m_pWindow != nullptr; }
    const std::string& error() const { return m_sError; }
    bool HasSound() const { return m_audioDevice != 0; }

    Engine& engine() { return *m_engine; }

    bool OpenScene(std::string_view i_name, LoadSceneMode i_mode = LoadSceneMode::Single);

    // One frame of the given game step: events, the engine's step, drawing and sound.
    void Step(float i_fDelta = kDefaultFrame);
    void StepFrames(int i_frames, float i_fDelta = kDefaultFrame);
    void StepSeconds(float i_fSeconds, float i_fDelta = kDefaultFrame);
    bool StepUntil(const std::function<bool()>& i_predicate, int i_maxFrames, float i_fDelta = kDefaultFrame);
    // Frames in real time until the window is closed or the engine quits.
    void Run();

    // The finger and the app's state, as HeadlessRunner offers them (screen pixels from the bottom-left).
    void TouchBegin(Vector2 i_screen);
    void TouchMove(Vector2 i_screen);
    void TouchEnd();
    void TouchCancel();
    void Tap(Vector2 i_screen, float i_fDelta = kDefaultFrame);
    void Pause();
    // Back from a pause after some real seconds away: the device clock moves on by as much (a real absence moves
    // the system clock itself), and the next frame's real delta includes it.
    void Resume(double i_dSecondsAway = 0.0);
    void Quit();

    // The last frame as drawn, at the logical size.
    desktop::Screenshot TakeScreenshot();
    // A logical point (pixels from the top-left) in window coordinates, for the mouse events of tests.
    Vector2 WindowPoint(Vector2 i_logical) const;
    const desktop::FrameComposer& composer() const { return m_composer; }
    const desktop::AdvertOverlay& advert() const { return m_advert; }
    desktop::Mixer& mixer() { return m_mixer; }

private:
    // The frame texture, the canvas and its renderer, the window's renderer and the window, in that order.
    void DestroyVideo();
    class AwayClock;

    void PumpEvents();
    void HandleEvent(const union SDL_Event& i_event);
    void Draw();
    // Window point to logical pixels from the top-left; false when outside the drawn frame.
    bool ToLogical(int i_x, int i_y, Vector2& o_point) const;
    Vector2 ToScreen(Vector2 i_logical) const;
    void PointerDown(Vector2 i_logical);
    void PointerUp(Vector2 i_logical, bool i_bInside);
    void OpenAudio();

    DesktopSettings m_settings;
    std::string m_sError;
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pFrame = nullptr;           // the painted frame, shown scaled to the window
    SDL_Surface* m_pCanvas = nullptr;          // the frame's pixels, painted by the painter
    SDL_Renderer* m_pCanvasRenderer = nullptr; // software, over m_pCanvas, for what the painter leaves to it
    std::uint32_t m_audioDevice = 0;
    std::unique_ptr<desktop::Painter> m_painter;
    desktop::FrameComposer m_composer;
    desktop::AdvertOverlay m_advert;
    desktop::MotionTracker m_motion;
    desktop::SoundBank m_sounds;
    desktop::Mixer m_mixer;
    desktop::AudioBridge m_audio{m_sounds, m_mixer};
    std::shared_ptr<AwayClock> m_deviceClock;
    std::unique_ptr<Engine> m_engine;
    Engine* m_pPrevious = nullptr;
    // Screen's size and dpi before this runner reported its own (put back at the end).
    int m_iPreviousScreenWidth = 0;
    int m_iPreviousScreenHeight = 0;
    float m_fPreviousScreenDpi = 0.0f;
    // SystemInfo's graphics device before this runner's renderer reported its own (put back at the end).
    std::string m_sPreviousDevice;
    int m_iPreviousDeviceMemory = 0;
    bool m_bReportedDevice = false;
    bool m_bPointerDown = false;
    bool m_bWindowPaused = false;
};

} // namespace engine::backend
