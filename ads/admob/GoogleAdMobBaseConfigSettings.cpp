/*
 * Maps the configured source type to a freshly made asset source; no state is kept between calls.
 */
#include "ads/admob/GoogleAdMobBaseConfigSettings.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
using namespace Toolbox::AssetUtils;

std::shared_ptr<IAssetSource> GoogleAdMobBaseConfigSettings::GetAssetSource() const
{
    switch (AssetSourceType)
    {
    case EAssetSourceType::ENGINE_ASSETBUNDLE:
        return std::make_shared<AssetBundleAsAssetSource>(AssetBundleName);
    case EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR:
        return std::make_shared<ResourcesDirAsAssetSource>();
    // A type without a case here gives null, so callers test the pointer before use.
    default:
        return nullptr;
    }
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
