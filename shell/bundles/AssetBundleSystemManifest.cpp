/*
 * Reads the bundle manifest from the streaming assets, the resources or the preferences, and keeps
 * version numbers in the preferences. Whatever the source, the text goes through
 * GetFromJsonString, which gives null when it cannot be parsed. Reading from the streaming assets
 * may have to wait for a request, so it is a routine that answers through callbacks, while the
 * other readers return at once. Cache writes the JSON under the key that GetFromCache reads.
 */
#include "shell/bundles/AssetBundleSystemManifest.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpRequest.h"

namespace Brisko::GameFeatures::AssetBundleSystem
{
namespace
{
// Puts exactly one slash between the parts when the base has none: "a" and "b" give "a/b", and so
// do "a/" and "b". An empty base gives just "b", so a relative path does not turn into an absolute
// one.
std::string JoinPath(std::string i_base, std::string_view i_part)
{
    if (!i_base.empty() && i_base.back() != '/')
    {
        i_base += '/';
    }
    return i_base.append(i_part);
}
} // namespace

// Builds the index on the first call and returns the same one afterwards. It holds pointers into
// m_bundles, so changing that list later leaves the index stale or dangling. Being const does not
// make the first call read-only: threads sharing a manifest need their own locking.
const std::unordered_map<std::string, const AssetBundleSystemManifestBundle*>&
AssetBundleSystemManifest::BundlesIndexed() const
{
    if (!m_bundlesIndexed)
    {
        // Created before the loop, so a manifest without bundles also counts as indexed and is not
        // processed again.
        m_bundlesIndexed.emplace();
        // When two bundles share a name, the later one replaces the earlier in the index.
        for (const Bundle& bundle : m_bundles)
        {
            (*m_bundlesIndexed)[bundle.AssetBundleName()] = &bundle;
        }
    }
    return *m_bundlesIndexed;
}

void AssetBundleSystemManifest::Cache() const
{
    engine::Prefs::SetString(kCachePrefKey, ToJson());
}

std::shared_ptr<AssetBundleSystemManifest> AssetBundleSystemManifest::GetFromJsonString(std::string_view i_json,
                                                                                        std::string* o_error)
{
    std::optional<AssetBundleSystemManifest> manifest =
        engine::json::FromJson<AssetBundleSystemManifest>(i_json, o_error);
    if (!manifest)
    {
        return nullptr;
    }
    // Moved before anyone can have asked for the index, so no stored pointers refer to the old
    // object.
    return std::make_shared<AssetBundleSystemManifest>(std::move(*manifest));
}

std::string AssetBundleSystemManifest::StreamingAssetsManifestPath()
{
    return JoinPath(JoinPath(engine::Application::StreamingAssetsPath(), kLocalFolder), kFileName);
}

// Every path ends in one of the two callbacks, if it was given: i_onError with a reason or
// i_onSuccess with a manifest that is not null.
engine::Routine AssetBundleSystemManifest::GetFromStreamingAssets(
    std::function<void(std::shared_ptr<AssetBundleSystemManifest>)> i_onSuccess,
    std::function<void(const std::string&)> i_onError)
{
    const std::string path = StreamingAssetsManifestPath();
    std::string text;
    // A path with "://" in it is a URL and has to be fetched by a request; any other path is
    // opened as a file.
    if (path.find("://") != std::string::npos)
    {
        const std::shared_ptr<engine::net::HttpRequest> request = engine::net::HttpRequest::Get(path);
        request->Send();
        // The lambda gets a plain pointer. It stays valid during the wait because request lives in
        // the routine's frame and holds the object.
        const engine::net::HttpRequest* pending = request.get();
        co_await engine::WaitUntil([pending] { return pending->IsDone(); });
        if (request->IsNetworkError() || request->IsHttpError())
        {
            if (i_onError)
            {
                // An HTTP failure may come without an error text; the status code is used then,
                // giving for example "HTTP 404".
                i_onError(request->GetError().empty() ? "HTTP " + std::to_string(request->GetResponseCode())
                                                      : request->GetError());
            }
            co_return;
        }
        text = request->GetBody();
    }
    else
    {
        std::optional<std::string> file = engine::Files::ReadAllText(path);
        if (!file)
        {
            if (i_onError)
            {
                i_onError("Could not read the file " + path);
            }
            co_return;
        }
        // Stopped here so that the caller gets this message and not a parser error about empty
        // input.
        if (file->empty())
        {
            if (i_onError)
            {
                i_onError("The manifest appears to be empty or non-existent...");
            }
            co_return;
        }
        text = std::move(*file);
    }
    std::string error;
    std::shared_ptr<AssetBundleSystemManifest> manifest = GetFromJsonString(text, &error);
    if (!manifest)
    {
        if (i_onError)
        {
            i_onError(error);
        }
        co_return;
    }
    if (i_onSuccess)
    {
        i_onSuccess(std::move(manifest));
    }
}

std::shared_ptr<AssetBundleSystemManifest> AssetBundleSystemManifest::GetFromResources()
{
    const std::shared_ptr<const engine::TextAsset> asset = engine::Resources::Load(kFileName);
    // Null stands for both a missing resource and one that does not parse; the parser's reason is
    // not passed on.
    return asset ? GetFromJsonString(asset->Text()) : nullptr;
}

std::shared_ptr<AssetBundleSystemManifest> AssetBundleSystemManifest::GetProjectFile()
{
    std::shared_ptr<AssetBundleSystemManifest> manifest = GetFromResources();
    // As GetFromResources gives null in both cases, this warning also appears when the file exists
    // but does not parse.
    if (!manifest)
    {
        Toolbox::Logging::BriskoLogger::LogWarning(
            "AssetBudleSystem", "Could not find the project AssetBundleSystemManifest file in the Resources folder...");
    }
    return manifest;
}

std::shared_ptr<AssetBundleSystemManifest> AssetBundleSystemManifest::GetFromCache()
{
    // Tests for the key first, so a manifest that was not cached gives null without parsing a
    // default string.
    if (!engine::Prefs::HasKey(kCachePrefKey))
    {
        return nullptr;
    }
    return GetFromJsonString(engine::Prefs::GetString(kCachePrefKey));
}

int AssetBundleSystemManifest::GetAssetBundleSystemManifestMajorVersion()
{
    // Gives 0 when nothing is stored, whereas the version data getters below give -1; the two
    // defaults are not interchangeable in comparisons.
    return engine::Prefs::GetInt(kCacheMajorVersionPrefKey, 0);
}

void AssetBundleSystemManifest::SetAssetBundleSystemManifestMajorVersion(int i_iVersion)
{
    engine::Prefs::SetInt(kCacheMajorVersionPrefKey, i_iVersion);
}

// Empty when the resource is missing and also when its text does not parse.
std::optional<AssetBundleSystemVersionData> AssetBundleSystemVersionData::GetFromResources()
{
    const std::shared_ptr<const engine::TextAsset> asset = engine::Resources::Load(kResourceName);
    if (!asset)
    {
        return std::nullopt;
    }
    return engine::json::FromJson<AssetBundleSystemVersionData>(asset->Text());
}

int AssetBundleSystemVersionData::GetCachedMajorVersion()
{
    // Gives -1 when no version has been cached, which is below any version counted from 0.
    return engine::Prefs::GetInt(kMajorVersionPrefKey, -1);
}

int AssetBundleSystemVersionData::GetCachedMinorVersion()
{
    return engine::Prefs::GetInt(kMinorVersionPrefKey, -1);
}

void AssetBundleSystemVersionData::SetCachedMajorVersion(int i_iVersion)
{
    engine::Prefs::SetInt(kMajorVersionPrefKey, i_iVersion);
}

void AssetBundleSystemVersionData::SetCachedMinorVersion(int i_iVersion)
{
    engine::Prefs::SetInt(kMinorVersionPrefKey, i_iVersion);
}

} // namespace Brisko::GameFeatures::AssetBundleSystem
