/*
 * Takes the app from the splash scene to the next scenes. Init stores the views and the listener,
 * sets up the progress slots, subscribes to the bundle events and starts the main routine. That
 * routine waits for the root object, builds a graph of start-up tasks and polls it each frame
 * until it is done, then unloads the splash scene and calls the listener. The tasks are coroutines
 * that share the progress tracker and the bundle flag, which the event handlers set and the
 * download task waits for.
 */
#include "shell/boot/BootSeq.h"

#include "ads/app/QuellmoorAdManager.h"
#include "ads/livetuning/RuleManager.h"
#include "core/assets/AssetSources.h"
#include "core/connectivity/ConnectivityUtils.h"
#include "core/services/ServiceInitSettings.h"
#include "core/time/NTPTime.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/singletons/SingletonAsset.h"
#include "core/toolbox/timeutils/GenericTimer.h"
#include "engine/device/Application.h"
#include "engine/net/HttpRequest.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "shell/analytics/AnalyticsWrapper.h"
#include "shell/app/GlobalManager.h"
#include "shell/boot/BootMetrics.h"
#include "shell/boot/InstallUserId.h"
#include "shell/bundles/AssetBundleSystem.h"
#include "shell/device/DeviceCapabilityManagerBase.h"
#include "shell/device/DeviceConfigData.h"
#include "shell/device/VideoSettingsManager.h"
#include "shell/localisation/LocalisationManager.h"
#include "shell/scenes/SceneNames.h"
#include "shell/tos/TOSManager.h"
#include "shell/tos/UITOSPopup.h"

#include <algorithm>
#include <cctype>

namespace
{
using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSource;
using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystem;
using Brisko::Services::ServicesFoundation::ServiceInitSettings;
using Brisko::Toolbox::Logging::BriskoLogger;
using Quellmoor::Features::TOS::TOSManager;
using Quellmoor::Global::GlobalManager;

std::shared_ptr<AssetBundleSystem> Bundles()
{
    return Brisko::Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::Instance();
}

void SendOlderEvent(const std::string& i_name)
{
    if (const auto event = Quellmoor::Analytics::AnalyticsWrapper::MakeEvent(i_name))
    {
        event->Send();
    }
}

BootMetrics& Metrics()
{
    // CreateInstance rather than Instance, since it makes the object on first use and cannot give
    // null.
    return BootMetrics::CreateInstance();
}

bool TermsRequired()
{
    const TOSManager* terms = TOSManager::Instance().Get();
    // No terms manager answers false, so the wait in TOSAccept also ends if the manager goes away
    // while the popup is up.
    return terms != nullptr && terms->DoWeRequireTOSAcceptance();
}

Brisko::Services::Localisation::LocalisationManager* Localisation()
{
    return Brisko::Services::Localisation::LocalisationManager::Get();
}
} // namespace

BootSeq::~BootSeq() = default;

