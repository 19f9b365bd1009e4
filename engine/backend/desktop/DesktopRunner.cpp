/*
 * Runs an engine in an SDL window with sound and mouse input. Each frame handles the window's
 * events, steps the engine, lets the sound follow it, and then composes a draw list that is
 * painted into a surface in memory and shown scaled through a texture. Mouse positions go from
 * window to logical coordinates (y down) and then to the engine's screen coordinates (y up). The
 * constructor replaces the current engine, screen size, text measurer and graphics device report,
 * and the destructor puts back what was there. If video fails, the error is kept and the engine
 * can still be stepped.
 */
#include "engine/backend/desktop/DesktopRunner.h"

#include "engine/backend/desktop/GuiPainter.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/log/Console.h"
#include "engine/object/GameObject.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::backend
{

namespace
{
// Keeps the low 32 bits of the tick count, which are the ones that change fastest.
std::uint32_t SeedFromClock()
{
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// SDL calls this on its own audio thread and gives the length in bytes: a buffer of 512 mono float
// samples arrives as 2048 bytes. The mixer must outlive the open device.
void MixCallback(void* io_pMixer, Uint8* o_stream, int i_bytes)
{
    static_cast<desktop::Mixer*>(io_pMixer)->Mix(reinterpret_cast<float*>(o_stream),
                                                 static_cast<std::size_t>(i_bytes) / sizeof(float));
}

// The largest 9:16 (or whatever the logical aspect) window that fits the desktop's usable area.
SDL_Rect FittedWindow(int i_width, int i_height)
{
    SDL_Rect usable{0, 0, i_width, i_height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    {
        usable = {0, 0, i_width, i_height};
    }
    // Takes at most 90% of the usable area and never enlarges. A 1080 by 1920 picture on a usable
    // 1920 by 1040 gets 0.9 * 1040 / 1920 = 0.4875, a window of about 526 by 936.
    const float scale = std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(i_width),
                                  0.9f * static_cast<float>(usable.h) / static_cast<float>(i_height)});
    return {0, 0, std::max(1, static_cast<int>(static_cast<float>(i_width) * scale)),
            std::max(1, static_cast<int>(static_cast<float>(i_height) * scale))};
}
// Whether the engine's event system clicks this button for a touch ending there.
bool EngineClicks(const Button& i_button, Vector2 i_screen)
{
    // Needs an enabled event system whose own hit test finds this very button; a button covered by
    // another one does not count.
    const EventSystem* events = FindObjectOfType<EventSystem>();
    return events != nullptr && events->isActiveAndEnabled() && EventSystem::ButtonAt(i_screen) == &i_button;
}

// What the renderer draws with, as SystemInfo tells it: the OpenGL renderer string (with the memory where the
// driver tells it) or else SDL's name for its renderer.
void ReportGraphicsDevice(SDL_Renderer* i_pRenderer)
{
    constexpr unsigned kGlRenderer = 0x1F01;
    constexpr unsigned kNvxTotalMemoryKb = 0x9048;
    constexpr unsigned kAtiTextureFreeMemoryKb = 0x87FC;
    SDL_RendererInfo info{};
    std::string name = SDL_GetRendererInfo(i_pRenderer, &info) == 0 && info.name != nullptr ? info.name : "";
    int megabytes = 0;
    // With no current OpenGL context the name stays SDL's and the memory 0.
    if (SDL_GL_GetCurrentContext() != nullptr)
    {
        using GetString = const unsigned char* (*)(unsigned);
        using GetIntegers = void (*)(unsigned, int*);
        // The functions are looked up at run time, so each pointer is checked before it is called.
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const auto getIntegers = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
        const unsigned char* renderer = getString != nullptr ? getString(kGlRenderer) : nullptr;
        if (renderer != nullptr)
        {
            name = reinterpret_cast<const char*>(renderer);
        }
        // Room for four values, as the ATI query writes four; the NVX one writes only the first.
        // Both count in kilobytes, but the ATI figure is the free texture memory, not the total.
        int kilobytes[4] = {0, 0, 0, 0};
        if (getIntegers != nullptr && SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info") == SDL_TRUE)
        {
            getIntegers(kNvxTotalMemoryKb, kilobytes);
        }
        else if (getIntegers != nullptr && SDL_GL_ExtensionSupported("GL_ATI_meminfo") == SDL_TRUE)
        {
            getIntegers(kAtiTextureFreeMemoryKb, kilobytes);
        }
        megabytes = std::max(0, kilobytes[0] / 1024);
    }
    SystemInfo::SetGraphicsDeviceName(std::move(name));
    SystemInfo::SetGraphicsMemorySize(megabytes);
}
} // namespace

// The system clock, ahead by the seconds away the runner was told of.
class DesktopRunner::AwayClock final : public IDeviceClock
{
public:
    DateTime UtcNow() const override { return m_system.UtcNow().AddSeconds(m_dSecondsAway); }
    // The seconds add up over repeated absences and are never taken back, so the clock stays ahead
    // for the rest of the run.
    void AddSecondsAway(double i_dSeconds) { m_dSecondsAway += i_dSeconds; }

private:
    SystemDeviceClock m_system;
    double m_dSecondsAway = 0.0;
};

// The initialisers read the previous engine and screen values before the body overwrites them. The
// composer's callback may run while there is no painter yet, hence its null check. The engine is
// made before any video call, so it exists even when the constructor returns early with an error.
DesktopRunner::DesktopRunner(DesktopSettings i_settings)
    : m_settings(std::move(i_settings)),
      m_composer(m_settings.m_iWidth, m_settings.m_iHeight,
                 [this](std::string_view i_name) { return m_painter != nullptr && m_painter->HasArt(i_name); }),
      m_advert(m_settings.m_iWidth, m_settings.m_iHeight), m_deviceClock(std::make_shared<AwayClock>()),
      m_pPrevious(Engine::Current()), m_iPreviousScreenWidth(Screen::Width()),
      m_iPreviousScreenHeight(Screen::Height()), m_fPreviousScreenDpi(Screen::Dpi())
{
    Screen::SetSize(m_settings.m_iWidth, m_settings.m_iHeight);
    Screen::SetDpi(m_settings.m_fDpi);
    EngineSettings settings;
    // A seed of 0 asks for a different one each run; any other value is used as it is.
    settings.m_randomSeed = m_settings.m_randomSeed != 0 ? m_settings.m_randomSeed : SeedFromClock();
    settings.m_deviceClock = m_deviceClock;
    m_engine = std::make_unique<Engine>(std::move(settings));
    Engine::SetCurrent(m_engine.get());
    m_engine->SetGuiPassesPerFrame(1);

    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0)
    {
        m_sError = SDL_GetError();
        return;
    }
    const SDL_Rect size = FittedWindow(m_settings.m_iWidth, m_settings.m_iHeight);
    m_pWindow = SDL_CreateWindow(m_settings.m_sTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                 size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_pWindow != nullptr)
    {
        const Uint32 flags = m_settings.m_bVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, flags);
    }
    if (m_pRenderer != nullptr)
    {
        // SDL reads this hint when a texture is created, so it has to be set before the frame
        // texture is.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The texture shares the size and pixel format of the canvas below, which lets Draw upload
        // the canvas's rows as they are.
        m_pFrame = SDL_CreateTexture(m_pRenderer, desktop::Painter::kPixelFormat, SDL_TEXTUREACCESS_STREAMING,
                                     m_settings.m_iWidth, m_settings.m_iHeight);
        if (m_pFrame != nullptr)
        {
            SDL_SetTextureBlendMode(m_pFrame, SDL_BLENDMODE_NONE); // the frame is opaque, whatever its alpha
        }
        // The frame is painted on the processor into this surface, then shown through the texture.
        m_pCanvas = SDL_CreateRGBSurfaceWithFormat(0, m_settings.m_iWidth, m_settings.m_iHeight, 32,
                                                   desktop::Painter::kPixelFormat);
        m_pCanvasRenderer = m_pCanvas != nullptr ? SDL_CreateSoftwareRenderer(m_pCanvas) : nullptr;
    }
    // Each step above is tried only if the one before it worked, so these two pointers also stand
    // for the window, the renderer and the canvas.
    if (m_pFrame == nullptr || m_pCanvasRenderer == nullptr)
    {
        // Read before the cleanup, whose SDL calls could replace the message.
        m_sError = SDL_GetError();
        DestroyVideo();
        return;
    }
    // Saved before the report overwrites them. The flag tells the destructor that there is
    // something to put back, which is not so after a failed start.
    m_sPreviousDevice = SystemInfo::GraphicsDeviceName();
    m_iPreviousDeviceMemory = SystemInfo::GraphicsMemorySize();
    m_bReportedDevice = true;
    ReportGraphicsDevice(m_pRenderer);
    m_painter = std::make_unique<desktop::Painter>(m_pCanvasRenderer, m_settings.m_fonts);
    m_painter->SetTargetSurface(m_pCanvas);
    if (m_painter->HasFont())
    {
        // Not owned by the measurer slot: the runner puts the monospace one back before the painter goes.
        text::TextMeasurer::Set(std::shared_ptr<const text::ITextMeasurer>(std::shared_ptr<void>(), m_painter.get()));
    }
    else
    {
        Console::Warning("Desktop: the font " + m_settings.m_fonts.m_sRegular +
                         " could not be opened; no texts drawn.");
    }
    OpenAudio();
}

