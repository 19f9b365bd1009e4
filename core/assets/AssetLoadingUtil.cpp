/*
 * Turns asset names into the keys that the resources folder and the bundles are searched by, finds
 * loaded bundles by name and logs failed loads. The load templates in the header call these
 * helpers around each load. The xml bundle comes from ms_assetBundleDatabaseRef, which must be set
 * before LoadDataFromXMLAssetBundle is used; without it no bundle is obtained and the load yields
 * no data.
 */
#include "core/assets/AssetLoadingUtil.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/TextUtils.h"

namespace Brisko::Toolbox::AssetUtils
{
using Brisko::Toolbox::Logging::BriskoLogger;

namespace
{
constexpr const char* kTag = "AssetLoadingUtil";

std::size_t LastSeparator(std::string_view i_name)
{
    return i_name.find_last_of("/\\");
}

// The file name part has an extension: a dot that is neither first nor last in it.
std::optional<std::size_t> ExtensionDot(std::string_view i_name)
{
    const std::size_t separator = LastSeparator(i_name);
    const std::size_t fileStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::size_t dot = i_name.find_last_of('.');
    // A dot before the file name belongs to a folder: in "v1.2/data" the dot is at 2 and the file
    // starts at 5, so there is no extension. A dot at the very end does not count either.
    if (dot == std::string_view::npos || dot < fileStart || dot + 1 == i_name.size())
    {
        return std::nullopt;
    }
    return dot;
}
} // namespace

std::shared_ptr<AssetBundle> AssetLoadingUtil::TryGetLoadedAssetBundleFromEngine(std::string_view i_bundleName)
{
    if (Utils::IsNullOrWhiteSpace(i_bundleName))
    {
        return nullptr;
    }
    // This walks a copy of the registry, so its lock is not held during the comparison, and the
    // pointer returned keeps the bundle alive even if it is unloaded afterwards.
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
    {
        if (bundle->GetName() == i_bundleName)
        {
            return bundle;
        }
    }
    return nullptr;
}

std::string AssetLoadingUtil::ResourcesPathFor(std::string_view i_name)
{
    const std::optional<std::size_t> dot = ExtensionDot(i_name);
    return std::string(dot ? i_name.substr(0, *dot) : i_name);
}

std::string AssetLoadingUtil::BundleAssetNameFor(std::string_view i_name)
{
    const std::size_t separator = LastSeparator(i_name);
    if (const std::optional<std::size_t> dot = ExtensionDot(i_name))
    {
        // For "cfg/shop.xml" the separator is at 3, the file starts at 4 and the dot is at 8, so
        // the 4 characters of "shop" are taken.
        const std::size_t fileStart = separator == std::string_view::npos ? 0 : separator + 1;
        return std::string(i_name.substr(fileStart, *dot - fileStart));
    }
    // Without an extension a forward slash goes before a backslash: "a/b\c" gives "b\c", whereas
    // "a/b\c.xml" is cut at the last separator of either kind and gives "c".
    if (const std::size_t slash = i_name.find_last_of('/'); slash != std::string_view::npos)
    {
        return std::string(i_name.substr(slash + 1));
    }
    if (const std::size_t backslash = i_name.find_last_of('\\'); backslash != std::string_view::npos)
    {
        return std::string(i_name.substr(backslash + 1));
    }
    return std::string(i_name);
}

void AssetLoadingUtil::WarnFailed(std::string_view i_resourceName, std::string_view i_error)
{
    BriskoLogger::LogWarningFmt(kTag, "Failed to load: '{0}'", i_resourceName);
    BriskoLogger::LogWarningFmt(kTag, "Err: {0}", i_error);
}

std::shared_ptr<AssetBundle> AssetLoadingUtil::ObtainXmlBundle(std::string_view i_resourceName)
{
    std::shared_ptr<AssetBundle> bundle;
    if (!ms_assetBundleDatabaseRef)
    {
        BriskoLogger::Assert(
            false, kTag,
            "Failed to operate because you have not set the IAssetBundleDatabase ref in AssetLoadingUtil!");
    }
    else
    {
        // The bool result is not read: a bundle still null afterwards is what counts as failure.
        ms_assetBundleDatabaseRef->TryGetDownloadedAssetBundle(ms_xmlBundleName, bundle);
    }
    if (!bundle)
    {
        BriskoLogger::LogWarningFmt(
            kTag,
            "Attempting to LoadDataFromXMLFile from the xml asset bundle on the resource {0}, but could not obtain the "
            "xml asset bundle. (possibly trying to get the xml file before the asset bundle system is ready/bundles "
            "are "
            "downloaded?)",
            i_resourceName);
    }
    return bundle;
}
} // namespace Brisko::Toolbox::AssetUtils
