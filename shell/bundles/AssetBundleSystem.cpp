/*
 * Finds out which version of the game's asset bundles to use, gets the matching manifest, loads
 * the essential bundles and then serves later bundle requests. RuntimeInit creates a handler
 * object whose coroutines run the start-up steps in OnRuntimeInit and one
 * AssetBundleDownloadRoutine per bundle. A request is first recorded in m_activeDownloads, and the
 * routine then fills it from the shipped files, the disk cache or the server and moves the result
 * to m_downloadedAssetBundles. RuntimeUpdate starts recorded requests, but only once start-up has
 * set m_isReady. A final failure tears everything down through RuntimeDeInit, so routines check
 * IsRunning with their own run number after they wait.
 */
#include "shell/bundles/AssetBundleSystem.h"

#include "core/connectivity/ConnectivityUtils.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/singletons/SingletonAsset.h"
#include "engine/bundle/BundleFile.h"
#include "engine/device/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/net/HttpRequest.h"
#include "engine/object/GameObject.h"
#include "engine/text/UrlEscape.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

namespace Brisko::GameFeatures::AssetBundleSystem
{
namespace
{
using Toolbox::Logging::BriskoLogger;
using Connectivity = Toolbox::BasicConnectivity::ConnectivityUtils;

// Applies to the version and manifest requests, so a slow server delays start-up by about a second
// for each before the fallbacks are used. Bundle requests do not use it; they are ended by the
// stall check instead.
constexpr std::chrono::milliseconds kInitRequestTimeout{1000};
constexpr float kStallSeconds = 2.0f;
// Smallest change that counts as progress. It limits how often callbacks run, and in the download
// loop it also decides whether a transfer is still moving.
constexpr float kProgressStep = 0.01f;

std::string WithSlash(std::string i_text)
{
    if (i_text.empty() || i_text.back() != '/')
    {
        i_text += '/';
    }
    return i_text;
}

// Any state other than NotReachable counts as online, so start-up asks the server first and turns
// to cached version data only when there is no network at all.
bool IsReachable()
{
    return Connectivity::NetworkReachability() != Connectivity::EReachability::NotReachable;
}

// Accepts exactly 32 hex digits in either case. The hash becomes a file name in the cache folder,
// so a missing or malformed one has to be caught before that path is built.
bool IsHexHash(std::string_view i_hash)
{
    return i_hash.size() == 32 &&
           std::all_of(i_hash.begin(), i_hash.end(),
                       [](char i_c) { return std::isxdigit(static_cast<unsigned char>(i_c)) != 0; });
}

std::string LowerCase(std::string i_text)
{
    std::transform(i_text.begin(), i_text.end(), i_text.begin(),
                   [](char i_c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(i_c))); });
    return i_text;
}

// A 32-bit decimal integer with optional surrounding white space and sign.
std::optional<int> ParseInt32(std::string_view i_text)
{
    // The cast to unsigned char matters: isspace has undefined behaviour for negative values,
    // which plain char can hold for bytes above 127.
    const auto space = [](char i_c) { return std::isspace(static_cast<unsigned char>(i_c)) != 0; };
    while (!i_text.empty() && space(i_text.front()))
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && space(i_text.back()))
    {
        i_text.remove_suffix(1);
    }
    // from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
    if (!i_text.empty() && i_text.front() == '+')
    {
        i_text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(i_text.data(), i_text.data() + i_text.size(), value);
    // The end check rejects trailing text, so " +42\n" gives 42 while "4x" gives nothing. A value
    // beyond the int range, such as 99999999999, is reported through error and also gives nothing.
    if (i_text.empty() || error != std::errc() || end != i_text.data() + i_text.size())
    {
        return std::nullopt;
    }
    return value;
}

// Empty callbacks are skipped because DownloadAssetBundle stores the success callback even when
// the caller gave none. Pass a list that the callbacks cannot reach, such as a copy or one moved
// out of m_activeDownloads, since adding to the list during the loop would invalidate its
// iterators.
template <typename F, typename... Args>
void CallAll(const std::vector<F>& i_callbacks, const Args&... i_args)
{
    for (const F& callback : i_callbacks)
    {
        if (callback)
        {
            callback(i_args...);
        }
    }
}
} // namespace

void AssetBundleSystemHandler::Update()
{
    if (const auto system = Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::Instance())
    {
        system->RuntimeUpdate();
    }
}

void AssetBundleSystemHandler::OnDisable()
{
    if (const auto system = Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::Instance())
    {
        system->RuntimeDeInit();
    }
}

// Returns null when the bytes cannot be read as a bundle, leaving the reason to Read through
// o_error. Callers that do not need the reason pass a null o_error.
AssetBundleSystem::Bundle LoadBundleFromBytes(const std::string& i_name, std::span<const std::uint8_t> i_bytes,
                                              std::string* o_error)
{
    const auto assets = engine::bundle::BundleFile::Read(i_bytes, o_error);
    if (!assets)
    {
        return nullptr;
    }
    auto bundle = std::make_shared<ContentBundle>(i_name);
    for (const engine::bundle::BundleAsset& asset : *assets)
    {
        bundle->AddName(asset.m_sName);
        switch (asset.m_eKind)
        {
        case engine::bundle::EAssetKind::Text:
        case engine::bundle::EAssetKind::Xml:
        case engine::bundle::EAssetKind::Json:
            bundle->AddTextAsset(asset.m_sName, std::string(asset.m_bytes.begin(), asset.m_bytes.end()));
            break;
        // A scene is stored twice: as scene text here and, by falling through, as a raw asset like
        // an image. Text, Xml and Json assets are stored as text only.
        case engine::bundle::EAssetKind::Scene:
            bundle->AddScene(asset.m_sName, std::string(asset.m_bytes.begin(), asset.m_bytes.end()));
            [[fallthrough]];
        case engine::bundle::EAssetKind::Image:
            // The asset is copied into its own shared object because the parsed list goes away
            // when this function returns.
            bundle->AddAsset<engine::bundle::BundleAsset>(asset.m_sName,
                                                          std::make_shared<const engine::bundle::BundleAsset>(asset));
            break;
        }
    }
    return bundle;
}