// Releases things in the reverse order of their dependence: the texture before its renderer, the
// software renderer before the surface it draws on, the window last. The pointers are cleared, so
// the destructor can call this again after the constructor did on failure.
void DesktopRunner::DestroyVideo()
{
    if (m_pFrame != nullptr)
    {
        SDL_DestroyTexture(m_pFrame);
        m_pFrame = nullptr;
    }
    if (m_pCanvasRenderer != nullptr)
    {
        SDL_DestroyRenderer(m_pCanvasRenderer);
        m_pCanvasRenderer = nullptr;
    }
    SDL_FreeSurface(m_pCanvas);
    m_pCanvas = nullptr;
    if (m_pRenderer != nullptr)
    {
        SDL_DestroyRenderer(m_pRenderer);
        m_pRenderer = nullptr;
    }
    if (m_pWindow != nullptr)
    {
        SDL_DestroyWindow(m_pWindow);
        m_pWindow = nullptr;
    }
}

DesktopRunner::~DesktopRunner()
{
    // First of all, since closing the device ends the callbacks that use m_mixer.
    if (m_audioDevice != 0)
    {
        SDL_CloseAudioDevice(m_audioDevice);
    }
    // The engine goes while it is still current and while the painter still measures text, so its
    // teardown can use both.
    m_engine.reset();
    Engine::SetCurrent(m_pPrevious);
    Screen::SetSize(m_iPreviousScreenWidth, m_iPreviousScreenHeight);
    Screen::SetDpi(m_fPreviousScreenDpi);
    // Reset only if the painter is still the one in the slot; a measurer set by someone else since
    // then stays.
    if (m_painter != nullptr && &text::TextMeasurer::Get() == m_painter.get())
    {
        text::TextMeasurer::Set(nullptr);
    }
    // The painter goes before DestroyVideo frees the renderer and surface it was given.
    m_painter.reset();
    if (m_bReportedDevice)
    {
        SystemInfo::SetGraphicsDeviceName(m_sPreviousDevice);
        SystemInfo::SetGraphicsMemorySize(m_iPreviousDeviceMemory);
    }
    DestroyVideo();
    if (TTF_WasInit() != 0)
    {
        TTF_Quit();
    }
    SDL_Quit();
}

