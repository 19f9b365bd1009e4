/*
 * Runs the bundle builder on small content folders and reads its output back with the bundle and
 * manifest readers the game uses. Each test fills an input folder through Put, calls Build into a
 * separate output folder, and checks the bundles, the manifest or the error text. The last test
 * applies the same builder to the real content folder and compares the result with the shipped
 * files.
 */
#include "shell/bundles/AssetBundleBuilder.h"

#include "engine/bundle/BundleFile.h"
#include "engine/io/Files.h"
#include "shell/bundles/AssetBundleSystemManifest.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace abs = Brisko::GameFeatures::AssetBundleSystem;
using abs::AssetBundleBuilder;

class AssetBundleBuilderTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_content;
    test::TempDataFolder m_output;

    // The first part of the path becomes the bundle's name and the rest a file in it. Parent
    // folders are made here, so "ui/a.txt" needs no setup.
    void Put(const std::string& i_path, const std::string& i_text) const
    {
        engine::Files::CreateDirectories(engine::Files::DirectoryName(m_content / i_path));
        engine::Files::WriteAllText(m_content / i_path, i_text);
    }
    std::optional<std::vector<std::string>> Build(const AssetBundleBuilder::Options& i_options, std::string* o_error)
    {
        return AssetBundleBuilder::Build(m_content.Path(), m_output.Path(), i_options, o_error);
    }
};

TEST_F(AssetBundleBuilderTest, WritesEachFolderAsABundleAndAManifestWithTheirHashes)
{
    // Written out of name order on purpose. The bundle must list "a" before "b", and the returned
    // names must put "scenes" before "ui".
    Put("ui/b.json", "{}");
    Put("ui/a.txt", "hello");
    Put("scenes/level.scene", "CoreMaster");
    std::string error;
    // The first set names the essential bundles and the second those fetched from the server. So
    // ui comes out essential and local, scenes optional and remote.
    const auto built = Build({{"ui"}, {"scenes"}}, &error);
    ASSERT_TRUE(built) << error;
    EXPECT_EQ(*built, (std::vector<std::string>{"scenes", "ui"}));

    const auto bytes = engine::Files::ReadAllBytes(m_output / "ui");
    ASSERT_TRUE(bytes);
    const auto assets = engine::bundle::BundleFile::Read(*bytes);
    ASSERT_TRUE(assets);
    ASSERT_EQ(assets->size(), 2u);
    // The asset's name drops the extension, which instead decides its kind: a.txt becomes "a" of
    // kind Text.
    EXPECT_EQ((*assets)[0].m_sName, "a");
    EXPECT_EQ((*assets)[0].m_eKind, engine::bundle::EAssetKind::Text);
    EXPECT_EQ((*assets)[1].m_eKind, engine::bundle::EAssetKind::Json);

    const auto manifest = abs::AssetBundleSystemManifest::GetFromJsonString(
        engine::Files::ReadAllText(m_output / "AssetBundleSystemManifest").value_or(""));
    ASSERT_TRUE(manifest);
    const auto* ui = manifest->BundlesIndexed().at("ui");
    EXPECT_TRUE(ui->IsEssential());
    EXPECT_EQ(ui->Destination(), abs::AssetBundleSystemManifestBundle::BundleDestination::Local);
    // The hash covers the whole bundle file as written, so a change to any asset in it changes the
    // manifest too.
    EXPECT_EQ(ui->Hash(), engine::bundle::BundleFile::ContentHash(*bytes));
    const auto* scenes = manifest->BundlesIndexed().at("scenes");
    EXPECT_FALSE(scenes->IsEssential());
    EXPECT_EQ(scenes->Destination(), abs::AssetBundleSystemManifestBundle::BundleDestination::Remote);
}

TEST_F(AssetBundleBuilderTest, RefusesWhatTheSystemCouldNotLoad)
{
    const struct
    {
        const char* m_path;
        const char* m_essential;
        const char* m_error;
    } cases[] = {
        {"bad name/a.txt", "", "Not a bundle name: bad name"},
        {"ui/code.so", "", "Unknown asset kind"},
        {"ui/a.txt", "missing", "No content folder for the bundle missing"},
    };
    for (const auto& c : cases)
    {
        // Clears what the last case wrote. Otherwise the folder "bad name" would still be there
        // and the later cases would fail with its error instead of their own.
        std::filesystem::remove_all(m_content.Path());
        std::filesystem::create_directories(m_content.Path());
        Put(c.m_path, "x");
        AssetBundleBuilder::Options options;
        // An empty string means no essential bundle is asked for. Inserting it would ask for a
        // bundle without a name and hide the error being tested.
        if (*c.m_essential != '\0')
        {
            options.m_essential.insert(c.m_essential);
        }
        std::string error;
        EXPECT_FALSE(Build(options, &error)) << c.m_path;
        // Looks for part of the message only, so the builder may add details such as a path.
        EXPECT_NE(error.find(c.m_error), std::string::npos) << error;
    }
}

// The shipped bundles are the tool's output for the content folder: rebuild with scripts/build-bundles.
TEST_F(AssetBundleBuilderTest, TheShippedBundlesAreUpToDate)
{
    const std::string resources = std::string(SKILLET_SOURCE_DIR) + "/resources";
    std::string error;
    const auto built =
        AssetBundleBuilder::Build(resources + "/bundles", m_output.Path(), {{"localisation"}, {}}, &error);
    ASSERT_TRUE(built) << error;
    for (const std::string& name : {std::string("localisation"), std::string("AssetBundleSystemManifest")})
    {
        // Compares raw bytes, so the builder must give the same output for the same content on
        // every run.
        EXPECT_EQ(engine::Files::ReadAllBytes(m_output / name),
                  engine::Files::ReadAllBytes(resources + "/StreamingAssets/LocalAssetBundles/" + name))
            << name << " differs: run scripts/build-bundles";
    }
}
} // namespace
