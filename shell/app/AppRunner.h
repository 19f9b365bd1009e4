#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

// What the app shows on exit.
struct AppExitReport
{
    std::vector<std::string> m_openScenes;
    bool m_bConsent = false;
    std::string m_sDataFolder;
};

// The app's life around a backend: the scenes registered and the splash scene opened first, frames in
// real time, the report at the end. A window backend calls Boot and Report around its own loop; the
// headless loop is RunHeadless.
class AppRunner
{
public:
    // Registers the app's scenes with the current engine; the caller opens "SplashScene".
    static void Boot();
    // The open scenes, the profile's consent and the data folder (call before the quit).
    static AppExitReport Report();
    static std::string FormatReport(const AppExitReport& i_report);

    // Opens the splash scene headless and steps frames in real time at the target frame rate until the
    // seconds have passed (none: until the flag is raised), then quits. Null when the scene did not open.
    static std::optional<AppExitReport> RunHeadless(std::optional<double> i_dSeconds,
                                                    const std::atomic<bool>& i_bQuitRequested);
};
