#pragma once

#include "engine/text/EnumTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
// The platform the app runs on.
enum class ERuntimePlatform
{
    LinuxPlayer = 0,
    LinuxEditor = 1,
    WindowsPlayer = 2,
    WindowsEditor = 3,
    OSXPlayer = 4,
    OSXEditor = 5,
    Android = 6,
    IPhonePlayer = 7,
};

const text::EnumTable<ERuntimePlatform>& GetEnumTable(ERuntimePlatform);

// Facts about the running app. Data only: the headless defaults below
// stand until the backend or a test sets them (ResetToDefaults restores
// them). Version "1.0.0", product "Skillet Stack", not a debug or
// development build, not the editor, LinuxPlayer, target frame rate -1
// (platform default), vertical sync count 1.
class Application
{
public:
    static std::string Version();
    static void SetVersion(std::string i_sVersion);
    static std::string ProductName();
    static void SetProductName(std::string i_sName);

    static bool IsDebugBuild();
    static void SetDebugBuild(bool i_b);
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool i_b);
    static bool IsEditor();
    static void SetEditor(bool i_b);

    static ERuntimePlatform Platform();
    static void SetPlatform(ERuntimePlatform i_ePlatform);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int i_iFramesPerSecond);
    static int VSyncCount();
    static void SetVSyncCount(int i_iCount);

    // Opening a URL is recorded, never run: the headless app has no
    // browser and a link is outside input.
    static void OpenURL(std::string_view i_url);
    static std::vector<std::string> OpenedUrls();
    static void ClearOpenedUrls();

    // The data folder (engine::DataFolder).
    static std::string PersistentDataPath();
    // Defaults to "StreamingAssets" in the resources folder.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string i_sPath);

    static void ResetToDefaults();
};
} // namespace engine
