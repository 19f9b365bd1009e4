/*
 * Obtains asset bundles by name, keeps them in memory and loads assets and scenes out of them. The
 * asset loads in this header go through DownloadAssetBundle, whose success callback receives the
 * bundle. The plain forms load inside that callback. The Async forms start a routine on the
 * handler component, which waits a frame and then looks the bundle up again by name, so a handler
 * must exist by the time the bundle arrives. A run counter beside the started flag lets routines
 * notice that the start they belong to is over.
 */
#pragma once

#include "core/assets/AssetBundle.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Scene.h"
#include "engine/routine/Routine.h"
#include "shell/bundles/AssetBundleSystemManifest.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net
{
// A forward declaration is enough here, because the header only holds requests through shared_ptr
// and passes them by reference.
class HttpRequest;
}

namespace Brisko::GameFeatures::AssetBundleSystem
{

// Runs the system's routines; each frame it steps the system, and it stops the system when disabled.
class AssetBundleSystemHandler : public engine::Component
{
    ENGINE_COMPONENT(AssetBundleSystemHandler, "Brisko.GameFeatures.AssetBundleSystem.AssetBundleSystemHandler")

public:
    void Update() override;
    void OnDisable() override;
};

enum class AssetBundleSource : std::int32_t
{
    // The numbers are written out so that a new enumerator put in between does not shift the
    // existing ones.
    useLocalAssets = 0,
    downloadFromDevelopmentS3 = 1,
    downloadFromProductionS3 = 2,
};

enum class UnloadSceneOptions : std::int32_t
{
    None = 0,
    UnloadAllEmbeddedSceneObjects = 1,
};

// A loaded bundle file: its assets by name and type, the asset names in file order and its scenes (each
// scene asset's name is its path; its text names the registered scene it builds).
class ContentBundle : public Toolbox::AssetUtils::AssetBundle
{
public:
    using AssetBundle::AssetBundle;

    // Tries each recorded name as a T, in file order, and leaves out those for which LoadAsset
    // gives null. With names a, b and c where b is not available as a T, the result holds a and c.
    // It is empty when nothing matches.
    template <typename T>
    [[nodiscard]] std::vector<std::shared_ptr<const T>> LoadAllAssets() const
    {
        std::vector<std::shared_ptr<const T>> assets;
        for (const std::string& name : m_assetNames)
        {
            // Skipping makes positions in the result differ from positions in m_assetNames, so a
            // caller cannot match the two by index.
            if (std::shared_ptr<const T> asset = LoadAsset<T>(name))
            {
                assets.push_back(std::move(asset));
            }
        }
        return assets;
    }
    // Returns a reference into the bundle, so it is valid only while the bundle is alive; copy the
    // list to keep it longer.
    [[nodiscard]] const std::vector<std::string>& GetAllScenePaths() const { return m_scenePaths; }
    // The registered scene behind a path; empty when the bundle has no such scene.
    [[nodiscard]] std::string SceneNameForPath(std::string_view i_path) const;

    // Records the name only and stores no asset; LoadAllAssets finds an asset only if its name was
    // added here. Nothing filters duplicates, so a name added twice makes LoadAllAssets return its
    // asset twice.
    void AddName(std::string i_name) { m_assetNames.push_back(std::move(i_name)); }
    void AddScene(std::string i_path, std::string i_sceneName);

private:
    std::vector<std::string> m_assetNames;
    std::vector<std::string> m_scenePaths;
    // The std::less<> comparator allows a lookup by string_view without building a temporary
    // string.
    std::map<std::string, std::string, std::less<>> m_sceneNames;
};

// Fetches content bundles from the shipped "LocalAssetBundles" folder or a content server, holds them by
// name and hands them out. A settings asset: one instance, registered under "AssetBundleSystem".
class AssetBundleSystem : public Toolbox::Logging::IBriskoLoggerUser
{
public:
    using Bundle = std::shared_ptr<ContentBundle>;
    using OnBundle = std::function<void(Bundle)>;
    using OnProgress = std::function<void(float)>;
    using OnFail = std::function<void(const std::string&)>;
    using OnRetry = std::function<void()>;