AssetBundleSystem::AssetBundleSystem()
{
    // These default handlers are subscribed once per system object. RuntimeDeInit leaves
    // m_builtInHandlers alone, so the logging still works after a shutdown and a new RuntimeInit.
    m_builtInHandlers.push_back(OnEssentialAssetBundlesDownloaded.Subscribe(
        [] { BriskoLogger::Log(kTag, "Essential asset bundles finished downloading"); }));
    m_builtInHandlers.push_back(OnEssentialAssetBundlesDownloadProgress.Subscribe([](float) {}));
    m_builtInHandlers.push_back(OnFailingAndRetrying.Subscribe([] {}));
    m_builtInHandlers.push_back(OnNoLongerFailingAndRetrying.Subscribe([] {}));
    m_builtInHandlers.push_back(OnFailureDueToNoNetwork.Subscribe(
        [] { BriskoLogger::LogError(kTag, "Failure due to no network connection. End-user should be notified!"); }));
    m_builtInHandlers.push_back(OnInitializationError.Subscribe(
        [](const std::string& i_error)
        {
            BriskoLogger::LogErrorFmt(
                kTag, "There was an error during initialization, and the asset bundle system has shut down: {0}",
                i_error);
        }));
}

AssetBundleSystem::~AssetBundleSystem()
{
    // Coroutines on the handler use this object, so they must be stopped before its members are
    // destroyed.
    RuntimeDeInit();
}

// Allows 1 to 255 letters, digits, underscores, dots and hyphens, with no two dots in a row. The
// name is appended to a folder path for local bundles, so a path separator must not get through:
// "ui_main-2" passes, while "a/b" and "a..b" are refused.
bool AssetBundleSystem::IsSafeBundleName(std::string_view i_name)
{
    if (i_name.empty() || i_name.size() > 255 || i_name.find("..") != std::string_view::npos)
    {
        return false;
    }
    return std::all_of(i_name.begin(), i_name.end(),
                       [](char i_c) {
                           return std::isalnum(static_cast<unsigned char>(i_c)) != 0 || i_c == '_' || i_c == '.' ||
                                  i_c == '-';
                       });
}

std::string AssetBundleSystem::CacheFolder()
{
    return WithSlash(engine::DataFolder::Path()) + "AssetBundleCache/";
}

void AssetBundleSystem::VerboseLog(std::string_view i_message) const
{
    if (m_verboseLogging)
    {
        BriskoLogger::Log(kTag, i_message);
    }
}

void AssetBundleSystem::RuntimeInit()
{
    if (m_isInit)
    {
        return;
    }
    RuntimeDeInit();
    engine::GameObject& object = engine::GameObject::Create("AssetBundleSystemHandler");
    m_handler = &object.AddComponent<AssetBundleSystemHandler>();
    // The handler has to survive scene changes, because downloads and start-up run as its
    // coroutines.
    engine::DontDestroyOnLoad(object);
    m_isInit = true;
    // The number goes up with each start and RuntimeDeInit does not reset it. A routine left from
    // an earlier run therefore carries an older number than the current one, even if the system
    // has been started again.
    ++m_run;
    m_handler->StartCoroutine(OnRuntimeInit(m_run));
}

// Returns the system to its state before RuntimeInit, after which RuntimeInit may be called again.
// Pending download requests are dropped without calling their callbacks.
void AssetBundleSystem::RuntimeDeInit()
{
    if (!m_isInit)
    {
        return;
    }
    // Cleared before anything else because the handler's OnDisable calls this method too. With the
    // flag already false, such a nested call returns at once instead of tearing down half-cleared
    // state.
    m_isInit = false;
    if (AssetBundleSystemHandler* handler = m_handler.Get())
    {
        // A routine stopped from inside itself is only marked; its frames go once it yields.
        handler->StopAllCoroutines();
        engine::Destroy(&handler->gameObject());
    }
    m_handler = nullptr;
    m_localCustomManifest.reset();
    m_remoteCustomManifest.reset();
    if (m_initWebRequest)
    {
        m_initWebRequest->Abort();
        m_initWebRequest.reset();
    }
    // Only the requests are aborted inside the loop; the entries are removed afterwards, so the
    // map does not change while it is being walked.
    for (auto& [name, download] : m_activeDownloads)
    {
        if (download.webRequest)
        {
            download.webRequest->Abort();
        }
    }
    m_activeDownloads.clear();
    // Routines that are stopped, or that leave because IsRunning failed, do not give back their
    // download slot. This reset does it for them.
    m_currentConcurrentDownloads = 0;
    UnloadAllAssetBundles(true);
    m_isReady = false;
    m_notifiedFailingDueToRetrying = false;
    m_majorVersion = -1;
    m_minorVersion = -1;
    m_currentPlatform.clear();
    m_status = SystemStatus::WaitingToInitialize;
    m_minorVersionSource = DownloadSource::Unknown;
    m_currentCustomManifestSource = DownloadSource::Unknown;
    m_error.reset();
}