void BootSeq::Init(SplashPanel* i_splashPanel, ForceAppUpdatePopup* i_forceAppUpdatePopup,
                   ConnectionRetryPopup* i_connectionRetryPopup, IBootSeqListener* i_listener)
{
    // A second boot would run beside the first on the same progress slots, so the call is refused
    // and the first one goes on.
    if (m_bInitialised)
    {
        BriskoLogger::Assert(false, this, "You can't call BootSeq::Init() more than once!");
        return;
    }
    m_splashPanel = i_splashPanel;
    m_forceAppUpdatePopup = i_forceAppUpdatePopup;
    m_connectionRetryPopup = i_connectionRetryPopup;
    m_listener = i_listener;
    // A bare interface pointer cannot tell that its object was destroyed. For a listener that is a
    // component, an object reference is kept as well and tested before the final call. A null
    // listener fails the cast and counts as no component.
    if (auto* component = dynamic_cast<engine::Component*>(i_listener))
    {
        m_listenerComponent = component;
        m_bListenerIsComponent = true;
    }

    // One slot per scene to load, so a second scene has a slot of its own.
    const std::size_t scenes = std::max<std::size_t>(m_scenesToLoadNext.size(), 1);
    const std::size_t firstScene = static_cast<std::size_t>(ELoadingProgress::LoadSceneFirst);
    // Fixed steps use the slots below LoadSceneFirst and scenes the ones from there on: with two
    // scenes there are LoadSceneFirst + 2 slots. An empty scene list still gets one scene slot.
    m_progress = std::make_unique<LoadingProgressTracker>(firstScene + scenes);
    const auto& weights = LoadingProgressWeightings::s_loadingProgressWeightings;
    for (std::size_t slot = 0; slot < m_progress->SlotCount(); ++slot)
    {
        // Slots beyond the weight table reuse its last entry, so additional scenes weigh as much
        // as the last one listed.
        m_progress->SetWeighting(slot, weights[std::min(slot, weights.size() - 1)]);
    }
    // Works on the tracker by reference, so the tracker has to exist first.
    m_cloudSyncProgress = std::make_unique<FakeProgressForNetworkTask>(
        *m_progress, static_cast<std::size_t>(ELoadingProgress::CloudSync));

    // Subscribed before the routine starts, so that no event of the download it triggers is
    // missed.
    AddBundleHandlers();
    StartCoroutine(BeginBootSequenceTasks());
    m_bInitialised = true;
}

void BootSeq::SendStartUpTaskEvent(std::string_view i_stage)
{
    BriskoLogger::Assert(!i_stage.empty(), "BootSeq", "Stage param is null or empty");
    // When no event can be made the stage goes unreported and the boot carries on.
    if (const auto event = Quellmoor::Analytics::AnalyticsWrapper::MakeEvent("startup_task"))
    {
        event->Add("startup_stage_name", std::string(i_stage));
        event->Send();
    }
}

std::optional<engine::text::Version> BootSeq::ParseMinAppVersion(std::string_view i_body)
{
    // Tested before any scanning and on the untrimmed text, so an oversized reply is dropped
    // straight away.
    if (i_body.size() > kMaxMinVersionReplyBytes)
    {
        return std::nullopt;
    }
    const auto isSpace = [](char i_c) { return i_c == ' ' || i_c == '\t' || i_c == '\r' || i_c == '\n'; };
    while (!i_body.empty() && isSpace(i_body.front()))
    {
        i_body.remove_prefix(1);
    }
    while (!i_body.empty() && isSpace(i_body.back()))
    {
        i_body.remove_suffix(1);
    }
    // Only digits and dots go on to the parser. "1.4.0" with a line break after it is trimmed and
    // accepted; "v1.4", an HTML error page or a blank reply gives no version.
    const bool plain =
        !i_body.empty() &&
        std::all_of(i_body.begin(), i_body.end(), [](char i_c) { return (i_c >= '0' && i_c <= '9') || i_c == '.'; });
    return plain ? engine::text::Version::Parse(i_body) : std::nullopt;
}

void BootSeq::SetProgress(ELoadingProgress i_eSlot, float i_value)
{
    SetProgress(static_cast<std::size_t>(i_eSlot), i_value);
}

void BootSeq::SetProgress(std::size_t i_slot, float i_value)
{
    // The tracker does not exist before Init; a report that comes too early is dropped.
    if (m_progress)
    {
        m_progress->SetProgress(i_slot, i_value);
    }
}

void BootSeq::AddBundleHandlers()
{
    const std::shared_ptr<AssetBundleSystem> system = Bundles();
    if (!system)
    {
        return;
    }
    // The handlers capture this object, so the subscriptions must not outlive it; what Subscribe
    // returns is kept in m_bundleHandlers.
    m_bundleHandlers.push_back(system->OnEssentialAssetBundlesDownloadProgress.Subscribe(
        [this](float i_progress)
        {
            // Progress means a download is under way, so an earlier "downloaded" state no longer
            // holds.
            m_bEssentialBundlesDownloaded = false;
            SetProgress(ELoadingProgress::AssetBundleDownloader, i_progress);
        }));
    m_bundleHandlers.push_back(system->OnEssentialAssetBundlesDownloaded.Subscribe(
        [this]
        {
            // Releases the wait in DownloadAssetBundles and, through it, the tasks that depend on
            // the bundles.
            m_bEssentialBundlesDownloaded = true;
            SetProgress(ELoadingProgress::AssetBundleDownloader, 1.0f);
            SendOlderEvent("bundle_download_finished");
        }));
    // A retry is reported as not final and shows no popup; having no network is final and does.
    m_bundleHandlers.push_back(system->OnFailingAndRetrying.Subscribe([this] { OnBundleFailure(false); }));
    m_bundleHandlers.push_back(system->OnFailureDueToNoNetwork.Subscribe([this] { OnBundleFailure(true); }));
}

