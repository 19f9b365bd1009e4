#pragma once

#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/text/Version.h"
#include "shell/boot/LoadingProgress.h"
#include "shell/boot/SimpleBootSequence.h"
#include "shell/boot/SplashViews.h"
#include "shell/boot/StartupTasks.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The task-graph start-up of the splash scene: fifteen tasks run as routines once their dependencies have
// loaded, a weighted loading progress for the splash spinner, boot timers, the minimum-app-version check,
// the terms check, the content-bundle download and the trusted-time check; then the splash scene unloads.
// Nothing starts it in the app's road (the splash scene runs SimpleBootSequence); Init starts it.
class BootSeq : public engine::Component, public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
    ENGINE_COMPONENT(BootSeq, "Quellmoor.Features.Boot.BootSeq")

public:
    static constexpr std::chrono::milliseconds kMinVersionTimeout{5000};
    // A minimum-version reply longer than this is not a version.
    static constexpr std::size_t kMaxMinVersionReplyBytes = 32;
    static constexpr const char* kMinVersionPath = "min_app_version";
    static constexpr float kCloudSyncEstimateSeconds = 0.5f;
    static constexpr int kCloudSyncFrames = 15;

    BootSeq() = default;
    BootSeq(const BootSeq&) = delete;
    BootSeq& operator=(const BootSeq&) = delete;
    ~BootSeq() override;

    std::string GetLoggerUserTypeName() const override { return "BootSeq"; }

    // Once; the views may be null. A listener that is a component is told only while it lives.
    void Init(SplashPanel* i_splashPanel, ForceAppUpdatePopup* i_forceAppUpdatePopup,
              ConnectionRetryPopup* i_connectionRetryPopup, IBootSeqListener* i_listener);
    bool IsInitialised() const { return m_bInitialised; }
    // The tracker's overall progress; 0 before Init.
    float GetLoadingProgress() const { return m_progress ? m_progress->GetOverallProgress() : 0.0f; }
    const LoadingProgressTracker* Progress() const { return m_progress.get(); }
    const StartupTasks& Tasks() const { return m_startupTasks; }
    // The older-form event "startup_task" with "startup_stage_name".
    static void SendStartUpTaskEvent(std::string_view i_stage);
    // Removes the content-bundle handlers added by Init.
    void BehaviourLifeCycle_OnDisable() { m_bundleHandlers.clear(); }

    // A minimum-version reply: trimmed, at most kMaxMinVersionReplyBytes, digits and dots only, two to four
    // components; anything else is no version.
    static std::optional<engine::text::Version> ParseMinAppVersion(std::string_view i_body);

    // Set on the scene.
    std::vector<std::string> m_scenesToLoadNext;
    float m_ntpCheckTimeout = 3.5f;

private:
    void SetProgress(ELoadingProgress i_eSlot, float i_value);
    void SetProgress(std::size_t i_slot, float i_value);
    void AddBundleHandlers();
    void OnBundleFailure(bool i_bFinal);
    void BuildTasks();
    void EarlyLanguageSetUp() const;
    void HideSplashLogo() const;

    engine::Routine BeginBootSequenceTasks();
    engine::Routine TOSAccept();
    engine::Routine LoadProfile();
    engine::Routine StartHalvex();
    engine::Routine StartAnalytics();
    engine::Routine InitAttribution();
    engine::Routine DownloadAssetBundles();
    engine::Routine SetUpUserProperties();
    engine::Routine InitializeAds();
    engine::Routine CheckMinVersion();
    engine::Routine TryCloudSync();
    engine::Routine LoadGameManagers();
    engine::Routine LoadScenes();
    engine::Routine CheckForTimeServer();
    engine::Routine DiscoverDeviceCapabilities();
    engine::Routine AutoPerformanceSetup();
    engine::Routine ForceAppUpdate(const std::string& i_current, const std::string& i_minimum);

    engine::ObjectRef<SplashPanel> m_splashPanel;
    engine::ObjectRef<ForceAppUpdatePopup> m_forceAppUpdatePopup;
    engine::ObjectRef<ConnectionRetryPopup> m_connectionRetryPopup;
    StartupTasks m_startupTasks;
    std::unique_ptr<LoadingProgressTracker> m_progress;
    std::unique_ptr<FakeProgressForNetworkTask> m_cloudSyncProgress;
    std::string m_debugTasksLoadingStr;
    bool m_bEssentialBundlesDownloaded = false;
    IBootSeqListener* m_listener = nullptr;
    engine::ObjectRef<engine::Component> m_listenerComponent;
    bool m_bListenerIsComponent = false;
    bool m_bInitialised = false;
    std::vector<engine::Subscription> m_bundleHandlers;
};