// Sound is optional: a failure is logged and the device stays 0, which the destructor takes as
// nothing to close.
void DesktopRunner::OpenAudio()
{
    SDL_AudioSpec wanted{};
    wanted.freq = desktop::SoundBank::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = MixCallback;
    wanted.userdata = &m_mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        // With no place given for the obtained format and no changes allowed, SDL converts where
        // the hardware differs, so the callback can rely on mono floats at this rate.
        m_audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (m_audioDevice == 0)
    {
        Console::Log(std::string("Desktop: no sound device (") + SDL_GetError() + "); the game plays silent.");
        return;
    }
    // SDL opens devices paused; the callback starts with this call.
    SDL_PauseAudioDevice(m_audioDevice, 0);
}

bool DesktopRunner::OpenScene(std::string_view i_name, LoadSceneMode i_mode)
{
    return m_engine->LoadSceneNow(i_name, i_mode);
}

// Events come first, so that input reaches the frame about to run. A quit among them ends the step
// before the engine moves or anything is drawn.
void DesktopRunner::Step(float i_fDelta)
{
    PumpEvents();
    if (m_engine->HasQuit())
    {
        return;
    }
    m_engine->Step(i_fDelta);
    m_audio.Track(*m_engine);
    Draw();
}

void DesktopRunner::StepFrames(int i_frames, float i_fDelta)
{
    for (int i = 0; i < i_frames && !m_engine->HasQuit(); ++i)
    {
        Step(i_fDelta);
    }
}