// Runs the start-up steps in order, each depending on the one before: the major version forms the
// address of the minor version, both form the address of the manifest, and the manifest lists the
// essential bundles.
engine::Routine AssetBundleSystem::OnRuntimeInit(std::uint64_t i_run)
{
    m_error.reset();
    VerboseLog("[Init] Initiating on runtime with source: " + std::to_string(static_cast<int>(m_source)));
    m_localAssetbundleSource = WithSlash(WithSlash(engine::Application::StreamingAssetsPath()) + "LocalAssetBundles");
    // A source that is neither of the two buckets gets the placeholder "N/A". That does no harm
    // for useLocalAssets, which returns before any server address is used.
    const std::string remote = m_source == AssetBundleSource::downloadFromProductionS3    ? m_productionS3Bucket
                               : m_source == AssetBundleSource::downloadFromDevelopmentS3 ? m_developmentS3Bucket
                                                                                          : std::string("N/A");
    m_remoteAssetBundleSource = WithSlash(remote);
    VerboseLog("[Init] Local bundle source being set to: " + m_localAssetbundleSource);
    VerboseLog("[Init] Remote bundle source being set to: " + m_remoteAssetBundleSource);
    // Searching with rfind from position 0 can match only at the start, so this is a prefix test.
    // Debug builds may use other schemes, and useLocalAssets is exempt because it contacts no
    // server.
    if (m_source != AssetBundleSource::useLocalAssets && !engine::Application::IsDebugBuild() &&
        m_remoteAssetBundleSource.rfind("https://", 0) != 0)
    {
        FailDueToInternalError("The content server must be reached over https: " + m_remoteAssetBundleSource);
        co_return;
    }
    m_currentPlatform = "Android";
    VerboseLog("[Init] Platform detected as: " + m_currentPlatform);

    m_status = SystemStatus::GettingMajorVersion;
    GetMajorVersion();
    VerboseLog("[Init] Major version detected as: " + std::to_string(m_majorVersion));

    m_status = SystemStatus::GettingMinorVersion;
    co_await GetMinorVersion();
    // The system may have been shut down during the wait. Going on would overwrite the status that
    // the shutdown or failure left behind, which is why this check follows each wait and comes
    // before the next m_status change.
    if (!IsRunning(i_run))
    {
        co_return;
    }
    VerboseLog("[Init] Minor version detected as: " + std::to_string(m_minorVersion));

    m_status = SystemStatus::GettingCurrentManifest;
    co_await GetAssetBundleSystemManifest(i_run);
    if (!IsRunning(i_run))
    {
        co_return;
    }
    VerboseLog("[Init] Asset bundle data is ready");

    m_status = SystemStatus::DownloadingEssentialBundles;
    co_await DownloadEssentialBundles();
    if (!IsRunning(i_run))
    {
        co_return;
    }
    VerboseLog("[Init] Essential bundles are downloaded");
    OnEssentialAssetBundlesDownloaded.Raise();
    // A subscriber to the event may shut the system down, and m_isReady must then stay false.
    if (!IsRunning(i_run))
    {
        co_return;
    }
    // From here on RuntimeUpdate starts requests. Those made with DownloadAssetBundle during
    // start-up have waited in m_activeDownloads until now.
    m_isReady = true;
    m_status = SystemStatus::Initialized;
}

void AssetBundleSystem::GetMajorVersion()
{
    const std::optional<AssetBundleSystemVersionData> data = AssetBundleSystemVersionData::GetFromResources();
    if (data)
    {
        // A negative number in the version data is raised to 0, the same value used when there is
        // no version data.
        m_majorVersion = std::max(data->major_data_version, 0);
        return;
    }
    BriskoLogger::LogWarning(
        kTag,
        "Failed to get major version as VersionData doesn't appear to be in Resources. Defaulting to major version 0");
    m_majorVersion = 0;
}

// Leaves o_body untouched on a network error, an HTTP error or a reply larger than i_maxBytes, so
// callers treat an empty optional as failure. The address is taken by value because the coroutine
// outlives the call expression; o_body can be a reference because the caller's frame stays
// suspended while it awaits this routine.
engine::Routine AssetBundleSystem::FetchInitText(std::string i_url, std::size_t i_maxBytes,
                                                 std::optional<std::string>& o_body)
{
    // Kept in a member so that RuntimeDeInit can abort it. The local copy on the next line keeps
    // the request alive for the wait even after the member has been reset.
    m_initWebRequest = engine::net::HttpRequest::Get(i_url);
    const std::shared_ptr<engine::net::HttpRequest> request = m_initWebRequest;
    request->SetTimeout(kInitRequestTimeout);
    request->Send();
    const engine::net::HttpRequest* pending = request.get();
    co_await engine::WaitUntil([pending] { return pending->IsDone(); });
    if (!request->IsNetworkError() && !request->IsHttpError() && request->GetBody().size() <= i_maxBytes)
    {
        o_body = request->GetBody();
    }
    // The member is cleared only if it still holds this request, since a shutdown or a newer
    // request may have replaced it meanwhile.
    if (m_initWebRequest == request)
    {
        m_initWebRequest.reset();
    }
}

