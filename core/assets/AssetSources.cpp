/*
 * Resolves a bundle source to its bundle, keeping the name so that a bundle that is gone can be
 * looked up again among the loaded ones.
 */
#include "core/assets/AssetSources.h"

#include "core/assets/AssetLoadingUtil.h"

namespace Brisko::Toolbox::AssetUtils
{
AssetBundleAsAssetSource::AssetBundleAsAssetSource(const std::shared_ptr<AssetBundle>& i_bundle)
    : m_assetBundle(i_bundle)
{
    // With a null bundle the name stays empty, so GetAssetBundle has nothing to look up and
    // returns null.
    if (i_bundle)
    {
        m_assetBundleName = i_bundle->GetName();
    }
}

AssetBundleAsAssetSource::AssetBundleAsAssetSource(std::string i_bundleName)
    : m_assetBundleName(std::move(i_bundleName))
{
}

std::shared_ptr<AssetBundle> AssetBundleAsAssetSource::GetAssetBundle()
{
    // The weak reference does not keep the bundle alive. An unloaded bundle is still returned
    // while someone else owns it; the lookup by name starts once the last owner lets go.
    std::shared_ptr<AssetBundle> bundle = m_assetBundle.lock();
    if (!bundle && !m_assetBundleName.empty())
    {
        bundle = AssetLoadingUtil::TryGetLoadedAssetBundleFromEngine(m_assetBundleName);
        m_assetBundle = bundle;
    }
    return bundle;
}
} // namespace Brisko::Toolbox::AssetUtils
