/*
 * Packs a content folder into bundle files plus one manifest. Build walks the subfolders in name
 * order, BundleBytes turns the files of one subfolder into the bytes of a bundle, and each bundle
 * written gets a manifest entry with its hash and flags. A failure stops the build: the reason
 * goes to o_error and nullopt travels up. The manifest is written last, so it is reached only once
 * the bundles are on disk, but bundles written before a failure stay in the output folder.
 */
#include "shell/bundles/AssetBundleBuilder.h"

#include "engine/bundle/BundleFile.h"
#include "engine/io/Files.h"
#include "shell/bundles/AssetBundleSystem.h"
#include "shell/bundles/AssetBundleSystemManifest.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace Brisko::GameFeatures::AssetBundleSystem
{
namespace
{
namespace fs = std::filesystem;

// The match is exact and case-sensitive, so ".PNG" has no kind and makes the build fail.
std::optional<engine::bundle::EAssetKind> KindOf(const std::string& i_extension)
{
    static const std::map<std::string, engine::bundle::EAssetKind> kKinds{
        {".txt", engine::bundle::EAssetKind::Text},  {".bytes", engine::bundle::EAssetKind::Text},
        {".xml", engine::bundle::EAssetKind::Xml},   {".json", engine::bundle::EAssetKind::Json},
        {".png", engine::bundle::EAssetKind::Image}, {".scene", engine::bundle::EAssetKind::Scene}};
    const auto found = kKinds.find(i_extension);
    return found == kKinds.end() ? std::nullopt : std::optional(found->second);
}

// o_error may be null, in which case the reason is dropped.
bool Fail(std::string* o_error, std::string i_reason)
{
    if (o_error != nullptr)
    {
        *o_error = std::move(i_reason);
    }
    return false;
}

// The folder's entries of one type, by name.
std::vector<fs::path> Entries(const fs::path& i_folder, bool i_bFolders)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(i_folder, error))
    {
        if (i_bFolders ? entry.is_directory() : entry.is_regular_file())
        {
            entries.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order, so this sort is what makes the output repeatable.
    // Names compare as text: "level10" comes before "level2".
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::optional<std::vector<std::uint8_t>> BundleBytes(const fs::path& i_folder, std::string* o_error)
{
    std::vector<engine::bundle::BundleAsset> assets;
    // Only regular files are taken, so a folder nested inside a bundle's folder is ignored.
    for (const fs::path& file : Entries(i_folder, false))
    {
        const std::optional<engine::bundle::EAssetKind> kind = KindOf(file.extension().string());
        if (!kind)
        {
            Fail(o_error, "Unknown asset kind: " + file.string());
            return std::nullopt;
        }
        std::optional<std::vector<std::uint8_t>> bytes =
            engine::Files::ReadAllBytes(file.string(), engine::bundle::BundleFile::kMaxFileBytes);
        if (!bytes)
        {
            Fail(o_error, "Cannot read " + file.string());
            return std::nullopt;
        }
        // Only the last extension is cut off: "map.v2.json" becomes the JSON asset "map.v2".
        assets.push_back({*kind, file.stem().string(), std::move(*bytes)});
    }
    std::vector<std::uint8_t> bundle = engine::bundle::BundleFile::Write(assets);
    if (bundle.empty())
    {
        Fail(o_error, "The bundle breaks a limit of the format: " + i_folder.string());
        return std::nullopt;
    }
    return bundle;
}
} // namespace

std::optional<std::vector<std::string>> AssetBundleBuilder::Build(const std::string& i_contentFolder,
                                                                  const std::string& i_outputFolder,
                                                                  const Options& i_options, std::string* o_error)
{
    if (!engine::Files::DirectoryExists(i_contentFolder) || !engine::Files::CreateDirectories(i_outputFolder))
    {
        Fail(o_error, "No content folder " + i_contentFolder + " or no output folder " + i_outputFolder);
        return std::nullopt;
    }
    AssetBundleSystemManifest manifest;
    std::vector<std::string> names;
    for (const fs::path& folder : Entries(i_contentFolder, true))
    {
        const std::string name = folder.filename().string();
        // The name becomes a file name in the output folder. The manifest's own name is refused
        // because the manifest, written later to the same path, would replace the bundle.
        if (!AssetBundleSystem::IsSafeBundleName(name) || name == AssetBundleSystemManifest::kFileName)
        {
            Fail(o_error, "Not a bundle name: " + name);
            return std::nullopt;
        }
        const std::optional<std::vector<std::uint8_t>> bytes = BundleBytes(folder, o_error);
        if (!bytes)
        {
            // BundleBytes has already stored the reason.
            return std::nullopt;
        }
        if (!engine::Files::WriteAllBytes(engine::Files::Combine(i_outputFolder, name), *bytes))
        {
            Fail(o_error, "Cannot write the bundle " + name);
            return std::nullopt;
        }
        AssetBundleSystemManifestBundle entry(name);
        // The two flags are independent. With "ui" listed as essential and "levels" as remote, ui
        // becomes essential and local, while levels becomes remote and not essential.
        entry.SetIsEssential(i_options.m_essential.contains(name));
        entry.SetDestination(i_options.m_remote.contains(name)
                                 ? AssetBundleSystemManifestBundle::BundleDestination::Remote
                                 : AssetBundleSystemManifestBundle::BundleDestination::Local);
        // Taken over the same bytes that were just written, so the entry matches the file on disk.
        entry.SetHash(engine::bundle::BundleFile::ContentHash(*bytes));
        manifest.Bundles().push_back(std::move(entry));
        names.push_back(name);
    }
    // Has to follow the loop above, since only then does names hold every bundle. A misspelt
    // option thus fails the build instead of being ignored.
    for (const std::set<std::string>* named : {&i_options.m_essential, &i_options.m_remote})
    {
        for (const std::string& name : *named)
        {
            if (std::find(names.begin(), names.end(), name) == names.end())
            {
                Fail(o_error, "No content folder for the bundle " + name);
                return std::nullopt;
            }
        }
    }
    if (!engine::Files::WriteAllText(engine::Files::Combine(i_outputFolder, AssetBundleSystemManifest::kFileName),
                                     manifest.ToJson() + "\n"))
    {
        Fail(o_error, "Cannot write the manifest");
        return std::nullopt;
    }
    return names;
}
} // namespace Brisko::GameFeatures::AssetBundleSystem