    enum class SystemStatus : std::int32_t
    {
        WaitingToInitialize = 0,
        GettingMajorVersion = 1,
        GettingMinorVersion = 2,
        GettingCurrentManifest = 3,
        DownloadingEssentialBundles = 4,
        Initialized = 5,
        FailedDueToNoNetwork = 6,
        FailedDueToInternalError = 7,
    };
    // Unknown is the starting value of both m_minorVersionSource and
    // m_currentCustomManifestSource, so it stands for a source that has not been settled.
    enum class DownloadSource : std::int32_t
    {
        Unknown = 0,
        FromLocal = 1,
        FromCache = 2,
        FromRemote = 3,
        FromPatch = 4,
    };

    static constexpr std::string_view StaticTypeName() { return "AssetBundleSystem"; }
    static constexpr const char* kTag = "AssetBundleSystem";
    // Bodies of a version reply and of a bundle above these sizes are refused.
    static constexpr std::size_t kMaxVersionReplyBytes = 64;
    // The product is worked out in unsigned int and comes to 67108864, which fits. A limit of
    // 4096u * 1024u * 1024u would wrap to 0 where unsigned int has 32 bits, so cast to std::size_t
    // first when raising it that far.
    static constexpr std::size_t kMaxBundleBytes = 64u * 1024u * 1024u;

    AssetBundleSystem();
    ~AssetBundleSystem() override;
    // Not copyable, because the Async loads capture this and their routines look bundles up in
    // this very instance; a copy would share none of that work.
    AssetBundleSystem(const AssetBundleSystem&) = delete;
    AssetBundleSystem& operator=(const AssetBundleSystem&) = delete;

    std::string GetLoggerUserTypeName() const override { return kTag; }

    void RuntimeInit();
    void RuntimeDeInit();
    void RuntimeUpdate();

    // Only the success callback has no default. The others may be empty, and calling an empty
    // std::function throws, so each must be tested before it is called.
    void DownloadAssetBundle(const std::string& i_name, OnBundle i_onSuccess, OnProgress i_onProgress = {},
                             OnFail i_onFail = {}, OnRetry i_onRetry = {});
    bool IsAssetBundleDownloaded(const std::string& i_name) const;
    bool IsAssetBundleDownloading(const std::string& i_name) const;
    bool IsAssetBundleDownloadingOrDownloaded(const std::string& i_name) const;
    float GetBundleDownloadProgress(const std::string& i_name) const;
    // The result tells whether o_bundle may be used. AssetBundleLoadRoutine relies on it after its
    // wait, when an earlier check no longer counts.
    bool TryGetDownloadedAssetBundle(const std::string& i_name, Bundle& o_bundle) const;
    // The optional lets a caller tell that there is no list at all from a list that is empty.
    std::optional<std::vector<std::string>> GetAssetBundleNames() const;
    const AssetBundleSystemManifestBundle* GetManifestBundle(const std::string& i_name) const;
    DownloadSource GetBundleDownloadSource(const std::string& i_name) const;
    void UnloadAssetBundle(const std::string& i_name, bool i_bUnloadAllLoadedObjects);
    void UnloadAllAssetBundles(bool i_bUnloadAllLoadedObjects);