void DesktopRunner::StepSeconds(float i_fSeconds, float i_fDelta)
{
    if (i_fDelta <= 0.0f)
    {
        return;
    }
    // Rounds up to whole frames, 0.1 seconds at 0.04 being 2.5 and so 3 frames, with a small
    // allowance for float error. A quit ends it sooner.
    StepFrames(static_cast<int>(std::ceil(static_cast<double>(i_fSeconds) / i_fDelta - 1e-6)), i_fDelta);
}

// A quit does not end this loop: the remaining steps only handle events, and the predicate is
// still asked up to i_maxFrames + 1 times.
bool DesktopRunner::StepUntil(const std::function<bool()>& i_predicate, int i_maxFrames, float i_fDelta)
{
    for (int i = 0; i < i_maxFrames; ++i)
    {
        if (i_predicate())
        {
            return true;
        }
        Step(i_fDelta);
    }
    return i_predicate();
}

void DesktopRunner::Run()
{
    Uint64 last = SDL_GetPerformanceCounter();
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!m_engine->HasQuit())
    {
        if (m_bWindowPaused)
        {
            // In the background nothing steps; the time away is in the next frame's real delta.
            SDL_WaitEventTimeout(nullptr, 100);
            // The wait above was given no event to fill, so SDL left it in the queue for this
            // call. The 100 ms limit keeps the quit test in the loop's condition running.
            PumpEvents();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double delta = static_cast<double>(now - last) / frequency;
        // Taken before the events are handled, so the time that handling takes counts towards the
        // next frame.
        last = now;
        PumpEvents();
        if (m_engine->HasQuit())
        {
            break;
        }
        m_engine->Step(delta);
        m_audio.Track(*m_engine);
        Draw();
        // Without vsync nothing holds the loop back, so it gives up the processor for a moment
        // each frame.
        if (!m_settings.m_bVsync || m_pWindow == nullptr)
        {
            SDL_Delay(1);
        }
    }
}

void DesktopRunner::PumpEvents()
{
    if (m_pWindow == nullptr)
    {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        HandleEvent(event);
    }
}

