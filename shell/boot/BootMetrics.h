#pragma once

#include <array>
#include <string>
#include <string_view>

enum class EBootMetricTimer : int
{
    EarlyInit = 0,
    LoadProfile = 1,
    AssetBundleDownloader = 2,
    StartHalvex = 3,
    TryCloudSync = 4,
    LoadGameManagers = 5,
    LoadScenes = 6,
    Total = 7,
    Count = 8,
};

struct BootMetricAnalyticNames
{
    static constexpr std::array<std::string_view, 8> s_bootMetricNames{
        "EarlyInit", "LoadProfile", "Bundles", "StartHalvex", "CloudSync", "Managers", "Scenes", "Total"};
};

// Real-time timers of the boot's steps, only logged. One instance for the run.
class BootMetrics
{
public:
    struct TTimer
    {
        float startTime = 0.0f;
        float time = 0.0f;
    };

    BootMetrics();
    ~BootMetrics();
    BootMetrics(const BootMetrics&) = delete;
    BootMetrics& operator=(const BootMetrics&) = delete;

    // The instance; made on first call.
    static BootMetrics& CreateInstance();
    static BootMetrics* Instance() { return ms_instance; }

    void StartTimer(EBootMetricTimer i_eTimer);
    // The time since the start; 0 for a timer never started.
    void StopTimer(EBootMetricTimer i_eTimer);
    float GetTimer(EBootMetricTimer i_eTimer) const;
    void ClearTimer(EBootMetricTimer i_eTimer);
    static int GetTimerCount() { return static_cast<int>(EBootMetricTimer::Count); }
    // Logs "bootMetrics analytic: " with "{name}: {time:F2} " per timer; no event is sent.
    void SendAnalytic() const;
    // "{name}: {time:0.000}\n" per timer.
    std::string GetDisplay() const;

private:
    static inline BootMetrics* ms_instance = nullptr;
    std::array<TTimer, 8> m_timers{};
};