    // Loading out of bundles. Each first obtains the bundle through DownloadAssetBundle; the Async forms load
    // in a routine on the handler and report download x 0.5, then 0.5 + load x 0.5.
    template <typename T>
    void LoadAssetFromBundle(const std::string& i_bundle, const std::string& i_asset,
                             std::function<void(std::shared_ptr<const T>)> i_onLoaded,
                             const OnProgress& i_onProgress = {}, const OnFail& i_onFail = {},
                             const OnRetry& i_onRetry = {})
    {
        // The asset name and the callback are captured by value, since the bundle may arrive long
        // after this call has returned and references to the arguments would dangle.
        DownloadAssetBundle(
            i_bundle,
            [i_asset, i_onLoaded](const Bundle& i_loaded)
            {
                // The bundle is used without a test, so DownloadAssetBundle must hand a non-null
                // one to its success callback. The result of LoadAsset is passed on as it is: a
                // null asset reaches i_onLoaded and does not trigger i_onFail.
                std::shared_ptr<const T> asset = i_loaded->LoadAsset<T>(i_asset);
                if (i_onLoaded)
                {
                    i_onLoaded(std::move(asset));
                }
            },
            i_onProgress, i_onFail, i_onRetry);
    }
    template <typename T>
    void LoadAllAssetsFromBundle(const std::string& i_bundle,
                                 std::function<void(std::vector<std::shared_ptr<const T>>)> i_onLoaded,
                                 const OnProgress& i_onProgress = {}, const OnFail& i_onFail = {},
                                 const OnRetry& i_onRetry = {})
    {
        DownloadAssetBundle(
            i_bundle,
            [i_onLoaded](const Bundle& i_loaded)
            {
                // Loads even when i_onLoaded is empty, in which case the list is dropped. A bundle
                // without a matching asset gives an empty list, not a failure.
                std::vector<std::shared_ptr<const T>> assets = i_loaded->LoadAllAssets<T>();
                if (i_onLoaded)
                {
                    i_onLoaded(std::move(assets));
                }
            },
            i_onProgress, i_onFail, i_onRetry);
    }
    template <typename T>
    void LoadAssetFromBundleAsync(const std::string& i_bundle, const std::string& i_asset,
                                  std::function<void(std::shared_ptr<const T>)> i_onLoaded,
                                  const OnProgress& i_onProgress = {}, const OnFail& i_onFail = {},
                                  const OnRetry& i_onRetry = {})
    {
        // The download gets the first half of the progress range and the load the second: a
        // download at 0.6 is reported as 0.3, and the load's 0 as 0.5. The load reports nothing
        // after that 0, so take completion from i_onLoaded and do not wait for progress to reach
        // 1.
        DownloadAssetBundle(
            i_bundle,
            [this, i_bundle, i_asset, i_onLoaded, i_onProgress](const Bundle&)
            {
                // The bundle handed to the callback is ignored and only its name goes on, because
                // the routine has to look it up again after its wait. The error text is built
                // here, where both names are at hand. Since this is captured, the system has to
                // outlive the pending download.
                StartLoadAsync<std::shared_ptr<const T>>(
                    i_bundle, [i_asset](const Bundle& i_loaded) { return i_loaded->LoadAsset<T>(i_asset); }, i_onLoaded,
                    SecondHalf(i_onProgress),
                    "Failed to load asset " + i_asset + " because bundle " + i_bundle + " is not downloaded...");
            },
            FirstHalf(i_onProgress), i_onFail, i_onRetry);
    }
    template <typename T>
    void LoadAllAssetsFromBundleAsync(const std::string& i_bundle,
                                      std::function<void(std::vector<std::shared_ptr<const T>>)> i_onLoaded,
                                      const OnProgress& i_onProgress = {}, const OnFail& i_onFail = {},
                                      const OnRetry& i_onRetry = {})
    {
        DownloadAssetBundle(
            i_bundle,
            [this, i_bundle, i_onLoaded, i_onProgress](const Bundle&)
            {
                // R is spelled out because it cannot be deduced from a lambda passed as a
                // std::function. The load lambda captures nothing, as it needs no asset name.
                StartLoadAsync<std::vector<std::shared_ptr<const T>>>(
                    i_bundle, [](const Bundle& i_loaded) { return i_loaded->LoadAllAssets<T>(); }, i_onLoaded,
                    SecondHalf(i_onProgress),
                    "Failed to load all assets because bundle " + i_bundle + " is not downloaded...");
            },
            FirstHalf(i_onProgress), i_onFail, i_onRetry);
    }
    void LoadAllScenePathsFromAssetBundle(const std::string& i_bundle,
                                          const std::function<void(const std::vector<std::string>&)>& i_onLoaded,
                                          const OnProgress& i_onProgress = {}, const OnFail& i_onFail = {},
                                          const OnRetry& i_onRetry = {});
    // The index counts from 0 through the bundle's scene paths, so a bundle with two scenes takes
    // 0 and 1.
    void LoadSceneFromAssetBundle(const std::string& i_bundle, int i_sceneIndex, engine::LoadSceneMode i_eMode,
                                  const std::function<void()>& i_onDone = {}, const OnProgress& i_onProgress = {},
                                  const OnFail& i_onFail = {}, const OnRetry& i_onRetry = {});
    void LoadSceneFromAssetBundleAsync(const std::string& i_bundle, int i_sceneIndex, engine::LoadSceneMode i_eMode,
                                       const std::function<void()>& i_onDone = {}, const OnProgress& i_onProgress = {},
                                       const OnFail& i_onFail = {}, const OnRetry& i_onRetry = {});
    void UnloadSceneFromAssetBundleAsync(const std::string& i_bundle, int i_sceneIndex, UnloadSceneOptions i_eOptions,
                                         std::function<void()> i_onDone = {}, OnProgress i_onProgress = {});
    bool SetActiveSceneFromAssetBundle(const std::string& i_bundle, int i_sceneIndex);