void BootSeq::OnBundleFailure(bool i_bFinal)
{
    // A failure can come long before LoadScenes initialises localisation in full, so the language
    // is set up early for the popup's text.
    EarlyLanguageSetUp();
    // Keeps the download task waiting until a later attempt succeeds.
    m_bEssentialBundlesDownloaded = false;
    HideSplashLogo();
    // A final failure leaves the system shut down: the popup's button starts it again.
    if (ConnectionRetryPopup* popup = m_connectionRetryPopup.Get(); i_bFinal && popup != nullptr)
    {
        popup->Show();
    }
}

void BootSeq::EarlyLanguageSetUp() const
{
    if (auto* localisation = Localisation())
    {
        localisation->InitLanguageDuringEarlyAppStartup();
    }
}

void BootSeq::HideSplashLogo() const
{
    const SplashPanel* panel = m_splashPanel.Get();
    if (engine::CanvasGroup* logo = panel != nullptr ? panel->GetSplashLogoCanvasGroup() : nullptr)
    {
        logo->SetAlpha(0.0f);
    }
}

engine::Routine BootSeq::BeginBootSequenceTasks()
{
    BootMetrics& metrics = Metrics();
    metrics.StartTimer(EBootMetricTimer::Total);
    metrics.StartTimer(EBootMetricTimer::EarlyInit);
    if (SplashPanel* panel = m_splashPanel.Get())
    {
        panel->DoSplashLogoFadeOut();
    }

    // Instance stays null until the root object's Awake has published it, and nothing here fixes
    // which of the two comes first.
    co_await engine::WaitUntil([] { return GlobalManager::Instance() != nullptr; });
    // Does nothing if the root object's own Start has already initialised it; needed when the
    // scene flag leaves that to the boot.
    GlobalManager::Instance()->Init();
    co_await engine::WaitUntil(
        []
        {
            // The root is looked up anew on each poll instead of keeping a pointer across the
            // wait.
            const GlobalManager* root = GlobalManager::Instance();
            return root != nullptr && root->IsInitialised();
        });

    GlobalManager::Instance()->InitBuildInfo();
    EarlyLanguageSetUp();
    if (SplashPanel* panel = m_splashPanel.Get())
    {
        panel->ShowSplashLoadingSpinner();
    }
    metrics.StopTimer(EBootMetricTimer::EarlyInit);

    BuildTasks();
    // Update is called once per frame with this component, until it reports that the graph is
    // finished.
    while (!m_startupTasks.Update(*this))
    {
        // Logged only when the set of loading tasks changes; otherwise a slow task would write the
        // same line every frame.
        if (std::string loading = m_startupTasks.DebugGetLoadingTasksText(); loading != m_debugTasksLoadingStr)
        {
            m_debugTasksLoadingStr = std::move(loading);
            BriskoLogger::LogFmt(this, "Startup currently loading: {0}", m_debugTasksLoadingStr);
        }
        co_await engine::NextFrame();
    }

    // The total includes the time spent on the terms popup, which is one of the tasks, but not the
    // wait for the logo fade or the unloading below.
    metrics.StopTimer(EBootMetricTimer::Total);
    metrics.SendAnalytic();
    co_await engine::WaitUntil(
        [this]
        {
            const SplashPanel* panel = m_splashPanel.Get();
            // A panel that no longer exists counts as faded out, so it cannot hold the boot.
            return panel == nullptr || panel->IsFadedOut();
        });
    if (GlobalManager* root = GlobalManager::Instance())
    {
        root->SendSessionStartAnalyticEvent(false);
    }
    co_await engine::SceneManager::UnloadSceneAsync(SceneNames::SPLASH_SCENE);

    SendStartUpTaskEvent("scene_unloaded");
    // The member is emptied before the call, so the listener is told at most once and no pointer
    // to it stays behind.
    IBootSeqListener* listener = std::exchange(m_listener, nullptr);
    // A listener of the splash scene has gone with it.
    if (listener != nullptr && (!m_bListenerIsComponent || m_listenerComponent.Get() != nullptr))
    {
        listener->OnBootSequenceFinished();
    }
}

