#pragma once

#include "core/assets/AssetBundle.h"

#include <memory>
#include <string>

namespace Brisko::Toolbox::AssetUtils
{
enum class EAssetSourceType
{
    INVALID = 0,
    ENGINE_DEFAULT_RESOURCES_DIR = 1,
    ENGINE_ASSETBUNDLE = 2,
};

// Where a service loads its configuration assets from.
class IAssetSource
{
public:
    virtual ~IAssetSource() = default;
    [[nodiscard]] virtual EAssetSourceType GetAssetSourceType() const = 0;
};

// The engine's built-in resources folder.
class ResourcesDirAsAssetSource : public IAssetSource
{
public:
    [[nodiscard]] EAssetSourceType GetAssetSourceType() const override
    {
        return EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR;
    }
};

// One content bundle, given as a loaded bundle or by name (looked up among the loaded
// bundles on use, again on every call until found). An unloaded bundle is looked up anew.
class AssetBundleAsAssetSource : public IAssetSource
{
public:
    explicit AssetBundleAsAssetSource(const std::shared_ptr<AssetBundle>& i_bundle);
    explicit AssetBundleAsAssetSource(std::string i_bundleName);

    [[nodiscard]] EAssetSourceType GetAssetSourceType() const override { return EAssetSourceType::ENGINE_ASSETBUNDLE; }

    [[nodiscard]] std::shared_ptr<AssetBundle> GetAssetBundle();
    [[nodiscard]] const std::string& GetAssetBundleName() const { return m_assetBundleName; }

private:
    std::string m_assetBundleName;
    std::weak_ptr<AssetBundle> m_assetBundle;
};

// The registry of downloaded bundles that AssetLoadingUtil would consult.
class IAssetBundleDatabase
{
public:
    virtual ~IAssetBundleDatabase() = default;
    virtual bool TryGetDownloadedAssetBundle(const std::string& i_bundleName,
                                             std::shared_ptr<AssetBundle>& o_bundle) = 0;
};
} // namespace Brisko::Toolbox::AssetUtils
