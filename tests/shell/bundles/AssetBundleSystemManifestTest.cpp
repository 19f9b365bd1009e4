/*
 * Checks how the bundle manifest and version data are read, written and stored. Parsing is tried
 * on good, empty and malformed JSON, then the stored copies are read back through the prefs with
 * their defaults. The last fixture runs the streaming-assets reader as a routine and records which
 * of its two callbacks answered. Both manifest suites share kTwoBundles as their valid input.
 */
#include "shell/bundles/AssetBundleSystemManifest.h"

#include "../TempResourcesFolder.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystemManifest;
using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystemManifestBundle;
using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystemVersionData;

// Two entries share the name "ui" and differ in destination, 0 and then 1, so a lookup shows which
// one won. ToJson is compared with this text exactly, so its field order and lack of spaces
// matter.
constexpr const char* kTwoBundles =
    R"({"m_bundles":[{"m_assetBundleName":"ui","m_isEssential":true,"m_destination":0,"m_hash":"00112233445566778899aabbccddeeff"},)"
    R"({"m_assetBundleName":"ui","m_isEssential":true,"m_destination":1,"m_hash":"ffeeddccbbaa99887766554433221100"}]})";

TEST(AssetBundleSystemManifest, RoundTripsByFieldNamesAndIndexesTheLaterOfEqualNames)
{
    const auto manifest = AssetBundleSystemManifest::GetFromJsonString(kTwoBundles);
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->ToJson(), kTwoBundles);
    // The index keeps one entry per name and the later one replaces the earlier, so "ui" is
    // Remote. The list itself still holds both, as the prefs test below counts.
    ASSERT_EQ(manifest->BundlesIndexed().size(), 1u);
    EXPECT_EQ(manifest->BundlesIndexed().at("ui")->Destination(),
              AssetBundleSystemManifestBundle::BundleDestination::Remote);

    // An empty list is a valid manifest and must not be confused with a failed parse, which gives
    // null.
    const auto empty = AssetBundleSystemManifest::GetFromJsonString(R"({"m_bundles":[]})");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Bundles().empty());
    // In order: no text, an array at the root, an object where the list belongs, and a string
    // where a bool belongs. One field of the wrong type rejects the whole manifest.
    for (const char* bad : {"", "[]", R"({"m_bundles":{}})", R"({"m_bundles":[{"m_isEssential":"yes"}]})"})
    {
        EXPECT_EQ(AssetBundleSystemManifest::GetFromJsonString(bad), nullptr) << bad;
    }
}

TEST(AssetBundleSystemManifest, PrefsHoldTheCacheAndVersionsWithTheirReadDefaults)
{
    // Made before the first read, because the checks below expect that nothing has been stored
    // yet.
    test::TempDataFolder data;
    EXPECT_EQ(AssetBundleSystemManifest::GetFromCache(), nullptr);
    // The defaults differ: the manifest's major version reads as 0 when it was never stored, while
    // the two cached versions read as -1.
    EXPECT_EQ(AssetBundleSystemManifest::GetAssetBundleSystemManifestMajorVersion(), 0);
    EXPECT_EQ(AssetBundleSystemVersionData::GetCachedMajorVersion(), -1);
    EXPECT_EQ(AssetBundleSystemVersionData::GetCachedMinorVersion(), -1);

    AssetBundleSystemManifest::GetFromJsonString(kTwoBundles)->Cache();
    AssetBundleSystemManifest::SetAssetBundleSystemManifestMajorVersion(3);
    AssetBundleSystemVersionData::SetCachedMajorVersion(3);
    AssetBundleSystemVersionData::SetCachedMinorVersion(7);
    ASSERT_NE(AssetBundleSystemManifest::GetFromCache(), nullptr);
    EXPECT_EQ(AssetBundleSystemManifest::GetFromCache()->Bundles().size(), 2u);
    EXPECT_EQ(AssetBundleSystemManifest::GetAssetBundleSystemManifestMajorVersion(), 3);
    EXPECT_EQ(AssetBundleSystemVersionData::GetCachedMinorVersion(), 7);

    // Stored text that does not parse gives the same null as no stored text, so a caller has one
    // case to handle.
    engine::Prefs::SetString(AssetBundleSystemManifest::kCachePrefKey, "not json");
    EXPECT_EQ(AssetBundleSystemManifest::GetFromCache(), nullptr);
}

TEST(AssetBundleSystemVersionData, ReadsTheResourceKeepingNegativeVersions)
{
    shell_test::TempResourcesFolder resources;
    // Read before the file is written: a missing resource gives an empty result, not a set of
    // default versions.
    EXPECT_FALSE(AssetBundleSystemVersionData::GetFromResources());
    resources.Write("VersionData.json", R"({"major_data_version":-2,"minor_data_version":5})");
    const auto data = AssetBundleSystemVersionData::GetFromResources();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->major_data_version, -2);
    EXPECT_EQ(data->minor_data_version, 5);
    // The input has no ab_testgroup, yet the output carries it as an empty string, so a document
    // does not always come back as it was read.
    EXPECT_EQ(engine::json::ToJson(*data), R"({"major_data_version":-2,"minor_data_version":5,"ab_testgroup":""})");
}

class StreamingAssetsManifest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_folder;
    std::shared_ptr<AssetBundleSystemManifest> m_manifest;
    std::string m_error;
    // Set by both callbacks, so it tells that the routine answered but not how. Tests clear it
    // before a new Read.
    bool m_bCalled = false;

    void SetUp() override { engine::Application::SetStreamingAssetsPath(m_folder.Path()); }
    void TearDown() override { engine::Application::SetStreamingAssetsPath(""); }

    // Starts the routine and returns without stepping a frame. Whatever the callbacks have set by
    // then was answered inside the Start call.
    void Read()
    {
        TheEngine().routines().Start({}, AssetBundleSystemManifest::GetFromStreamingAssets(
                                             [this](std::shared_ptr<AssetBundleSystemManifest> i_manifest)
                                             {
                                                 m_bCalled = true;
                                                 m_manifest = std::move(i_manifest);
                                             },
                                             [this](const std::string& i_error)
                                             {
                                                 m_bCalled = true;
                                                 m_error = i_error;
                                             }));
    }
};

// Takes the file through three states: absent, present but empty, and valid. An absent file gives
// some error text, and an empty one gives the exact message below.
TEST_F(StreamingAssetsManifest, AFilePathAnswersWithinTheCall)
{
    Read();
    EXPECT_TRUE(m_bCalled);
    EXPECT_FALSE(m_error.empty());

    engine::Files::CreateDirectories(m_folder / "LocalAssetBundles");
    engine::Files::WriteAllText(m_folder / "LocalAssetBundles/AssetBundleSystemManifest", "");
    m_bCalled = false;
    Read();
    EXPECT_EQ(m_error, "The manifest appears to be empty or non-existent...");

    engine::Files::WriteAllText(m_folder / "LocalAssetBundles/AssetBundleSystemManifest", kTwoBundles);
    m_bCalled = false;
    Read();
    // m_error still holds the text from the previous read, so success is judged by the flag and
    // the manifest instead.
    ASSERT_TRUE(m_bCalled);
    ASSERT_NE(m_manifest, nullptr);
    EXPECT_EQ(m_manifest->Bundles().size(), 2u);
}
} // namespace