void BootSeq::BuildTasks()
{
    // Binds a member coroutine to this object and gives a callable; the body starts when the task
    // is run, not when it is added.
    const auto task = [this](engine::Routine (BootSeq::*i_body)())
    { return [this, i_body] { return (this->*i_body)(); }; };
    StartupTasks& tasks = m_startupTasks;
    // Add gives back a reference that later tasks name as a prerequisite. Tasks without
    // prerequisites, like this one, the profile, the identity and the bundles, can run side by
    // side.
    StartupTask& terms = tasks.Add("TOSAccept", task(&BootSeq::TOSAccept));
    StartupTask& profile = tasks.Add("LoadProfile", task(&BootSeq::LoadProfile));
    StartupTask& halvex = tasks.Add("StartHalvex", task(&BootSeq::StartHalvex));
    tasks.Add("StartAnalytics", task(&BootSeq::StartAnalytics), {&halvex});
    // Attribution waits for the terms as well as the identity, so it does not start while
    // acceptance is outstanding.
    tasks.Add("InitAttribution", task(&BootSeq::InitAttribution), {&terms, &halvex});
    StartupTask& bundles = tasks.Add("DownloadAssetBundles", task(&BootSeq::DownloadAssetBundles));
    // This task and the version check read values from the bundle system, so both come after the
    // download.
    tasks.Add("SetUpUserProperties", task(&BootSeq::SetUpUserProperties), {&bundles});
    tasks.Add("InitializeAds", task(&BootSeq::InitializeAds), {&bundles});
    // When the app is too old this task never finishes, so cloud sync, managers and scenes, which
    // depend on it, never start.
    StartupTask& minVersion = tasks.Add("CheckMinVersion", task(&BootSeq::CheckMinVersion), {&bundles});
    StartupTask& cloud =
        tasks.Add("TryCloudSync", task(&BootSeq::TryCloudSync), {&profile, &halvex, &bundles, &minVersion});
    StartupTask& managers =
        tasks.Add("LoadGameManagers", task(&BootSeq::LoadGameManagers), {&halvex, &bundles, &minVersion});
    // Through its prerequisites this also waits for the profile, the identity and the bundles, and
    // the localisation bundle used there needs the last of these.
    StartupTask& scenes = tasks.Add("LoadScenes", task(&BootSeq::LoadScenes), {&cloud, &minVersion, &managers});
    // Runs after the next scenes are loaded, so a slow time server does not delay their loading.
    tasks.Add("CheckForTimeServer", task(&BootSeq::CheckForTimeServer), {&managers, &scenes});
    StartupTask& capabilities =
        tasks.Add("DiscoverDeviceCapabilities", task(&BootSeq::DiscoverDeviceCapabilities), {&managers});
    tasks.Add("AutoPerformanceSetup", task(&BootSeq::AutoPerformanceSetup), {&capabilities});
}

engine::Routine BootSeq::TOSAccept()
{
    // Without a terms manager there is nothing to accept.
    TOSManager* terms = TOSManager::Instance().Get();
    if (terms == nullptr)
    {
        co_return;
    }
    // The data is loaded before asking whether acceptance is due, so the question is put to
    // up-to-date terms.
    terms->LoadTOSData();
    if (!terms->DoWeRequireTOSAcceptance())
    {
        co_return;
    }
    co_await engine::WaitForEndOfFrame();
    EarlyLanguageSetUp();
    Quellmoor::Features::TOS::UITOSPopup::ShowPopup();
    // The popup does not report back to this task; the manager's answer is polled until acceptance
    // is no longer required.
    co_await engine::WaitWhile(TermsRequired);
}

