/*
 * Checks how assets are found by name under the resources folder, which names are refused, and how
 * settings objects are kept by name and type. The fixture builds a small folder on disk and points
 * Resources at it. That folder setting and the settings objects outlive a single test, so the
 * tests reset them when done. The console tells two kinds of failed lookup apart: a missing asset
 * is silent, a refused name logs a warning.
 */
#include "engine/io/Resources.h"

#include "engine/io/Files.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using engine::Files;
using engine::Resources;

namespace
{
// A resources folder of its own, inside a temp folder that also holds a
// "secret" file beside it.
class ResourcesFixture : public ::testing::Test
{
protected:
    // Two files share the name Config/ads so that the extension order shows, and secret.txt lies
    // one level above the root, just where "../secret" would lead.
    void SetUp() override
    {
        m_sRoot = m_temp / "res";
        ASSERT_TRUE(Files::CreateDirectories(Files::Combine(m_sRoot, "Config")));
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(m_sRoot, "Config/ads.xml"), "<ads/>"));
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(m_sRoot, "Config/ads.json"), "{}"));
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(m_sRoot, "TOSData.bytes"), "tos"));
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(m_sRoot, "BuildNumber_Android.txt"), "42"));
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(m_sRoot, "plain"), "no extension"));
        ASSERT_TRUE(Files::WriteAllText(m_temp / "secret.txt", "secret"));
        Resources::SetFolder(m_sRoot);
    }
    // The empty name brings back the default folder. Without it, later tests would look in a temp
    // folder that goes away with m_temp.
    void TearDown() override { Resources::SetFolder(""); }

    test::TempDataFolder m_temp;
    std::string m_sRoot;
};
} // namespace

TEST_F(ResourcesFixture, LoadsByNameTryingExtensionsInOrder)
{
    const auto ads = Resources::Load("Config/ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->Name(), "ads");
    EXPECT_EQ(ads->Text(), "<ads/>") << ".xml comes before .json";
    // "<ads/>" is six characters, so no terminating zero is counted.
    EXPECT_EQ(ads->Bytes().size(), 6u);

    EXPECT_EQ(Resources::Load("Config\\ads")->Text(), "<ads/>");
    EXPECT_EQ(Resources::Load("BuildNumber_Android")->Text(), "42");
    EXPECT_EQ(Resources::Load("plain")->Text(), "no extension");

    // A name may carry its extension; Name still gives it without one.
    const auto tos = Resources::Load("TOSData.bytes");
    ASSERT_NE(tos, nullptr);
    EXPECT_EQ(tos->Name(), "TOSData");
    EXPECT_EQ(Resources::Load("TOSData")->Text(), "tos");

    test::ConsoleCapture capture(true);
    EXPECT_EQ(Resources::Load("missing"), nullptr);
    EXPECT_EQ(Resources::Load("Config"), nullptr) << "a folder is not an asset";
    EXPECT_EQ(capture.Count(), 0u) << "a missing asset is not a warning";

    std::shared_ptr<const engine::TextAsset> held = ads;
    // UnloadAsset clears the pointer it is given. ads is a separate owner and keeps its own
    // reference.
    Resources::UnloadAsset(held);
    EXPECT_EQ(held, nullptr);
}

TEST_F(ResourcesFixture, RefusesNamesThatLeaveTheFolder)
{
    // The link sits inside the root but leads outside it, so the text of the name is not enough to
    // refuse it; the place it resolves to counts.
    std::filesystem::create_symlink(m_temp / "secret.txt", Files::Combine(m_sRoot, "link.txt"));
    // Covers parent steps with either slash, parent steps behind a real folder, absolute paths,
    // the empty name and the link. The seven names must give seven warnings in all.
    const char* names[] = {"../secret", "..\\secret", "Config/../../secret", "/etc/passwd", "\\etc\\passwd",
                           "",          "link"};
    test::ConsoleCapture capture(true);
    for (const char* name : names)
    {
        EXPECT_EQ(Resources::Load(name), nullptr) << name;
    }
    EXPECT_EQ(capture.Count(engine::ELogType::Warning), std::size(names));
    EXPECT_EQ(Resources::NormaliseName("a\\b/c"), "a/b/c");
    EXPECT_EQ(Resources::NormaliseName("a..b/..c"), "a..b/..c") << "dots inside a name are fine";
}

TEST(Resources, FolderSettingAndSettingsAssets)
{
    Resources::SetFolder("");
    const char* env = std::getenv("SKILLET_RESOURCES_DIR");
    // With no folder set, a non-empty SKILLET_RESOURCES_DIR wins over the built-in default, so the
    // expected value follows the environment the test runs in.
    EXPECT_EQ(Resources::Folder(),
              env != nullptr && *env != '\0' ? std::string(env) : std::string(SKILLET_DEFAULT_RESOURCES_DIR));
    Resources::SetFolder("/somewhere");
    EXPECT_EQ(Resources::Folder(), "/somewhere");
    Resources::SetFolder("");

    struct AssetBundleSystem
    {
        int m_iValue = 3;
    };
    // Objects are filed under a string, and the type is checked on the way out: asking for int
    // under this name gives null instead of a misread object.
    Resources::SetSettingsAsset("AssetBundleSystem", std::make_shared<AssetBundleSystem>());
    ASSERT_NE(Resources::GetSettingsAsset<AssetBundleSystem>("AssetBundleSystem"), nullptr);
    EXPECT_EQ(Resources::GetSettingsAsset<AssetBundleSystem>("AssetBundleSystem")->m_iValue, 3);
    EXPECT_EQ(Resources::GetSettingsAsset<int>("AssetBundleSystem"), nullptr) << "another type";
    EXPECT_EQ(Resources::GetSettingsAsset<AssetBundleSystem>("Other"), nullptr);
    Resources::ClearSettingsAssets();
    EXPECT_EQ(Resources::GetSettingsAsset<AssetBundleSystem>("AssetBundleSystem"), nullptr);
}