// Tries the server when online, and the cached number when offline if it was saved for the same
// major version. Otherwise the number shipped with the build is used. A failed or unreadable
// server reply goes straight to the shipped number, not to the cache.
engine::Routine AssetBundleSystem::GetMinorVersion()
{
    if (m_source == AssetBundleSource::useLocalAssets)
    {
        // Provisional only: SetRemoteManifestToLocal later replaces it with the shipped version
        // numbers.
        m_minorVersion = 0;
        m_minorVersionSource = DownloadSource::FromLocal;
        co_return;
    }
    if (IsReachable())
    {
        // With major version 3 the address ends in "major_3/version", and the reply is expected to
        // be a bare number such as 7.
        const std::string url = m_remoteAssetBundleSource + "major_" + std::to_string(m_majorVersion) + "/version";
        std::optional<std::string> body;
        co_await FetchInitText(url, kMaxVersionReplyBytes, body);
        const std::optional<int> minor = body ? ParseInt32(*body) : std::nullopt;
        if (minor)
        {
            m_minorVersion = *minor;
            m_minorVersionSource = DownloadSource::FromRemote;
            VerboseLog("[GetMinorVersion] Getting minor version from server, from " + url);
            co_return;
        }
    }
    else if (AssetBundleSystemVersionData::GetCachedMajorVersion() == m_majorVersion)
    {
        VerboseLog("[GetMinorVersion] Getting minor version from cache");
        m_minorVersionSource = DownloadSource::FromCache;
        m_minorVersion = AssetBundleSystemVersionData::GetCachedMinorVersion();
        co_return;
    }
    SetMinorVersionFromResources();
}

void AssetBundleSystem::SetMinorVersionFromResources()
{
    const std::optional<AssetBundleSystemVersionData> data = AssetBundleSystemVersionData::GetFromResources();
    if (data)
    {
        VerboseLog("[GetMinorVersion] Getting minor version from the VersionData file");
        m_minorVersion = std::max(data->minor_data_version, 0);
    }
    else
    {
        BriskoLogger::LogWarning(kTag, "Failed to get minor version as VersionData doesn't appear to be in Resources. "
                                       "Defaulting to minor version 0");
        m_minorVersion = 0;
    }
    m_minorVersionSource = DownloadSource::FromLocal;
}

// Loads the shipped manifest first, whatever the source. It is the last fallback for the current
// manifest, and GetBundleDownloadSource compares its hashes with the current ones to find patched
// bundles.
engine::Routine AssetBundleSystem::GetAssetBundleSystemManifest(std::uint64_t i_run)
{
    bool bLocalFailed = false;
    co_await AssetBundleSystemManifest::GetFromStreamingAssets(
        [this](std::shared_ptr<AssetBundleSystemManifest> i_manifest)
        { m_localCustomManifest = std::move(i_manifest); },
        [this, &bLocalFailed](const std::string& i_error)
        {
            // Tells the waiting routine that the shutdown has already been handled. Capturing the
            // flag by reference works because this routine's frame is suspended, not gone, while
            // the callback runs.
            bLocalFailed = true;
            FailDueToInternalError("Failed to get the local custom manifest: " + i_error);
        });
    if (bLocalFailed || !IsRunning(i_run))
    {
        co_return;
    }
    if (m_source == AssetBundleSource::useLocalAssets)
    {
        SetRemoteManifestToLocal();
        co_return;
    }
    if (IsReachable())
    {
        // For major 3 and minor 7 the address ends in
        // "major_3/minor_7/Android/AssetBundleSystemManifest".
        const std::string url = m_remoteAssetBundleSource + "major_" + std::to_string(m_majorVersion) + "/minor_" +
                                std::to_string(m_minorVersion) + "/" + m_currentPlatform + "/AssetBundleSystemManifest";
        VerboseLog("[GetAssetBundleSystemManifest] Getting system manifest from url " + url);
        std::optional<std::string> body;
        co_await FetchInitText(url, engine::Files::kMaxReadBytes, body);
        std::shared_ptr<AssetBundleSystemManifest> manifest =
            body ? AssetBundleSystemManifest::GetFromJsonString(*body) : nullptr;
        if (manifest)
        {
            m_remoteCustomManifest = std::move(manifest);
            VerboseLog("[GetAssetBundleSystemManifest] Getting system manifest from server");
            // The manifest and the version numbers it was fetched with are saved together. A later
            // offline start restores them as a set, and GetMinorVersion compares the saved major
            // version with the build's own.
            m_remoteCustomManifest->Cache();
            AssetBundleSystemManifest::SetAssetBundleSystemManifestMajorVersion(m_majorVersion);
            AssetBundleSystemVersionData::SetCachedMajorVersion(m_majorVersion);
            AssetBundleSystemVersionData::SetCachedMinorVersion(m_minorVersion);
            engine::Prefs::Save();
            m_currentCustomManifestSource = DownloadSource::FromRemote;
            co_return;
        }
    }
    else if (std::shared_ptr<AssetBundleSystemManifest> cached = AssetBundleSystemManifest::GetFromCache();
             cached && AssetBundleSystemManifest::GetAssetBundleSystemManifestMajorVersion() == m_majorVersion)
    {
        // Both numbers are taken from the cache to match the cached manifest. GetMinorVersion may
        // have settled on another minor version, and bundle addresses built from that would not
        // belong to this manifest.
        m_majorVersion = AssetBundleSystemVersionData::GetCachedMajorVersion();
        m_minorVersion = AssetBundleSystemVersionData::GetCachedMinorVersion();
        m_minorVersionSource = DownloadSource::FromCache;
        m_currentCustomManifestSource = DownloadSource::FromCache;
        VerboseLog("[GetAssetBundleSystemManifest] Getting system manifest from cache, with major " +
                   std::to_string(m_majorVersion) + " and minor " + std::to_string(m_minorVersion));
        m_remoteCustomManifest = std::move(cached);
        co_return;
    }
    SetRemoteManifestToLocal();
}

