#pragma once

#include "engine/json/Json.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Brisko::GameFeatures::AssetBundleSystem
{

// One bundle of a manifest: its name (also its file name), whether the system needs it before it is
// ready, where it lives and its content hash (32 hex digits).
class AssetBundleSystemManifestBundle
{
public:
    enum class BundleDestination : std::int32_t
    {
        Local = 0,
        Remote = 1,
    };

    AssetBundleSystemManifestBundle() = default;
    explicit AssetBundleSystemManifestBundle(std::string i_name) : m_assetBundleName(std::move(i_name)) {}

    const std::string& AssetBundleName() const { return m_assetBundleName; }
    bool IsEssential() const { return m_isEssential; }
    void SetIsEssential(bool i_bValue) { m_isEssential = i_bValue; }
    BundleDestination Destination() const { return m_destination; }
    void SetDestination(BundleDestination i_eValue) { m_destination = i_eValue; }
    const std::string& Hash() const { return m_hash; }
    void SetHash(std::string i_hash) { m_hash = std::move(i_hash); }

    static void DescribeJson(engine::json::Schema<AssetBundleSystemManifestBundle>& io_s)
    {
        io_s.Field("m_assetBundleName", &AssetBundleSystemManifestBundle::m_assetBundleName)
            .Field("m_isEssential", &AssetBundleSystemManifestBundle::m_isEssential)
            .Field("m_destination", &AssetBundleSystemManifestBundle::m_destination)
            .Field("m_hash", &AssetBundleSystemManifestBundle::m_hash);
    }

private:
    std::string m_assetBundleName;
    bool m_isEssential = false;
    BundleDestination m_destination = BundleDestination::Local;
    std::string m_hash;
};

// The list of bundles of one content version, with a name index built on first use.
class AssetBundleSystemManifest
{
public:
    static constexpr const char* kCachePrefKey = "asset_bundle_system:asset_bundle_system_manifest";
    static constexpr const char* kCacheMajorVersionPrefKey =
        "asset_bundle_system:asset_bundle_system_manifest_major_version";
    static constexpr const char* kFileName = "AssetBundleSystemManifest";
    static constexpr const char* kLocalFolder = "LocalAssetBundles";

    using Bundle = AssetBundleSystemManifestBundle;

    std::vector<Bundle>& Bundles() { return m_bundles; }
    const std::vector<Bundle>& Bundles() const { return m_bundles; }
    // Name to entry, the later of two equal names winning; entries added after the first use are not in it.
    const std::unordered_map<std::string, const Bundle*>& BundlesIndexed() const;

    std::string ToJson() const { return engine::json::ToJson(*this); }
    void Cache() const;
    bool CheckForMissingOrRedundantBundles() const { return false; }
    void Save() const {}

    // Null when the text is not a manifest (the reason in o_error).
    static std::shared_ptr<AssetBundleSystemManifest> GetFromJsonString(std::string_view i_json,
                                                                        std::string* o_error = nullptr);
    // Reads "LocalAssetBundles/AssetBundleSystemManifest" of the streaming-assets folder, over HTTP when
    // the path is a URL; the callbacks (either may be empty) run in the frame the result is known.
    static engine::Routine
    GetFromStreamingAssets(std::function<void(std::shared_ptr<AssetBundleSystemManifest>)> i_onSuccess,
                           std::function<void(const std::string&)> i_onError);
    static std::string StreamingAssetsManifestPath();
    static std::shared_ptr<AssetBundleSystemManifest> GetFromResources();
    static std::shared_ptr<AssetBundleSystemManifest> GetProjectFile();
    static std::shared_ptr<AssetBundleSystemManifest> GetFromCache();
    static int GetAssetBundleSystemManifestMajorVersion();
    static void SetAssetBundleSystemManifestMajorVersion(int i_iVersion);

    static void DescribeJson(engine::json::Schema<AssetBundleSystemManifest>& io_s)
    {
        io_s.Field("m_bundles", &AssetBundleSystemManifest::m_bundles);
    }

private:
    std::vector<Bundle> m_bundles;
    mutable std::optional<std::unordered_map<std::string, const Bundle*>> m_bundlesIndexed;
};

// The content version a build was made with, from the resource "VersionData", and the stored versions
// of the last server fetch.
struct AssetBundleSystemVersionData
{
    static constexpr const char* kResourceName = "VersionData";
    static constexpr const char* kMajorVersionPrefKey = "asset_bundle_system:major_version";
    static constexpr const char* kMinorVersionPrefKey = "asset_bundle_system:minor_version";

    int major_data_version = -1;
    int minor_data_version = -1;
    std::string ab_testgroup;

    static std::optional<AssetBundleSystemVersionData> GetFromResources();
    static int GetCachedMajorVersion();
    static int GetCachedMinorVersion();
    static void SetCachedMajorVersion(int i_iVersion);
    static void SetCachedMinorVersion(int i_iVersion);

    static void DescribeJson(engine::json::Schema<AssetBundleSystemVersionData>& io_s)
    {
        io_s.Field("major_data_version", &AssetBundleSystemVersionData::major_data_version)
            .Field("minor_data_version", &AssetBundleSystemVersionData::minor_data_version)
            .Field("ab_testgroup", &AssetBundleSystemVersionData::ab_testgroup);
    }
};

// Content-building tools; they do nothing in the running system.
struct AssetBundleSystemUtils
{
    static void BuildLocalAssetBundles(bool /*i_bRemoveUnwantedFiles*/) {}
    static void DeleteLocalAssetBundles() {}
};

} // namespace Brisko::GameFeatures::AssetBundleSystem