engine::Routine BootSeq::LoadProfile()
{
    Metrics().StartTimer(EBootMetricTimer::LoadProfile);
    Metrics().StopTimer(EBootMetricTimer::LoadProfile);
    SetProgress(ELoadingProgress::Profile, 1.0f);
    co_await engine::WaitForEndOfFrame();
}

engine::Routine BootSeq::StartHalvex()
{
    Metrics().StartTimer(EBootMetricTimer::StartHalvex);
    // Nothing is started here: the manager initialises itself in its own Start, and this task
    // waits until that has happened.
    co_await engine::WaitUntil(
        []
        {
            const GlobalManager* root = GlobalManager::Instance();
            const HalvexManager* halvex = root != nullptr ? root->GetHalvexManager() : nullptr;
            return halvex != nullptr && halvex->IsInitialised();
        });
    Metrics().StopTimer(EBootMetricTimer::StartHalvex);
    SendStartUpTaskEvent("halvex_init");
}

engine::Routine BootSeq::StartAnalytics()
{
    // Called for its effect, here and in InitAttribution. The two tasks have no order between
    // them, so whichever runs first makes sure that the id exists.
    InstallUserId::GetOrCreate();
    const GlobalManager* root = GlobalManager::Instance();
    engine::ObjectRef<Brisko::Services::Analytics::AnalyticsManager> analytics =
        root != nullptr ? root->GetAnalyticsManager() : nullptr;
    if (auto* manager = analytics.Get())
    {
        manager->Init(nullptr);
        // The reference is copied into the condition. It gives null once the manager is destroyed,
        // where a raw pointer kept across the frames would dangle, and a vanished manager counts
        // as done.
        co_await engine::WaitUntil(
            [analytics]
            {
                const auto* live = analytics.Get();
                return live == nullptr || live->IsInitialised();
            });
    }
    SendStartUpTaskEvent("analytics_init");
}

engine::Routine BootSeq::InitAttribution()
{
    InstallUserId::GetOrCreate();
    const GlobalManager* root = GlobalManager::Instance();
    engine::ObjectRef<Brisko::Services::AppAttribution::AppAttributionManager> attribution =
        root != nullptr ? root->GetAppAttributionManager() : nullptr;
    if (auto* manager = attribution.Get())
    {
        manager->Init(nullptr, false);
        // The same waiting pattern as for analytics: a manager that disappears ends the wait.
        co_await engine::WaitUntil(
            [attribution]
            {
                const auto* live = attribution.Get();
                return live == nullptr || live->IsInitialised();
            });
    }
    SendStartUpTaskEvent("attribution_init");
}

engine::Routine BootSeq::DownloadAssetBundles()
{
    co_await engine::WaitForEndOfFrame();
    Metrics().StartTimer(EBootMetricTimer::AssetBundleDownloader);
    if (const std::shared_ptr<AssetBundleSystem> system = Bundles())
    {
        // A system already running keeps its bundles and raises nothing new.
        m_bEssentialBundlesDownloaded = m_bEssentialBundlesDownloaded || system->IsReady();
        system->RuntimeInit();
        SendOlderEvent("bundle_download_started");
    }
    // There is no time limit: failures keep the flag false, and only a finished download ends the
    // wait if the system was not ready at the start.
    co_await engine::WaitUntil([this] { return m_bEssentialBundlesDownloaded; });
    Metrics().StopTimer(EBootMetricTimer::AssetBundleDownloader);
}