    SystemStatus Status() const { return m_status; }
    DownloadSource MinorVersionSource() const { return m_minorVersionSource; }
    DownloadSource CurrentCustomManifestSource() const { return m_currentCustomManifestSource; }
    // Holds no value until an error has been stored. The reference shows the live member, so copy
    // it to keep one particular message.
    const std::optional<std::string>& Error() const { return m_error; }
    AssetBundleSource Source() const { return m_source; }
    // Only stores the choice; it does not restart the system or fetch anything again.
    void SetSource(AssetBundleSource i_eSource) { m_source = i_eSource; }
    int MajorVersion() const { return m_majorVersion; }
    int MinorVersion() const { return m_minorVersion; }
    bool IsReady() const { return m_isReady; }
    bool AutoBuildLocalBundles() const { return m_autoBuildLocalBundles; }
    const std::string& RemoteAssetBundleSource() const { return m_remoteAssetBundleSource; }
    // Can be null, as StartLoadAsync allows for, so test it before use.
    AssetBundleSystemHandler* Handler() const { return m_handler.Get(); }

    // A bundle name is one plain path segment: letters, digits, "_", "." and "-", never "..".
    static bool IsSafeBundleName(std::string_view i_name);
    // Where fetched bundles are kept, one file per content hash.
    static std::string CacheFolder();

    engine::Event<> OnEssentialAssetBundlesDownloaded{"OnEssentialAssetBundlesDownloaded"};
    engine::Event<float> OnEssentialAssetBundlesDownloadProgress{"OnEssentialAssetBundlesDownloadProgress"};
    engine::Event<> OnFailingAndRetrying{"OnFailingAndRetrying"};
    engine::Event<> OnNoLongerFailingAndRetrying{"OnNoLongerFailingAndRetrying"};
    engine::Event<> OnFailureDueToNoNetwork{"OnFailureDueToNoNetwork"};
    engine::Event<const std::string&> OnInitializationError{"OnInitializationError"};

    // Settings.
    AssetBundleSource m_source = AssetBundleSource::useLocalAssets;
    std::string m_developmentS3Bucket;
    std::string m_productionS3Bucket;
    int m_maximumConcurrentDownloads = 10;
    bool m_verboseLogging = false;
    bool m_autoBuildLocalBundles = true;
    bool m_retryFailedDownloads = false;
    float m_initialRetryInterval = 0.5f;
    float m_retryIntervalMultiplier = 2.0f;
    int m_maximumRetries = 4;

private:
    // The state of one bundle's download. The callbacks are lists so that several callers asking
    // for the same bundle can wait on one request. The flag starts false and the request null, so
    // a record can exist before its transfer does.
    struct AssetBundleSystemDownload
    {
        bool downloading = false;
        std::shared_ptr<engine::net::HttpRequest> webRequest;
        std::vector<OnBundle> onSuccess;
        std::vector<OnProgress> onProgress;
        float progress = 0.0f;
        std::vector<OnFail> onFail;
        std::vector<OnRetry> onRetry;
    };