// Both pointers then share one manifest, so the hashes of each bundle are equal and no bundle
// counts as patched. Only bundles whose destination is Remote still need the server. The version
// numbers are reset to the shipped ones to match.
void AssetBundleSystem::SetRemoteManifestToLocal()
{
    m_remoteCustomManifest = m_localCustomManifest;
    const std::optional<AssetBundleSystemVersionData> data = AssetBundleSystemVersionData::GetFromResources();
    m_majorVersion = data ? data->major_data_version : 0;
    m_minorVersion = data ? data->minor_data_version : 0;
    m_minorVersionSource = DownloadSource::FromLocal;
    m_currentCustomManifestSource = DownloadSource::FromLocal;
    VerboseLog("[GetAssetBundleSystemManifest] Setting the remote manifest to the local one, with major " +
               std::to_string(m_majorVersion) + " and minor " + std::to_string(m_minorVersion));
}

// Starts each essential bundle itself, because RuntimeUpdate does nothing until m_isReady is set,
// and then waits until each has reported success. There is no failure count: one essential bundle
// that finally fails shuts down the whole system, which also ends this routine.
engine::Routine AssetBundleSystem::DownloadEssentialBundles()
{
    std::vector<std::string> names;
    for (const AssetBundleSystemManifestBundle& bundle : m_remoteCustomManifest->Bundles())
    {
        if (bundle.IsEssential())
        {
            names.push_back(bundle.AssetBundleName());
        }
    }
    const std::size_t count = names.size();
    // Shared ownership lets the callbacks stored in m_activeDownloads use these values even if
    // this routine's frame has already gone.
    auto progress = std::make_shared<std::vector<float>>(count, 0.0f);
    auto done = std::make_shared<std::size_t>(0);
    for (std::size_t i = 0; i < count; ++i)
    {
        DownloadAssetBundle(
            names[i], [done](const Bundle&) { ++*done; }, [progress, i](float i_value) { (*progress)[i] = i_value; });
        StartDownloadingAssetBundle(names[i]);
        // Starting a download can fail and shut the system down at once, for instance when the
        // handler is missing.
        if (!m_isInit)
        {
            co_return;
        }
    }
    float reported = -1.0f;
    while (*done < count)
    {
        float sum = 0.0f;
        for (const float value : *progress)
        {
            sum += value;
        }
        // The step is measured on the sum, but the event carries the average. With four bundles at
        // 0.5 each the sum is 2.0 and the event reports 0.5; the next event needs a sum above
        // 2.01.
        if (sum > kProgressStep && sum - reported > kProgressStep)
        {
            reported = sum;
            OnEssentialAssetBundlesDownloadProgress.Raise(sum / static_cast<float>(count));
        }
        co_await engine::NextFrame();
    }
}

void AssetBundleSystem::RuntimeUpdate()
{
    if (!m_isReady)
    {
        return;
    }
    // The names are collected first because starting a download may finish or fail it straight
    // away, which erases its entry and would break a loop over the map.
    m_assetBundleNamesToDownloadInUpdate.clear();
    for (const auto& [name, download] : m_activeDownloads)
    {
        if (!download.downloading)
        {
            m_assetBundleNamesToDownloadInUpdate.push_back(name);
        }
    }
    for (const std::string& name : m_assetBundleNamesToDownloadInUpdate)
    {
        StartDownloadingAssetBundle(name);
        // A failed start shuts the system down, and the remaining names then have no entries to
        // work on.
        if (!m_isReady)
        {
            return;
        }
    }
}

// Records a request without starting it; RuntimeUpdate does that in a later frame. A bundle
// already held is answered inside this call, through the success callback alone. A name already in
// progress gains the extra callbacks and is not downloaded twice.
void AssetBundleSystem::DownloadAssetBundle(const std::string& i_name, OnBundle i_onSuccess, OnProgress i_onProgress,
                                            OnFail i_onFail, OnRetry i_onRetry)
{
    if (const auto held = m_downloadedAssetBundles.find(i_name); held != m_downloadedAssetBundles.end())
    {
        if (i_onSuccess)
        {
            i_onSuccess(held->second);
        }
        return;
    }
    AssetBundleSystemDownload& download = m_activeDownloads[i_name];
    download.onSuccess.push_back(std::move(i_onSuccess));
    if (i_onProgress)
    {
        download.onProgress.push_back(std::move(i_onProgress));
    }
    if (i_onFail)
    {
        download.onFail.push_back(std::move(i_onFail));
    }
    if (i_onRetry)
    {
        download.onRetry.push_back(std::move(i_onRetry));
    }
}

bool AssetBundleSystem::IsAssetBundleDownloaded(const std::string& i_name) const
{
    return m_downloadedAssetBundles.contains(i_name);
}

bool AssetBundleSystem::IsAssetBundleDownloading(const std::string& i_name) const
{
    return m_activeDownloads.contains(i_name);
}

bool AssetBundleSystem::IsAssetBundleDownloadingOrDownloaded(const std::string& i_name) const
{
    return IsAssetBundleDownloaded(i_name) || IsAssetBundleDownloading(i_name);
}

// Gives 1 for a held bundle, 0 for a name that was never requested, and otherwise the last
// progress reported.
float AssetBundleSystem::GetBundleDownloadProgress(const std::string& i_name) const
{
    if (IsAssetBundleDownloaded(i_name))
    {
        return 1.0f;
    }
    const auto found = m_activeDownloads.find(i_name);
    return found == m_activeDownloads.end() ? 0.0f : found->second.progress;
}

