/*
 * Files text assets in a bundle and keeps the process-wide list of loaded bundles. The list shares
 * ownership of its bundles and is guarded by one mutex, separate from the one each bundle has for
 * its own assets.
 */
#include "core/assets/AssetBundle.h"

#include <algorithm>

namespace Brisko::Toolbox::AssetUtils
{
namespace
{
std::mutex s_registryMutex;
std::vector<std::shared_ptr<AssetBundle>> s_loaded;

// Drops the folders and the last extension: "ui/shop.en.xml" gives "shop.en", while ".config" has
// its only dot at 0 and stays whole.
std::string FileStem(const std::string& i_name)
{
    const std::size_t slash = i_name.find_last_of("/\\");
    std::string file = slash == std::string::npos ? i_name : i_name.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}
} // namespace

void AssetBundle::AddTextAsset(const std::string& i_assetName, std::string i_text)
{
    auto asset = std::make_shared<engine::TextAsset>();
    asset->m_sName = FileStem(i_assetName);
    asset->m_sText = std::move(i_text);
    // Filed under the full name given, not the stem, so LoadAsset must be asked for exactly that
    // name.
    AddAsset<engine::TextAsset>(i_assetName, std::move(asset));
}

void AssetBundle::RegisterLoadedBundle(std::shared_ptr<AssetBundle> i_bundle)
{
    if (!i_bundle)
    {
        return;
    }
    std::lock_guard lock(s_registryMutex);
    if (std::find(s_loaded.begin(), s_loaded.end(), i_bundle) == s_loaded.end())
    {
        s_loaded.push_back(std::move(i_bundle));
    }
}

void AssetBundle::UnloadBundle(const std::shared_ptr<AssetBundle>& i_bundle)
{
    std::lock_guard lock(s_registryMutex);
    s_loaded.erase(std::remove(s_loaded.begin(), s_loaded.end(), i_bundle), s_loaded.end());
}

void AssetBundle::UnloadAllBundles()
{
    std::lock_guard lock(s_registryMutex);
    s_loaded.clear();
}

// Returns a copy, so callers walk it without the lock and its bundles stay alive even if unloaded
// meanwhile.
std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles()
{
    std::lock_guard lock(s_registryMutex);
    return s_loaded;
}
} // namespace Brisko::Toolbox::AssetUtils