    // With an input of 0.8, FirstHalf reports 0.4 and SecondHalf reports 0.9, so a caller sees one
    // rising range across download and load.
    static OnProgress FirstHalf(const OnProgress& i_onProgress);
    static OnProgress SecondHalf(const OnProgress& i_onProgress);
    // The registered scene at a path index of a bundle; empty, with the error logged, when out of range.
    static std::string SceneAt(const Bundle& i_bundle, const std::string& i_bundleName, int i_sceneIndex);

    // Turns a finished download into a load routine on the handler. R is what the load produces:
    // one asset pointer or a list of them.
    template <typename R>
    void StartLoadAsync(const std::string& i_bundle, std::function<R(const Bundle&)> i_load,
                        std::function<void(R)> i_onDone, OnProgress i_onProgress, std::string i_notHeldError)
    {
        // Fetched at the moment of use, since the bundle may arrive long after the request was
        // made and the handler may be gone by then.
        AssetBundleSystemHandler* handler = m_handler.Get();
        if (handler == nullptr)
        {
            // Without a handler nothing can drive the routine. This is reported as a failure of
            // the system as a whole: the caller's i_onFail was not passed this far, and i_onDone
            // does not run.
            FailDueToInternalError("Trying to start asset bundle download with no handler...");
            return;
        }
        // The routine takes its parameters by value and the arguments are moved into them. It
        // continues after this function has returned, so reference parameters would dangle after
        // the first co_await.
        handler->StartCoroutine(AssetBundleLoadRoutine<R>(i_bundle, std::move(i_load), std::move(i_onDone),
                                                          std::move(i_onProgress), std::move(i_notHeldError)));
    }
    // Bundle assets are in memory once the bundle is held, so the load reports 0 at once and ends a frame later.
    template <typename R>
    engine::Routine AssetBundleLoadRoutine(std::string i_bundle, std::function<R(const Bundle&)> i_load,
                                           std::function<void(R)> i_onDone, OnProgress i_onProgress,
                                           std::string i_notHeldError)
    {
        // Checked before any progress is reported, so a load whose bundle is already gone ends
        // with a log entry only; neither i_onProgress nor i_onDone is called.
        if (!IsAssetBundleDownloaded(i_bundle))
        {
            LogNotHeld(i_notHeldError);
            co_return;
        }
        if (i_onProgress)
        {
            i_onProgress(0.0f);
        }
        // Other code runs during this frame and may unload the bundle, so nothing learned before
        // this point can be relied on after it.
        co_await engine::NextFrame();
        // Looked up only after the wait. Taking it earlier would keep an unloaded bundle alive and
        // load from it. From here on this local shared_ptr keeps the bundle alive through i_load,
        // even if the system lets go of it.
        Bundle bundle;
        if (!TryGetDownloadedAssetBundle(i_bundle, bundle))
        {
            LogNotHeld(i_notHeldError);
            co_return;
        }
        // The whole load happens in this one call, within a single frame, so a large bundle is not
        // spread over several.
        R result = i_load(bundle);
        if (i_onDone)
        {
            i_onDone(std::move(result));
        }
    }
    static void LogNotHeld(const std::string& i_error);
    void StartSceneOperation(bool i_bLoad, const std::string& i_sceneName, engine::LoadSceneMode i_eMode,
                             std::function<void()> i_onDone, OnProgress i_onProgress);
    // Takes the scene name and callbacks by value for the same reason as AssetBundleLoadRoutine:
    // they are needed after the starting call has returned.
    engine::Routine SceneAsyncRoutine(bool i_bLoad, std::string i_sceneName, engine::LoadSceneMode i_eMode,
                                      std::function<void()> i_onDone, OnProgress i_onProgress);