bool AssetBundleSystem::TryGetDownloadedAssetBundle(const std::string& i_name, Bundle& o_bundle) const
{
    const auto found = m_downloadedAssetBundles.find(i_name);
    if (found == m_downloadedAssetBundles.end())
    {
        return false;
    }
    o_bundle = found->second;
    return true;
}

// No value means there is no manifest yet, which differs from an empty list, where the manifest
// names no bundles.
std::optional<std::vector<std::string>> AssetBundleSystem::GetAssetBundleNames() const
{
    if (!m_remoteCustomManifest)
    {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const AssetBundleSystemManifestBundle& bundle : m_remoteCustomManifest->Bundles())
    {
        names.push_back(bundle.AssetBundleName());
    }
    return names;
}

// Use the returned pointer only while m_remoteCustomManifest is held. RuntimeDeInit releases the
// manifest, so copy what is needed before waiting in a coroutine.
const AssetBundleSystemManifestBundle* AssetBundleSystem::GetManifestBundle(const std::string& i_name) const
{
    if (!m_remoteCustomManifest)
    {
        return nullptr;
    }
    const auto& index = m_remoteCustomManifest->BundlesIndexed();
    const auto found = index.find(i_name);
    return found == index.end() ? nullptr : found->second;
}

AssetBundleSystem::DownloadSource AssetBundleSystem::GetBundleDownloadSource(const std::string& i_name) const
{
    if (m_source == AssetBundleSource::useLocalAssets)
    {
        return DownloadSource::FromLocal;
    }
    const AssetBundleSystemManifestBundle* current = GetManifestBundle(i_name);
    // The Remote destination takes priority over any hash comparison, so such a bundle is never
    // looked for among the shipped files.
    if (current != nullptr && current->Destination() == AssetBundleSystemManifestBundle::BundleDestination::Remote)
    {
        return DownloadSource::FromRemote;
    }
    const AssetBundleSystemManifestBundle* shipped = nullptr;
    if (m_localCustomManifest)
    {
        const auto& index = m_localCustomManifest->BundlesIndexed();
        const auto found = index.find(i_name);
        shipped = found == index.end() ? nullptr : found->second;
    }
    const std::string shippedHash = shipped != nullptr ? shipped->Hash() : std::string();
    const std::string currentHash = current != nullptr ? current->Hash() : std::string();
    // A bundle not marked Remote uses the shipped file while its hash is unchanged, ignoring case,
    // so "AB12" equals "ab12". A different hash, or an entry in only one manifest, makes it a
    // patch from the server. A name in neither manifest compares two empty strings and counts as
    // local.
    return LowerCase(shippedHash) != LowerCase(currentHash) ? DownloadSource::FromPatch : DownloadSource::FromLocal;
}

// Affects held bundles only; a download in progress carries on. A later DownloadAssetBundle for
// the same name loads the bundle again.
void AssetBundleSystem::UnloadAssetBundle(const std::string& i_name, bool /*i_bUnloadAllLoadedObjects*/)
{
    const auto found = m_downloadedAssetBundles.find(i_name);
    if (found == m_downloadedAssetBundles.end())
    {
        return;
    }
    Toolbox::AssetUtils::AssetBundle::UnloadBundle(found->second);
    m_downloadedAssetBundles.erase(found);
}

void AssetBundleSystem::UnloadAllAssetBundles(bool /*i_bUnloadAllLoadedObjects*/)
{
    for (const auto& [name, bundle] : m_downloadedAssetBundles)
    {
        Toolbox::AssetUtils::AssetBundle::UnloadBundle(bundle);
    }
    m_downloadedAssetBundles.clear();
}

void AssetBundleSystem::StartDownloadingAssetBundle(const std::string& i_name)
{
    AssetBundleSystemHandler* handler = m_handler.Get();
    if (handler == nullptr)
    {
        FailDueToInternalError("Trying to start asset bundle download with no handler...");
        return;
    }
    handler->StartCoroutine(AssetBundleDownloadRoutine(i_name, m_run));
}

std::string AssetBundleSystem::GetAssetBundlePath(const std::string& i_name) const
{
    const std::string escaped = engine::text::EscapeUrlForm(i_name);
    if (GetBundleDownloadSource(i_name) == DownloadSource::FromLocal)
    {
        // A file path needs the name as it is, while the server address below uses the escaped
        // form.
        return m_localAssetbundleSource + i_name;
    }
    return m_remoteAssetBundleSource + "major_" + std::to_string(m_majorVersion) + "/minor_" +
           std::to_string(m_minorVersion) + "/" + m_currentPlatform + "/" + escaped;
}

// Turns a finished reply into a bundle, or returns null with the reason in o_error. The hash is
// checked before the bytes are parsed, and only bytes that pass both steps are written to the
// cache.
AssetBundleSystem::Bundle AssetBundleSystem::BundleFromReply(const std::string& i_name,
                                                             const engine::net::HttpRequest& i_request,
                                                             std::string& o_error)
{
    const AssetBundleSystemManifestBundle* entry = GetManifestBundle(i_name);
    const std::string expected = entry != nullptr ? LowerCase(entry->Hash()) : std::string();
    const std::string& body = i_request.GetBody();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    if (body.empty())
    {
        o_error = "The server sent no bundle for " + i_name;
        return nullptr;
    }
    if (body.size() > kMaxBundleBytes)
    {
        o_error = "The bundle " + i_name + " is larger than allowed";
        return nullptr;
    }
    if (engine::bundle::BundleFile::ContentHash(bytes) != expected)
    {
        o_error = "The bundle " + i_name + " does not match its manifest hash";
        return nullptr;
    }
    Bundle bundle = LoadBundleFromBytes(i_name, bytes, &o_error);
    if (bundle)
    {
        engine::Files::CreateDirectories(CacheFolder());
        // The file is named after the content hash, so a changed bundle gets a new file and two
        // names with identical content share one.
        engine::Files::WriteAtomic(CacheFolder() + expected, bytes);
    }
    return bundle;
}

