#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Brisko::GameFeatures::AssetBundleSystem
{
// Builds content bundles and their manifest from a folder: every subfolder is a bundle named after it,
// every file in it an asset named after the file without its extension, of the kind its extension says
// (".txt" and ".bytes" text, ".xml" XML, ".json" JSON, ".png" image, ".scene" a scene description naming
// a registered scene). Assets go in name order, so the same folder always gives the same bytes.
class AssetBundleBuilder
{
public:
    struct Options
    {
        std::set<std::string> m_essential;
        // Bundles fetched from the content server rather than shipped.
        std::set<std::string> m_remote;
    };

    // Writes each bundle and "AssetBundleSystemManifest" into the output folder; the names of the bundles
    // written, or nullopt with the reason (an unsafe bundle name, an unknown extension, a limit broken, an
    // essential or remote name without a folder, a failed write).
    static std::optional<std::vector<std::string>> Build(const std::string& i_contentFolder,
                                                         const std::string& i_outputFolder, const Options& i_options,
                                                         std::string* o_error);
};
} // namespace Brisko::GameFeatures::AssetBundleSystem