    // The number of the start travels with the routine, so that it can be compared through
    // IsRunning once a wait is over.
    engine::Routine OnRuntimeInit(std::uint64_t i_run);
    void GetMajorVersion();
    engine::Routine GetMinorVersion();
    void SetMinorVersionFromResources();
    engine::Routine GetAssetBundleSystemManifest(std::uint64_t i_run);
    void SetRemoteManifestToLocal();
    engine::Routine DownloadEssentialBundles();
    void StartDownloadingAssetBundle(const std::string& i_name);
    engine::Routine AssetBundleDownloadRoutine(std::string i_name, std::uint64_t i_run);
    std::string GetAssetBundlePath(const std::string& i_name) const;
    // Waits for one GET of at most i_maxBytes into m_initWebRequest; the body when it succeeded.
    engine::Routine FetchInitText(std::string i_url, std::size_t i_maxBytes, std::optional<std::string>& o_body);
    // The bundle of a finished server reply, after the size and hash checks; null with o_error otherwise.
    Bundle BundleFromReply(const std::string& i_name, const engine::net::HttpRequest& i_request, std::string& o_error);
    void OnBundleDownloadSuccess(const std::string& i_name, const Bundle& i_bundle);
    void OnBundleDownloadProgress(const std::string& i_name, float i_progress);
    void OnBundleDownloadRetry(const std::string& i_name);
    void OnBundleDownloadFailed(const std::string& i_name, const std::string& i_error);
    void FailDueToInternalError(const std::string& i_error);
    void FailDueToNoNetwork();
    void FailDueToNoNetworkAndInternalError(const std::string& i_error);
    // Both tests are needed. A routine from start 1 still running after a stop and a new start
    // finds m_isInit true again, but m_run is 2, so the answer is false. After a stop without a
    // new start, m_isInit alone gives false.
    bool IsRunning(std::uint64_t i_run) const { return m_isInit && m_run == i_run; }
    void VerboseLog(std::string_view i_message) const;

    std::vector<engine::Subscription> m_builtInHandlers;

    SystemStatus m_status = SystemStatus::WaitingToInitialize;
    bool m_isInit = false;
    // Counts starts, so a routine of an earlier start sees that it is over.
    std::uint64_t m_run = 0;
    DownloadSource m_minorVersionSource = DownloadSource::Unknown;
    DownloadSource m_currentCustomManifestSource = DownloadSource::Unknown;
    std::string m_localAssetbundleSource;
    std::string m_remoteAssetBundleSource;
    std::shared_ptr<engine::net::HttpRequest> m_initWebRequest;
    // A reference that may come back empty, so go through Get() and test the result each time
    // instead of keeping the raw pointer across frames.
    engine::ObjectRef<AssetBundleSystemHandler> m_handler;
    std::shared_ptr<AssetBundleSystemManifest> m_localCustomManifest;
    std::shared_ptr<AssetBundleSystemManifest> m_remoteCustomManifest;
    bool m_isReady = false;
    // Both versions start at -1, meaning not known yet; 0 is therefore free to be a real version.
    int m_majorVersion = -1;
    int m_minorVersion = -1;
    std::string m_currentPlatform;
    int m_currentConcurrentDownloads = 0;
    std::vector<std::string> m_assetBundleNamesToDownloadInUpdate;
    bool m_notifiedFailingDueToRetrying = false;
    std::optional<std::string> m_error;
    // Keyed by bundle name, so a name has at most one record. A std::map leaves references to its
    // other records valid when one is added or erased; a change to a vector or a flat map would
    // lose that.
    std::map<std::string, AssetBundleSystemDownload> m_activeDownloads;
    // Removing an entry drops only the system's own share: a caller that still holds the Bundle
    // keeps it alive.
    std::map<std::string, Bundle> m_downloadedAssetBundles;
};

// The asset bundle built from a bundle file's bytes: text, XML and JSON assets as text assets, images
// and scene descriptions as raw bytes by name. Null with the reason when the file is refused.
AssetBundleSystem::Bundle LoadBundleFromBytes(const std::string& i_name, std::span<const std::uint8_t> i_bytes,
                                              std::string* o_error);

} // namespace Brisko::GameFeatures::AssetBundleSystem