// Handles one request from start to finish. It holds one of the m_maximumConcurrentDownloads slots
// while it works, including the pauses between retries. After any wait it looks the entry up by
// name again, because the map may have changed.
engine::Routine AssetBundleSystem::AssetBundleDownloadRoutine(std::string i_name, std::uint64_t i_run)
{
    const auto entry = m_activeDownloads.find(i_name);
    if (entry == m_activeDownloads.end())
    {
        BriskoLogger::LogErrorFmt(kTag, "Trying to download the bundle {0} before it is setup as a download!", i_name);
        co_return;
    }
    if (entry->second.downloading)
    {
        BriskoLogger::LogWarning(kTag,
                                 "Exiting download for bundle " + i_name + " due to it already being downloaded...");
        co_return;
    }
    if (!IsSafeBundleName(i_name))
    {
        OnBundleDownloadFailed(i_name, "Refused the bundle name " + i_name);
        co_return;
    }
    VerboseLog("[AssetBundleDownloadRoutine] Waiting to download bundle " + i_name + " from " +
               GetAssetBundlePath(i_name));
    // Set before waiting for a slot, so that RuntimeUpdate does not start a second routine for
    // this name in the following frames.
    entry->second.downloading = true;
    while (m_currentConcurrentDownloads >= m_maximumConcurrentDownloads)
    {
        co_await engine::NextFrame();
        if (!IsRunning(i_run))
        {
            co_return;
        }
    }
    ++m_currentConcurrentDownloads;

    const DownloadSource source = GetBundleDownloadSource(i_name);
    if (source == DownloadSource::FromLocal)
    {
        const std::optional<std::vector<std::uint8_t>> bytes =
            engine::Files::ReadAllBytes(GetAssetBundlePath(i_name), kMaxBundleBytes);
        Bundle bundle = bytes ? LoadBundleFromBytes(i_name, *bytes, nullptr) : nullptr;
        OnBundleDownloadProgress(i_name, 1.0f);
        // The slot is given back before the callbacks below run, so a bundle they cause to be
        // requested can use it.
        --m_currentConcurrentDownloads;
        if (!bundle)
        {
            // A shipped file that is missing or unreadable is not retried; the failure is final
            // and shuts the system down.
            OnBundleDownloadFailed(i_name, "Failed to load the asset bundle locally!");
            co_return;
        }
        OnBundleDownloadSuccess(i_name, bundle);
        co_return;
    }

    const AssetBundleSystemManifestBundle* manifestEntry = GetManifestBundle(i_name);
    const std::string hash = manifestEntry != nullptr ? LowerCase(manifestEntry->Hash()) : std::string();
    if (!IsHexHash(hash))
    {
        --m_currentConcurrentDownloads;
        OnBundleDownloadFailed(i_name, "The manifest gives no content hash for " + i_name);
        co_return;
    }
    // The cache holds a bundle under its content hash; one that no longer matches is fetched again.
    if (const auto cached = engine::Files::ReadAllBytes(CacheFolder() + hash, kMaxBundleBytes);
        cached && engine::bundle::BundleFile::ContentHash(*cached) == hash)
    {
        // Bytes that match the hash but cannot be loaded as a bundle fall through to the server,
        // with the slot still held.
        if (Bundle bundle = LoadBundleFromBytes(i_name, *cached, nullptr))
        {
            --m_currentConcurrentDownloads;
            OnBundleDownloadSuccess(i_name, bundle);
            co_return;
        }
    }

    float retryInterval = m_initialRetryInterval;
    for (int retryCount = 0;; ++retryCount)
    {
        VerboseLog("[AssetBundleDownloadRoutine] Attempt number " + std::to_string(retryCount + 1) +
                   " for downloading bundle " + i_name);
        const std::shared_ptr<engine::net::HttpRequest> request =
            engine::net::HttpRequest::Get(GetAssetBundlePath(i_name));
        request->Send();
        // Stored in the entry so that RuntimeDeInit can abort the transfer.
        m_activeDownloads[i_name].webRequest = request;
        // Starting at -1 makes a first progress of 0 count as a change, which sets lastChange to
        // the current time. Without that, the stall check would measure from a time that was never
        // set.
        float reported = -1.0f;
        float lastChange = -1.0f;
        bool stalled = false;
        while (!request->IsDone())
        {
            const float progress = request->GetDownloadProgress();
            if (std::fabs(progress - reported) > kProgressStep)
            {
                reported = progress;
                lastChange = engine::Time::time();
                OnBundleDownloadProgress(i_name, progress);
                if (!IsRunning(i_run))
                {
                    co_return;
                }
            }
            else if (engine::Time::time() - lastChange > kStallSeconds)
            {
                stalled = true;
                request->Abort();
                break;
            }
            co_await engine::NextFrame();
            if (!IsRunning(i_run))
            {
                co_return;
            }
        }
        std::string error;
        Bundle bundle;
        if (!stalled && !request->IsNetworkError() && !request->IsHttpError())
        {
            bundle = BundleFromReply(i_name, *request, error);
        }
        else if (!stalled)
        {
            error = request->GetError().empty() ? "HTTP " + std::to_string(request->GetResponseCode())
                                                : request->GetError();
        }
        if (bundle)
        {
            --m_currentConcurrentDownloads;
            VerboseLog("[AssetBundleDownloadRoutine] Download successful for bundle " + i_name);
            OnBundleDownloadSuccess(i_name, bundle);
            co_return;
        }
        // The count starts at 0, so a maximum of 3 allows four attempts in all. The slot is not
        // given back here because the failure leads to RuntimeDeInit, which resets the counter.
        if (!m_retryFailedDownloads || retryCount >= m_maximumRetries)
        {
            OnBundleDownloadFailed(i_name, error);
            co_return;
        }
        BriskoLogger::LogWarningFmt(kTag, "Failed to download asset bundle {0}. Retrying...", i_name);
        m_activeDownloads[i_name].webRequest.reset();
        OnBundleDownloadRetry(i_name);
        co_await engine::WaitForSeconds(retryInterval);
        if (!IsRunning(i_run))
        {
            co_return;
        }
        // The wait grows only while the network is reachable. With a start of 1 second and a
        // multiplier of 2 the waits are 1, 2 and 4 seconds; losing the network brings the next
        // wait back to 1, so downloads resume soon after it returns.
        retryInterval = Connectivity::NetworkReachabilityRealtime() != Connectivity::EReachability::NotReachable
                            ? retryInterval * m_retryIntervalMultiplier
                            : m_initialRetryInterval;
    }
}

