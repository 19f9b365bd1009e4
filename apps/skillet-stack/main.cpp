/*
 * Starts the game either in a desktop window or headless. The window is tried first when the
 * options and the display allow it; if it cannot open, play falls through to the headless run,
 * which ends after the given time or when a signal sets the quit flag, and then prints its report.
 */
#include "engine/backend/desktop/DesktopRunner.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Prefs.h"
#include "shell/app/AppRunner.h"
#include "shell/scenes/SceneNames.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace
{
constexpr std::string_view kUsage = "usage: skillet-stack [--data DIR] [--seconds S] [--headless]\n"
                                    "  --data DIR    the player's data folder (default: the user's data folder)\n"
                                    "  --seconds S   quit after this much real time (default: run until interrupted)\n"
                                    "  --headless    no window even when a display is there\n";

// Atomic because the signal handler writes it while the headless run, which is handed a reference,
// is under way.
std::atomic<bool> s_bQuit{false};

extern "C" void RequestQuit(int)
{
    s_bQuit.store(true);
}

// A window when a display is there.
bool DisplayAvailable()
{
    // Only the presence of the variables for X11 or Wayland is tested, so this is a hint; whether
    // a window really opens is found out in RunInWindow.
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Frames in real time in a window until it is closed (every quit handler runs). False when no window opens.
bool RunInWindow()
{
    engine::backend::DesktopRunner window;
    if (!window.IsOpen())
    {
        std::cerr << "Skillet Stack: no window (" << window.error() << "); playing headless." << std::endl;
        return false;
    }
    // Booted only once the window is open, so that falling back to headless play leaves no
    // half-started app behind.
    AppRunner::Boot();
    if (!window.OpenScene(SceneNames::SPLASH_SCENE))
    {
        std::cerr << "Skillet Stack: the splash scene could not be opened." << std::endl;
        // True although nothing was played: the app has been booted, and false would send the
        // caller on to the headless run.
        return true;
    }
    window.Run();
    return true;
}

int Fail(std::string_view i_message)
{
    std::cerr << "skillet-stack: " << i_message << '\n' << kUsage;
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::optional<double> seconds;
    bool bHeadless = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h")
        {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--headless")
        {
            bHeadless = true;
            continue;
        }
        if (i + 1 >= argc || (option != "--data" && option != "--seconds"))
        {
            return Fail("missing or unknown option: " + std::string(option));
        }
        const std::string value = argv[++i];
        if (option == "--data")
        {
            engine::DataFolder::SetPath(value);
        }
        else
        {
            char* end = nullptr;
            const double parsed = std::strtod(value.c_str(), &end);
            // The whole text must be a number, so "10s" is refused; the negated comparison refuses
            // NaN along with negative values.
            if (value.empty() || end != value.c_str() + value.size() || !(parsed >= 0.0))
            {
                return Fail("the run time must be a number of seconds, 0 or more");
            }
            seconds = parsed;
        }
    }
    // Waits until all options are read, so that the preferences come from the folder given with
    // --data.
    engine::Prefs::Reload();
    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);

    // RunInWindow stands last because it has effects and must run only when the other conditions
    // hold. A time limit rules the window out, even with a display, since only the headless run
    // takes one.
    if (!bHeadless && !seconds && DisplayAvailable() && RunInWindow())
    {
        return 0;
    }
    const std::optional<AppExitReport> report = AppRunner::RunHeadless(seconds, s_bQuit);
    if (!report)
    {
        std::cerr << "Skillet Stack: the splash scene could not be opened." << std::endl;
        return 1;
    }
    std::cout << AppRunner::FormatReport(*report);
    return 0;
}