engine::Routine BootSeq::SetUpUserProperties()
{
    co_await engine::NextFrame();
    const std::shared_ptr<AssetBundleSystem> system = Bundles();
    if (auto* wrapper = Quellmoor::Analytics::AnalyticsWrapper::Get(); wrapper != nullptr && system)
    {
        // Major 3 and minor 12 are reported as "3.12".
        wrapper->SetUserProperty("remote_data_version",
                                 engine::text::Format("{0}.{1}", system->MajorVersion(), system->MinorVersion()));
    }
}

engine::Routine BootSeq::InitializeAds()
{
    SetProgress(ELoadingProgress::InitializeAds, 0.0f);
    const GlobalManager* root = GlobalManager::Instance();
    engine::ObjectRef<Quellmoor::Services::Ads::QuellmoorAdManager> ads =
        root != nullptr ? root->GetAdManager() : nullptr;
    if (auto* manager = ads.Get())
    {
        // The configuration comes from the built-in resources, as on the live road.
        manager->Init(ServiceInitSettings::NewFromEngineResourcesDir(),
                      std::make_shared<Quellmoor::Services::Ads::QuellmoorAdRuleManagerWrapper>(), false, false);
        // Waits for the manager and for its ad services, since the manager may report itself
        // initialised before they are.
        co_await engine::WaitUntil(
            [ads]
            {
                auto* live = ads.Get();
                return live == nullptr || (live->IsInitialised() && live->AreAllAdServicesInitialised());
            });
    }
    BriskoLogger::Log("InitializeAds", "Ads Initialized");
    SetProgress(ELoadingProgress::InitializeAds, 1.0f);
    SendStartUpTaskEvent("ads_init");
}

engine::Routine BootSeq::CheckMinVersion()
{
    constexpr const char* kTag = "CheckMinVersion";
    SetProgress(ELoadingProgress::MinVersionCheck, 0.0f);
    const std::shared_ptr<AssetBundleSystem> system = Bundles();
    // Without a network, or with local assets, there is no server to ask, so the check counts as
    // passed. Each way out that lets the boot go on sets the slot to 1, otherwise the bar would
    // stay short of full.
    if (Brisko::Toolbox::BasicConnectivity::ConnectivityUtils::NetworkReachability() ==
            engine::net::ENetworkReachability::NotReachable ||
        !system || system->Source() == AssetBundleSource::useLocalAssets)
    {
        SetProgress(ELoadingProgress::MinVersionCheck, 1.0f);
        co_return;
    }
    const std::shared_ptr<engine::net::HttpRequest> request =
        engine::net::HttpRequest::Get(system->RemoteAssetBundleSource() + kMinVersionPath);
    // A server that never answers must not hold the boot: the timeout is a network error.
    request->SetTimeout(kMinVersionTimeout);
    request->Send();
    // Polled by hand rather than with WaitUntil, so that the download progress reaches the bar
    // each frame.
    while (!request->IsDone())
    {
        SetProgress(ELoadingProgress::MinVersionCheck, request->GetDownloadProgress());
        co_await engine::NextFrame();
    }
    if (request->IsNetworkError() || request->IsHttpError())
    {
        // An HTTP error may carry no text; a 404 is then logged as "HTTP 404".
        const std::string error =
            request->GetError().empty() ? "HTTP " + std::to_string(request->GetResponseCode()) : request->GetError();
        BriskoLogger::LogErrorFmt(kTag, "Failed to check min version: {0}", error);
        // A failed request does not hold the boot; the same goes for version texts that do not
        // parse, below.
        SetProgress(ELoadingProgress::MinVersionCheck, 1.0f);
        co_return;
    }
    const std::optional<engine::text::Version> minimum = ParseMinAppVersion(request->GetBody());
    const std::string currentText = engine::Application::Version();
    const std::optional<engine::text::Version> current = engine::text::Version::Parse(currentText);
    if (!minimum || !current)
    {
        BriskoLogger::LogErrorFmt(kTag, "The version text does not parse (minimum '{0}', current '{1}')",
                                  minimum ? minimum->ToString() : "?", currentText);
        SetProgress(ELoadingProgress::MinVersionCheck, 1.0f);
        co_return;
    }
    // Only a minimum strictly above the current version stops the boot: version 1.4.0 passes a
    // minimum of 1.4.0 but not one of 1.5.0.
    if (!(*minimum > *current))
    {
        BriskoLogger::LogFmt(kTag, "Current version is {0} while min version is {1}. Version is good!", currentText,
                             minimum->ToString());
        SetProgress(ELoadingProgress::MinVersionCheck, 1.0f);
        SendStartUpTaskEvent("min_version_checked");
        co_return;
    }
    // Both strings go by reference into a coroutine. They stay alive because this routine is
    // suspended and the temporary lasts until the awaited call ends.
    co_await ForceAppUpdate(currentText, minimum->ToString());
}