// A touch starts on a left press and ends in PointerUp, either as a release or as a cancel.
// Releases and moves count only while m_bPointerDown is set, so those that follow a press taken by
// an advert are dropped.
void DesktopRunner::HandleEvent(const SDL_Event& i_event)
{
    Vector2 point;
    switch (i_event.type)
    {
    case SDL_QUIT:
        Quit();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (i_event.button.button == SDL_BUTTON_LEFT && ToLogical(i_event.button.x, i_event.button.y, point))
        {
            PointerDown(point);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (i_event.button.button == SDL_BUTTON_LEFT && m_bPointerDown)
        {
            const bool inside = ToLogical(i_event.button.x, i_event.button.y, point);
            PointerUp(point, inside);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_bPointerDown)
        {
            // Dragging off the picture, even onto the bars beside it, cancels the touch; coming
            // back does not start it again without a new press.
            if (ToLogical(i_event.motion.x, i_event.motion.y, point))
            {
                TouchMove(ToScreen(point));
            }
            else
            {
                PointerUp(point, false);
            }
        }
        break;
    case SDL_WINDOWEVENT:
        switch (i_event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // The touch is cancelled before the engine is paused, so none stays held through the
            // time in the background.
            if (m_bPointerDown)
            {
                PointerUp({}, false);
            }
            m_bWindowPaused = true;
            m_engine->Pause(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            m_bWindowPaused = false;
            m_engine->Pause(false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // Once cancelled here, a release that arrives later is ignored.
            if (m_bPointerDown)
            {
                PointerUp({}, false);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void DesktopRunner::PointerDown(Vector2 i_logical)
{
    // An advert on screen takes the press, and the game sees no touch.
    if (m_advert.TakesPress(i_logical.x, i_logical.y))
    {
        m_advert.Click(i_logical.x, i_logical.y);
        return;
    }
    m_bPointerDown = true;
    // Remembered so that PointerUp can tell whether the press ends on the button it began on; null
    // when no button was hit.
    m_composer.SetPressedButton(m_composer.ButtonAt(i_logical.x, i_logical.y));
    TouchBegin(ToScreen(i_logical));
}

void DesktopRunner::PointerUp(Vector2 i_logical, bool i_bInside)
{
    m_bPointerDown = false;
    // A button takes the click when the press ends on the button it began on. The engine's event system
    // clicks the buttons it can hit itself from the touch; the window clicks the others (pressing both
    // would click twice).
    Button* pressed = m_composer.ButtonAt(i_logical.x, i_logical.y);
    // Worked out before the pressed button is cleared below, since it compares against it.
    const bool onPressed = i_bInside && pressed != nullptr && m_composer.pressedButton() == pressed &&
                           !EngineClicks(*pressed, ToScreen(i_logical));
    m_composer.SetPressedButton(nullptr);
    if (i_bInside)
    {
        TouchEnd();
    }
    else
    {
        TouchCancel();
    }
    // The click comes last, when the pointer's state is reset and the engine's touch has ended, so
    // whatever the button does starts from a finished touch.
    if (onPressed)
    {
        pressed->Press();
    }
}

// Undoes the scaling and centring of the picture. In a 1000 by 960 window a 1080 by 1920 picture
// has scale 0.5 and a left bar of 230, so window x 500 becomes (500.5 - 230) / 0.5 = 541. The half
// aims at the pixel's centre. The result is false on the bars, though o_point is still set; with a
// window of no size o_point is left as it was.
bool DesktopRunner::ToLogical(int i_x, int i_y, Vector2& o_point) const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_pWindow, &width, &height);
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(m_settings.m_iWidth),
                                 static_cast<float>(height) / static_cast<float>(m_settings.m_iHeight));
    if (scale <= 0.0f)
    {
        return false;
    }
    const float left = (static_cast<float>(width) - static_cast<float>(m_settings.m_iWidth) * scale) * 0.5f;
    const float top = (static_cast<float>(height) - static_cast<float>(m_settings.m_iHeight) * scale) * 0.5f;
    o_point = {(static_cast<float>(i_x) + 0.5f - left) / scale, (static_cast<float>(i_y) + 0.5f - top) / scale};
    return o_point.x >= 0.0f && o_point.y >= 0.0f && o_point.x < static_cast<float>(m_settings.m_iWidth) &&
           o_point.y < static_cast<float>(m_settings.m_iHeight);
}

// The way back from logical to window coordinates, without the half pixel: with scale 0.5 and a
// left bar of 230, logical x 540 lands at 500. Without a window the result is (0, 0).
Vector2 DesktopRunner::WindowPoint(Vector2 i_logical) const
{
    int width = 0;
    int height = 0;
    if (m_pWindow != nullptr)
    {
        SDL_GetWindowSize(m_pWindow, &width, &height);
    }
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(m_settings.m_iWidth),
                                 static_cast<float>(height) / static_cast<float>(m_settings.m_iHeight));
    const float left = (static_cast<float>(width) - static_cast<float>(m_settings.m_iWidth) * scale) * 0.5f;
    const float top = (static_cast<float>(height) - static_cast<float>(m_settings.m_iHeight) * scale) * 0.5f;
    return {left + i_logical.x * scale, top + i_logical.y * scale};
}

// Flips y about the logical height: with 1920, logical y 100 becomes screen y 1820.
Vector2 DesktopRunner::ToScreen(Vector2 i_logical) const
{
    return {i_logical.x, static_cast<float>(m_settings.m_iHeight) - i_logical.y};
}

void DesktopRunner::Draw()
{
    m_motion.Track(*m_engine);
    m_composer.Compose(*m_engine, m_motion);
    m_composer.Append(desktop::GuiDrawItems(m_engine->gui()));
    // Appended last, so adverts lie over the game and its GUI. This also refreshes what TakesPress
    // answers from, and therefore comes before the return for a missing window.
    m_composer.Append(m_advert.Compose(std::chrono::steady_clock::now()));
    if (m_pFrame == nullptr)
    {
        return;
    }
    m_painter->Paint(m_composer.items(), m_settings.m_iWidth, m_settings.m_iHeight);
    SDL_UpdateTexture(m_pFrame, nullptr, m_pCanvas->pixels, m_pCanvas->pitch);
    SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
    // Blackens the bars that the picture leaves free when the window has another aspect.
    SDL_RenderClear(m_pRenderer);
    const Vector2 topLeft = WindowPoint({0.0f, 0.0f});
    const Vector2 bottomRight =
        WindowPoint({static_cast<float>(m_settings.m_iWidth), static_cast<float>(m_settings.m_iHeight)});
    int outputWidth = 0;
    int outputHeight = 0;
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetRendererOutputSize(m_pRenderer, &outputWidth, &outputHeight);
    SDL_GetWindowSize(m_pWindow, &windowWidth, &windowHeight);
    // WindowPoint works in window units, but rendering needs output pixels, which can be more on a
    // high density display: 1080 output pixels across a window of 540 give 2.
    const float dpi = static_cast<float>(outputWidth) / static_cast<float>(std::max(1, windowWidth));
    const SDL_FRect target{topLeft.x * dpi, topLeft.y * dpi, (bottomRight.x - topLeft.x) * dpi,
                           (bottomRight.y - topLeft.y) * dpi};
    SDL_RenderCopyF(m_pRenderer, m_pFrame, nullptr, &target);
    SDL_RenderPresent(m_pRenderer);
}

// Reads the canvas, not the window, so the picture has the logical size however the window is
// scaled, and has no bars. Pixels come out as 0xRRGGBBAA; without a canvas, or if the conversion
// fails, the result is empty.
desktop::Screenshot DesktopRunner::TakeScreenshot()
{
    desktop::Screenshot shot;
    if (m_pCanvas == nullptr)
    {
        return shot;
    }
    shot.m_iWidth = m_pCanvas->w;
    shot.m_iHeight = m_pCanvas->h;
    shot.m_pixels.resize(static_cast<std::size_t>(shot.m_iWidth) * static_cast<std::size_t>(shot.m_iHeight));
    if (SDL_ConvertPixels(shot.m_iWidth, shot.m_iHeight, m_pCanvas->format->format, m_pCanvas->pixels, m_pCanvas->pitch,
                          SDL_PIXELFORMAT_RGBA8888, shot.m_pixels.data(), shot.m_iWidth * 4) != 0)
    {
        shot = {};
    }
    return shot;
}

// Takes screen coordinates, with y up. Called directly, this and the other touch methods bypass
// the adverts and the composer's pressed button, which only the mouse path through PointerDown
// deals with.
void DesktopRunner::TouchBegin(Vector2 i_screen)
{
    m_engine->touchScreen().Begin(i_screen);
}

void DesktopRunner::TouchMove(Vector2 i_screen)
{
    m_engine->touchScreen().Move(i_screen);
}

void DesktopRunner::TouchEnd()
{
    m_engine->touchScreen().End();
}

void DesktopRunner::TouchCancel()
{
    m_engine->touchScreen().Cancel();
}

void DesktopRunner::Tap(Vector2 i_screen, float i_fDelta)
{
    TouchBegin(i_screen);
    Step(i_fDelta);
    // The step before this gives the press a frame of its own, so the engine sees it held before
    // it ends.
    TouchEnd();
    Step(i_fDelta);
}

// Pauses the engine only. m_bWindowPaused stays as it is, so Run keeps stepping and drawing.
void DesktopRunner::Pause()
{
    m_engine->Pause(true);
}

// The time away goes to both the device clock and the engine's real time, so the two stay in line,
// and it is added while the engine is still paused. Zero or a negative value only resumes.
void DesktopRunner::Resume(double i_dSecondsAway)
{
    if (i_dSecondsAway > 0.0)
    {
        m_deviceClock->AddSecondsAway(i_dSecondsAway);
        m_engine->AddRealTimeAway(i_dSecondsAway);
    }
    m_engine->Pause(false);
}

// Destroys nothing by itself: Run, Step and StepFrames check HasQuit and stop.
void DesktopRunner::Quit()
{
    m_engine->Quit();
}

} // namespace engine::backend