void AssetBundleSystem::OnBundleDownloadSuccess(const std::string& i_name, const Bundle& i_bundle)
{
    // Stored before the callbacks run, so a callback that asks for the same bundle again is
    // answered at once.
    m_downloadedAssetBundles[i_name] = i_bundle;
    Toolbox::AssetUtils::AssetBundle::RegisterLoadedBundle(i_bundle);
    const auto found = m_activeDownloads.find(i_name);
    if (found == m_activeDownloads.end())
    {
        return;
    }
    // The entry is moved out and erased first. Callbacks may start or drop requests, which could
    // otherwise change the lists being walked.
    const AssetBundleSystemDownload download = std::move(found->second);
    m_activeDownloads.erase(found);
    CallAll(download.onProgress, 1.0f);
    CallAll(download.onSuccess, i_bundle);
}

void AssetBundleSystem::OnBundleDownloadProgress(const std::string& i_name, float i_progress)
{
    // Zero is ignored, so a request that has only just been sent does not count as recovery from a
    // failure.
    if (i_progress <= 0.0f)
    {
        return;
    }
    if (const auto found = m_activeDownloads.find(i_name); found != m_activeDownloads.end())
    {
        found->second.progress = i_progress;
        // A copy is used because a callback may add another request for this bundle or shut the
        // system down, either of which changes or destroys the stored list.
        const std::vector<OnProgress> callbacks = found->second.onProgress;
        CallAll(callbacks, i_progress);
    }
    // The flag covers the whole system, not one bundle: progress on any download ends the failing
    // state. Together with OnBundleDownloadRetry it makes the two events alternate instead of
    // firing on each retry.
    if (m_notifiedFailingDueToRetrying)
    {
        m_notifiedFailingDueToRetrying = false;
        OnNoLongerFailingAndRetrying.Raise();
    }
}

void AssetBundleSystem::OnBundleDownloadRetry(const std::string& i_name)
{
    if (const auto found = m_activeDownloads.find(i_name); found != m_activeDownloads.end())
    {
        const std::vector<OnRetry> callbacks = found->second.onRetry;
        CallAll(callbacks);
    }
    if (!m_notifiedFailingDueToRetrying)
    {
        m_notifiedFailingDueToRetrying = true;
        OnFailingAndRetrying.Raise();
    }
}

// Called only when a request cannot succeed any more. Its own failure callbacks run first, and
// then the whole system shuts down, so other pending requests end without a callback.
void AssetBundleSystem::OnBundleDownloadFailed(const std::string& i_name, const std::string& i_error)
{
    if (const auto found = m_activeDownloads.find(i_name); found != m_activeDownloads.end())
    {
        const std::vector<OnFail> callbacks = std::move(found->second.onFail);
        m_activeDownloads.erase(found);
        CallAll(callbacks, i_error);
    }
    FailDueToNoNetworkAndInternalError(i_error);
}

void AssetBundleSystem::FailDueToNoNetworkAndInternalError(const std::string& i_error)
{
    OnInitializationError.Raise(i_error);
    OnFailureDueToNoNetwork.Raise();
    RuntimeDeInit();
    // Status and error are set after RuntimeDeInit because it resets both. The events are raised
    // before it, while the manifest and loaded bundles are still there for subscribers.
    m_status = SystemStatus::FailedDueToNoNetwork;
    m_error = i_error;
}

// Used for failures not blamed on the network, such as an unreadable shipped manifest;
// OnFailureDueToNoNetwork is not raised.
void AssetBundleSystem::FailDueToInternalError(const std::string& i_error)
{
    OnInitializationError.Raise(i_error);
    RuntimeDeInit();
    m_status = SystemStatus::FailedDueToInternalError;
    m_error = i_error;
}

void AssetBundleSystem::FailDueToNoNetwork()
{
    OnFailureDueToNoNetwork.Raise();
    RuntimeDeInit();
    m_status = SystemStatus::FailedDueToNoNetwork;
    m_error = "Failing due to no network...";
}

} // namespace Brisko::GameFeatures::AssetBundleSystem