// Shows the update popup and then never returns. Returning would complete the CheckMinVersion task
// and let the scenes load.
engine::Routine BootSeq::ForceAppUpdate(const std::string& i_current, const std::string& i_minimum)
{
    BriskoLogger::LogErrorFmt("CheckMinVersion",
                              "Game version is {0} and minimum version is {1}. The game must be updated!", i_current,
                              i_minimum);
    // The popup appears before LoadScenes has initialised localisation, so the language is set up
    // here first.
    EarlyLanguageSetUp();
    HideSplashLogo();
    if (ForceAppUpdatePopup* popup = m_forceAppUpdatePopup.Get())
    {
        popup->Show();
    }
    if (SplashPanel* panel = m_splashPanel.Get())
    {
        panel->HideSplashLoadingSpinner();
    }
    SetProgress(ELoadingProgress::MinVersionCheck, 0.0f);
    // The boot stops here: only an update of the app goes on.
    co_await engine::WaitUntil([] { return false; });
}

engine::Routine BootSeq::TryCloudSync()
{
    m_cloudSyncProgress->SetStage(0, kCloudSyncEstimateSeconds);
    // Runs beside this task and moves the bar by the estimate while the frames below are counted.
    // The handle is kept to stop it afterwards.
    const engine::RoutineHandle progress = StartCoroutine(m_cloudSyncProgress->ProgressRoutine());
    Metrics().StartTimer(EBootMetricTimer::TryCloudSync);
    for (int frame = 0; frame < kCloudSyncFrames; ++frame)
    {
        co_await engine::WaitForEndOfFrame();
    }
    Metrics().StopTimer(EBootMetricTimer::TryCloudSync);
    SetProgress(ELoadingProgress::CloudSync, 1.0f);
    // Left running, the estimate could write a lower value over the finished slot in a later
    // frame.
    StopCoroutine(progress);
}

engine::Routine BootSeq::LoadGameManagers()
{
    Metrics().StartTimer(EBootMetricTimer::LoadGameManagers);
    // Reaches the rule manager that GlobalManager::Init set through the base class, so the root
    // has to be initialised first; BeginBootSequenceTasks waits for that before building the
    // tasks.
    Brisko::Services::Rules::RuleManager::Get().Init(
        std::make_shared<Brisko::Toolbox::AssetUtils::ResourcesDirAsAssetSource>(), false);
    const GlobalManager* root = GlobalManager::Instance();
    if (auto* config = root != nullptr ? root->GetDeviceConfigData() : nullptr)
    {
        config->Load();
    }
    Metrics().StopTimer(EBootMetricTimer::LoadGameManagers);
    SetProgress(ELoadingProgress::LoadGameManagers, 1.0f);
    SendStartUpTaskEvent("game_managers_loaded");
    // Nothing is awaited in this body, so this statement is what makes the function a coroutine.
    co_return;
}

