/*
 * Exercises the static loaders of AssetLoadingUtil against two sources: a folder of fixture files
 * and asset bundles built in memory. The fixture points the engine at that folder before a test
 * and afterwards clears the folder, the loaded bundles and the database reference, because all
 * three are static state. XML text becomes a SampleConfig through the DescribeXml schemas below. A
 * failed load shows up as a null or empty result, and for rejected XML also as warnings in the
 * captured console.
 */
#include "core/assets/AssetLoadingUtil.h"

#include "core/services/ServiceInitSettings.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Brisko::Toolbox::AssetUtils;
using Brisko::Services::ServicesFoundation::ServiceInitSettings;

namespace
{
struct SampleEntry
{
    std::string m_id;
    int m_amount = 0;
    static void DescribeXml(engine::xml::Schema<SampleEntry>& io_schema)
    {
        io_schema.Attribute("ID", &SampleEntry::m_id).Attribute("Amount", &SampleEntry::m_amount);
    }
};

struct SampleConfig
{
    int m_version = 0;
    std::vector<SampleEntry> m_entries;
    static void DescribeXml(engine::xml::Schema<SampleConfig>& io_schema)
    {
        io_schema.Root("SampleConfig")
            .Attribute("Version", &SampleConfig::m_version)
            .Repeated("Entry", &SampleConfig::m_entries);
    }
};

// Version 7 differs from the 3 in Config/sample.xml, so m_version tells which source answered a
// load.
const char* kBundleXml = R"(<SampleConfig Version="7"><Entry ID="b" Amount="1"/></SampleConfig>)";

class AssetLoadingUtilTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Resources::SetFolder(std::string(SKILLET_TEST_FIXTURES) + "/assets/resources"); }
    // This state outlives the fixture object; a bundle left registered here could answer a lookup
    // in the next test.
    void TearDown() override
    {
        engine::Resources::SetFolder("");
        AssetBundle::UnloadAllBundles();
        AssetLoadingUtil::ms_assetBundleDatabaseRef.reset();
    }

    // The bundle is only built, not registered. A source that looks bundles up by name finds it
    // after RegisterLoadedBundle.
    static std::shared_ptr<AssetBundle> MakeBundle(const std::string& i_name)
    {
        auto bundle = std::make_shared<AssetBundle>(i_name);
        bundle->AddTextAsset("sample", kBundleXml);
        return bundle;
    }

    // GoogleTest builds a new fixture object for each test, so the counts do not carry over from
    // one test to the next.
    test::ConsoleCapture m_console{true};
};
} // namespace

TEST(AssetLoadingUtilNames, ResourcePathsAndBundleAssetNames)
{
    struct Case
    {
        const char* name;
        const char* resourcesPath;
        const char* bundleName;
    };
    // Both functions drop the extension, but only the bundle name drops the folders. In "v1.2/ads"
    // the dot belongs to a folder, so cutting at the last dot would wrongly give "v1". A backslash
    // ends a folder for the bundle name, yet stays as it is in the resources path.
    const Case cases[] = {
        {"Config/ads.xml", "Config/ads", "ads"}, {"Config/ads", "Config/ads", "ads"},   {"ads", "ads", "ads"},
        {"TOSData.bytes", "TOSData", "TOSData"}, {"Config\\ads", "Config\\ads", "ads"}, {"v1.2/ads", "v1.2/ads", "ads"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AssetLoadingUtil::ResourcesPathFor(c.name), c.resourcesPath) << c.name;
        EXPECT_EQ(AssetLoadingUtil::BundleAssetNameFor(c.name), c.bundleName) << c.name;
    }
}

TEST_F(AssetLoadingUtilTest, ResourcesFolderFoundMissingAndRefused)
{
    bool success = false;
    auto notes = AssetLoadingUtil::LoadAssetFromResourcesFolder<engine::TextAsset>("Notes.bytes", success);
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(success);
    EXPECT_EQ(notes->Text(), "plain text asset\n");

    // Missing: not found, and no warning.
    EXPECT_EQ(AssetLoadingUtil::LoadAssetFromResourcesFolder<engine::TextAsset>("Config/none.xml", success), nullptr);
    // The flag still holds true from the Notes load, so this shows that a failed load clears it.
    EXPECT_FALSE(success);
    EXPECT_EQ(m_console.Count(), 0u);

    // A name that would leave the resources folder is refused.
    EXPECT_EQ(AssetLoadingUtil::LoadAssetFromResourcesFolder<engine::TextAsset>("../assets/resources/Notes", success),
              nullptr);
    EXPECT_FALSE(success);
    EXPECT_EQ(AssetLoadingUtil::LoadDataFromXMLResources<SampleConfig>("/etc/passwd"), std::nullopt);
}

