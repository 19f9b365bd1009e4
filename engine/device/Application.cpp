/*
 * Holds the app's facts in one process-wide record behind a mutex. The getters and setters go
 * through State(), whose Guarded wrapper locks for each single access, so two calls in a row are
 * not one atomic step. Two paths are worked out differently: the persistent data path comes from
 * DataFolder, and the streaming assets path falls back to a folder under Resources while none is
 * set.
 */
#include "engine/device/Application.h"

#include "engine/device/DeviceState.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

namespace engine
{
namespace
{
// The initializers are the defaults themselves: Guarded::Reset assigns a freshly built record, so
// a changed value here also changes what ResetToDefaults restores.
struct ApplicationState
{
    std::string m_sVersion = "1.0.0";
    std::string m_sProductName = "Skillet Stack";
    bool m_bDebugBuild = false;
    bool m_bDevelopmentBuild = false;
    bool m_bEditor = false;
    ERuntimePlatform m_ePlatform = ERuntimePlatform::LinuxPlayer;
    int m_iTargetFrameRate = -1;
    int m_iVSyncCount = 1;
    std::vector<std::string> m_openedUrls;
    // Empty means not set; StreamingAssetsPath then works out the default.
    std::string m_sStreamingAssetsPath;
};

// A function-local static is built on first use, and thread-safely, so State() also works when
// called from another file's static initialization.
device_detail::Guarded<ApplicationState>& State()
{
    static device_detail::Guarded<ApplicationState> s_state;
    return s_state;
}
} // namespace

// The unnamed parameter only picks the overload by enum type; its value is ignored.
const text::EnumTable<ERuntimePlatform>& GetEnumTable(ERuntimePlatform)
{
    static const text::EnumTable<ERuntimePlatform> s_table = {
        {"LinuxPlayer", ERuntimePlatform::LinuxPlayer},
        {"LinuxEditor", ERuntimePlatform::LinuxEditor},
        {"WindowsPlayer", ERuntimePlatform::WindowsPlayer},
        {"WindowsEditor", ERuntimePlatform::WindowsEditor},
        {"OSXPlayer", ERuntimePlatform::OSXPlayer},
        {"OSXEditor", ERuntimePlatform::OSXEditor},
        {"Android", ERuntimePlatform::Android},
        {"IPhonePlayer", ERuntimePlatform::IPhonePlayer},
    };
    return s_table;
}

// Read returns a copy made under the lock, so the caller's string stays valid after a later
// SetVersion.
std::string Application::Version()
{
    return State().Read(&ApplicationState::m_sVersion);
}
void Application::SetVersion(std::string i_sVersion)
{
    State().Write(&ApplicationState::m_sVersion, std::move(i_sVersion));
}
std::string Application::ProductName()
{
    return State().Read(&ApplicationState::m_sProductName);
}
void Application::SetProductName(std::string i_sName)
{
    State().Write(&ApplicationState::m_sProductName, std::move(i_sName));
}

bool Application::IsDebugBuild()
{
    return State().Read(&ApplicationState::m_bDebugBuild);
}
void Application::SetDebugBuild(bool i_b)
{
    State().Write(&ApplicationState::m_bDebugBuild, i_b);
}
bool Application::IsDevelopmentBuild()
{
    return State().Read(&ApplicationState::m_bDevelopmentBuild);
}
void Application::SetDevelopmentBuild(bool i_b)
{
    State().Write(&ApplicationState::m_bDevelopmentBuild, i_b);
}
bool Application::IsEditor()
{
    return State().Read(&ApplicationState::m_bEditor);
}
void Application::SetEditor(bool i_b)
{
    State().Write(&ApplicationState::m_bEditor, i_b);
}

ERuntimePlatform Application::Platform()
{
    return State().Read(&ApplicationState::m_ePlatform);
}
void Application::SetPlatform(ERuntimePlatform i_ePlatform)
{
    State().Write(&ApplicationState::m_ePlatform, i_ePlatform);
}

int Application::TargetFrameRate()
{
    return State().Read(&ApplicationState::m_iTargetFrameRate);
}
void Application::SetTargetFrameRate(int i_iFramesPerSecond)
{
    State().Write(&ApplicationState::m_iTargetFrameRate, i_iFramesPerSecond);
}
int Application::VSyncCount()
{
    return State().Read(&ApplicationState::m_iVSyncCount);
}
void Application::SetVSyncCount(int i_iCount)
{
    State().Write(&ApplicationState::m_iVSyncCount, i_iCount);
}

// Appending changes the list in place, so it runs inside Update under one lock. The callback must
// not call back into Application's state, because the mutex is not recursive.
void Application::OpenURL(std::string_view i_url)
{
    State().Update([&](ApplicationState& io_state) { io_state.m_openedUrls.emplace_back(i_url); });
}

std::vector<std::string> Application::OpenedUrls()
{
    return State().Read(&ApplicationState::m_openedUrls);
}
void Application::ClearOpenedUrls()
{
    State().Write(&ApplicationState::m_openedUrls, std::vector<std::string>{});
}

// Not part of ApplicationState, so State().Reset() leaves it alone.
std::string Application::PersistentDataPath()
{
    return DataFolder::Path();
}

std::string Application::StreamingAssetsPath()
{
    std::string path = State().Read(&ApplicationState::m_sStreamingAssetsPath);
    // The default is worked out on each call and not stored. Setting an empty path therefore
    // brings it back.
    return path.empty() ? Files::Combine(Resources::Folder(), "StreamingAssets") : path;
}

void Application::SetStreamingAssetsPath(std::string i_sPath)
{
    State().Write(&ApplicationState::m_sStreamingAssetsPath, std::move(i_sPath));
}

// Also empties the list of opened URLs and drops a set streaming assets path.
void Application::ResetToDefaults()
{
    State().Reset();
}
} // namespace engine