engine::Routine BootSeq::LoadScenes()
{
    SendStartUpTaskEvent("scenes_started");
    Metrics().StartTimer(EBootMetricTimer::LoadScenes);
    if (auto* localisation = Localisation())
    {
        // Full localisation comes from a bundle and is requested before the first scene starts to
        // load.
        localisation->Init(ServiceInitSettings::NewFromAssetBundleName("localisation"), true);
    }
    // A copy, since the loop is suspended between frames and the member could change meanwhile.
    const std::vector<std::string> scenes = m_scenesToLoadNext;
    for (std::size_t index = 0; index < scenes.size(); ++index)
    {
        const std::size_t slot = static_cast<std::size_t>(ELoadingProgress::LoadSceneFirst) + index;
        // Scenes load one after another, and additively, so the splash scene stays until the main
        // routine unloads it. The scene at index 1 reports to slot LoadSceneFirst + 1.
        const engine::AsyncOperation load =
            engine::SceneManager::LoadSceneAsync(scenes[index], engine::LoadSceneMode::Additive);
        while (!load.isDone())
        {
            SetProgress(slot, load.progress());
            co_await engine::NextFrame();
        }
        // The loop can end before a progress of 1 was reported, so the slot is filled explicitly.
        SetProgress(slot, 1.0f);
    }
    // The engine has one listener for the whole app, not one per camera: nothing to switch off.
    if (SplashPanel* panel = m_splashPanel.Get())
    {
        panel->HideSplashLoadingSpinner();
    }
    Metrics().StopTimer(EBootMetricTimer::LoadScenes);
    SendStartUpTaskEvent("scenes_loaded");
}

engine::Routine BootSeq::CheckForTimeServer()
{
    using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
    using Brisko::Toolbox::TimeUtils::NTPTime;
    SendStartUpTaskEvent("server_time_started");
    if (NTPTime::Instance() == nullptr)
    {
        BriskoLogger::Log("CheckForTimeServer", "Skipping NTPTime init");
        SendStartUpTaskEvent("server_time_failed");
        co_return;
    }
    Brisko::Toolbox::TimeUtils::GenericTimer timer;
    // The first pass without a valid time asks for a refresh and starts the timeout; later passes
    // wait for a valid time or for the timeout. Either way the task ends and just the reported
    // stage differs, so the boot does not depend on the server.
    while (true)
    {
        NTPTime* time = NTPTime::Instance();
        if (NTPTime::IsValid())
        {
            timer.Reset();
            timer.SwitchTimerOff();
            SendStartUpTaskEvent("server_time_checked");
            co_return;
        }
        if (!timer.IsTimerOn())
        {
            // The timer is started even if the time object has gone, so the task still ends by the
            // timeout.
            if (time != nullptr)
            {
                time->ForceRefresh();
            }
            timer.Reset();
            timer.StartTimer_WithTickDelay(m_ntpCheckTimeout, 0.0f, 0);
        }
        else
        {
            // A network that has just come back is worth a fresh attempt.
            if (ConnectivityUtils::NetworkReachabilityHasChanged(true) &&
                ConnectivityUtils::NetworkReachability() != engine::net::ENetworkReachability::NotReachable &&
                time != nullptr)
            {
                time->ForceRefresh();
            }
            // The extra refresh above does not restart the timer, so the whole wait stays within
            // m_ntpCheckTimeout. Unscaled time keeps it running when game time is slowed or
            // paused.
            timer.Process(engine::Time::unscaledDeltaTime());
            if (timer.IsTriggered())
            {
                BriskoLogger::LogError("CheckForTimeServer", "Failed to check for NTP server time due to timeout");
                timer.Reset();
                timer.SwitchTimerOff();
                SendStartUpTaskEvent("server_time_failed");
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
}

engine::Routine BootSeq::DiscoverDeviceCapabilities()
{
    const GlobalManager* root = GlobalManager::Instance();
    if (auto* capabilities = root != nullptr ? root->GetDeviceCapabilityManager() : nullptr)
    {
        capabilities->DetermineCapabilities();
    }
    // Sent whether or not there was a capability manager to ask, so the stage is reported in both
    // cases.
    SendStartUpTaskEvent("device_capability");
    co_return;
}

engine::Routine BootSeq::AutoPerformanceSetup()
{
    const GlobalManager* root = GlobalManager::Instance();
    if (auto* video = root != nullptr ? root->GetVideoSettingsManager() : nullptr)
    {
        video->SetFromPersistence();
    }
    SendStartUpTaskEvent("auto_performance_setup");
    // As in the other tasks without a wait, this keeps the function a coroutine.
    co_return;
}