TEST_F(AssetLoadingUtilTest, XmlFromResourcesAndRootMismatch)
{
    // The temporary settings object lives until the end of the full expression, which keeps the
    // raw source pointer valid for this call. Storing that pointer for later would need a named
    // settings object.
    const auto config = AssetLoadingUtil::LoadXMLDataFromAssetSource<SampleConfig>(
        ServiceInitSettings::NewFromEngineResourcesDir()->GetServiceConfigAssetSource().get(), "Config/sample.xml");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->m_version, 3);
    ASSERT_EQ(config->m_entries.size(), 2u);
    EXPECT_EQ(config->m_entries[1].m_id, "second");
    EXPECT_EQ(config->m_entries[1].m_amount, 20);
    EXPECT_EQ(m_console.Count(), 0u);

    EXPECT_EQ(AssetLoadingUtil::LoadDataFromXMLResources<SampleConfig>("Config/wrongroot"), std::nullopt);
    const auto warnings = m_console.Lines(engine::ELogType::Warning);
    // Rejected XML logs two warnings: the asset name without its folder, then the reason.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "[AssetLoadingUtil]: Failed to load: 'wrongroot'");
    // Searching backwards from position 0 is a starts-with test, so the wording after the prefix
    // is left open.
    EXPECT_EQ(warnings[1].rfind("[AssetLoadingUtil]: Err: ", 0), 0u);
}

TEST_F(AssetLoadingUtilTest, BundleSourceLooksUpUntilLoadedAndForgetsUnloaded)
{
    // The settings are kept in a local because the raw source pointer below is taken from them and
    // used to the end of the test.
    ServiceInitSettings settings = *ServiceInitSettings::NewFromAssetBundleName("gamedata");
    IAssetSource* source = settings.GetServiceConfigAssetSource().get();
    EXPECT_EQ(source->GetAssetSourceType(), EAssetSourceType::ENGINE_ASSETBUNDLE);

    // A bundle that is not loaded yet gives an empty result without a warning, unlike XML that is
    // found but rejected.
    EXPECT_EQ(AssetLoadingUtil::LoadXMLDataFromAssetSource<SampleConfig>(source, "Config/sample.xml"), std::nullopt);
    EXPECT_EQ(m_console.Count(), 0u);

    auto bundle = MakeBundle("gamedata");
    AssetBundle::RegisterLoadedBundle(bundle);
    // The same source object now succeeds, so the lookup is made per load. "Config/sample.xml" is
    // reduced to "sample", the name used in MakeBundle.
    const auto fromBundle = AssetLoadingUtil::LoadXMLDataFromAssetSource<SampleConfig>(source, "Config/sample.xml");
    ASSERT_TRUE(fromBundle.has_value());
    EXPECT_EQ(fromBundle->m_version, 7);

    AssetBundle::UnloadBundle(bundle);
    bundle.reset();
    // Starts as true so that the check below proves the load wrote false.
    bool success = true;
    EXPECT_EQ(AssetLoadingUtil::LoadAssetFromAssetSource<engine::TextAsset>(source, "sample", success), nullptr);
    EXPECT_FALSE(success);
}

TEST_F(AssetLoadingUtilTest, XmlFileFallsBackToResourcesAndXmlBundleNeedsTheDatabase)
{
    // This bundle has no assets, so the loader must go on to the resources folder, where the
    // version is 3.
    auto emptyBundle = std::make_shared<AssetBundle>("other");
    const auto fallback =
        AssetLoadingUtil::LoadDataFromXMLFile<SampleConfig>(emptyBundle, "Config/sample.xml", false, false);
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->m_version, 3);

    EXPECT_EQ(AssetLoadingUtil::LoadDataFromXMLAssetBundle<SampleConfig>("sample"), std::nullopt);
    // The single warning comes from the database lookup, which also shows that the fallback above
    // logged none.
    EXPECT_EQ(m_console.Count(engine::ELogType::Warning), 1u);
    EXPECT_TRUE(m_console.Contains("could not obtain the xml asset bundle"));

    bool success = true;
    EXPECT_EQ(AssetLoadingUtil::LoadAssetFromAssetSource<engine::TextAsset>(nullptr, "x", success), nullptr);
    EXPECT_FALSE(success);
    EXPECT_EQ(AssetLoadingUtil::TryGetLoadedAssetBundleFromEngine("  "), nullptr);
}

TEST_F(AssetLoadingUtilTest, DoctypeAndOversizedXmlAreRefused)
{
    auto bundle = std::make_shared<AssetBundle>("downloaded");
    // The entity would pull a local file into the ID attribute if the parser expanded it.
    bundle->AddTextAsset("entity", R"(<!DOCTYPE SampleConfig [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
                                   R"(<SampleConfig Version="1"><Entry ID="&x;"/></SampleConfig>)");
    // One byte over the limit, the smallest size that must be refused.
    bundle->AddTextAsset("huge", std::string(AssetLoadingUtil::kMaxXmlTextBytes + 1, ' '));
    EXPECT_EQ(AssetLoadingUtil::LoadXMLDataFromAssetBundle<SampleConfig>(bundle, "entity"), std::nullopt);
    EXPECT_EQ(AssetLoadingUtil::LoadXMLDataFromAssetBundle<SampleConfig>(bundle, "huge"), std::nullopt);
    // Two refused documents with two warnings each.
    EXPECT_EQ(m_console.Count(engine::ELogType::Warning), 4u);
}
