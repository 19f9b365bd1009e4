/*
 * Parses small advert documents and checks how an advert's settings are resolved: duplicate IDs,
 * type names, defaults, platform-specific placements and overrides from conditional groups. Parse
 * reads a whole structure, and ParseAd builds on it by wrapping the text of a single advert in the
 * surrounding elements. The last test instead loads the shipped resources and checks them against
 * the game's list of advert IDs and the AdMob placements.
 */
#include "ads/service/AdEngagementStructure.h"

#include "ads/admob/GoogleAdMobPlacementSettingsStructure.h"
#include "ads/app/EAdID.h"
#include "core/assets/AssetLoadingUtil.h"
#include "engine/device/Application.h"
#include "engine/xml/XmlBinding.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brisko::Services::Ads::AdsModelLayer;

AdEngagementStructure Parse(const std::string& i_xml)
{
    std::string error;
    auto parsed = engine::xml::FromXml<AdEngagementStructure>(i_xml, &error);
    EXPECT_TRUE(parsed) << error;
    // A failed parse has been reported by now; returning an empty structure lets the caller go on
    // without a value to dereference.
    return parsed ? std::move(*parsed) : AdEngagementStructure{};
}

// The argument continues an open AdInfo tag, so it must also close it, either with a plain /> or
// with > and a later </AdInfo>. The advert is returned by value because the structure that owns it
// ends with this function.
AdInfo ParseAd(const std::string& i_attributesAndChildren)
{
    AdEngagementStructure structure =
        Parse("<AdEngagementStructure><AdGroupList><AdGroup><AdList><AdInfo ID=\"X\" " + i_attributesAndChildren +
              "</AdList></AdGroup></AdGroupList></AdEngagementStructure>");
    AdInfo* info = structure.GetAdInfo("X");
    EXPECT_NE(info, nullptr);
    return info != nullptr ? *info : AdInfo{};
}

// Sets the global platform for one scope. The end of the scope restores the defaults, not the
// previous platform, so nesting two of these would not bring the outer one back.
struct PlatformScope
{
    explicit PlatformScope(engine::ERuntimePlatform i_ePlatform) { engine::Application::SetPlatform(i_ePlatform); }
    ~PlatformScope() { engine::Application::ResetToDefaults(); }
};

// Lookup by ID spans the groups, so the entry in group B hides the one in group A. IDs are
// case-sensitive.
TEST(AdEngagementStructure, LaterAdvertWithTheSameIdWinsAcrossGroups)
{
    AdEngagementStructure structure = Parse(R"(<AdEngagementStructure><AdGroupList>
            <AdGroup ID="A"><AdList><AdInfo ID="WatchAdToPrestige" AdPlacementID="first" /></AdList></AdGroup>
            <AdGroup ID="B"><AdList><AdInfo ID="WatchAdToPrestige" AdPlacementID="second" /></AdList></AdGroup>
            </AdGroupList></AdEngagementStructure>)");
    ASSERT_NE(structure.GetAdInfo("WatchAdToPrestige"), nullptr);
    EXPECT_EQ(structure.GetAdInfo("WatchAdToPrestige")->GetAdPlacementID(), "second");
    EXPECT_EQ(structure.GetAdInfo("watchadtoprestige"), nullptr);
    // Checks that lookups also work on a copied structure.
    AdEngagementStructure copy = structure;
    EXPECT_EQ(copy.GetAdInfo("WatchAdToPrestige")->GetAdPlacementID(), "second");
}

// Numbers may have spaces around them, and names match in any case but only as a whole: Rewarded
// is not taken for Reward. Anything else, including empty text, becomes Invalid.
TEST(AdEngagementStructure, AdTypeParsesNamesOfAnyCaseAndNumbers)
{
    const std::vector<std::pair<std::string, EAdType>> cases{
        {"Reward", EAdType::Reward},    {"reward", EAdType::Reward}, {" 2 ", EAdType::Reward},
        {"Rewarded", EAdType::Invalid}, {"Video", EAdType::Invalid}, {"", EAdType::Invalid},
        {"BANNER", EAdType::Banner},
    };
    for (const auto& [text, expected] : cases)
    {
        AdInfo info;
        info.m_adType = text;
        EXPECT_EQ(info.GetAdTypeAsEnum(), expected) << text;
    }
}

TEST(AdEngagementStructure, DefaultsAndBlankProvider)
{
    const AdInfo plain = ParseAd("/>");
    EXPECT_FALSE(plain.IsEnabled());
    EXPECT_EQ(plain.GetAdServiceIDAsIDObj().GetIDValue(), "Any");
    EXPECT_EQ(plain.GetAdPlacementID(), "default");
    // The largest 32-bit int stands for no practical limit per session.
    EXPECT_EQ(plain.GetLimitPerSession(), 2147483647);
    EXPECT_DOUBLE_EQ(plain.GetClaimTimeoutSeconds(), 10.0);
    // An empty attribute is not the same as an absent one: absent gives Any, empty gives Invalid.
    EXPECT_EQ(ParseAd("AdServiceID=\"\" />").GetAdServiceIDAsIDObj().GetIDValue(), "Invalid");
}

TEST(AdEngagementStructure, PlacementFollowsTheRunningPlatform)
{
    const AdInfo info = ParseAd(R"(AdPlacementID="own"><AdInfoPlatformSettingsList>
            <AdInfoPlatformSettings PlatformID="ANDROID" AdPlacementID="a1" />
            <AdInfoPlatformSettings PlatformID="Android" AdPlacementID="a2" />
            <AdInfoPlatformSettings PlatformID="iOS" />
            </AdInfoPlatformSettingsList></AdInfo>)");
    // No platform has been set yet and none of the entries match, so the advert's own placement is
    // used.
    EXPECT_EQ(info.GetAdPlacementID(), "own");
    {
        PlatformScope android(engine::ERuntimePlatform::Android);
        // Both Android spellings are listed, and the first entry, a1, is the one that answers.
        EXPECT_EQ(info.GetAdPlacementID(), "a1");
    }
    {
        PlatformScope iphone(engine::ERuntimePlatform::IPhonePlayer);
        // The iOS entry still wins over the advert's own placement, so the result is that entry's
        // default and not own.
        EXPECT_EQ(info.GetAdPlacementID(), "default") << "a matching entry without a placement";
    }
    // The default platform used by the tests matches an entry named Unknown.
    const AdInfo desktop = ParseAd(R"(AdPlacementID="own"><AdInfoPlatformSettingsList>
            <AdInfoPlatformSettings PlatformID="Unknown" AdPlacementID="desk" /></AdInfoPlatformSettingsList></AdInfo>)");
    EXPECT_EQ(desktop.GetAdPlacementID(), "desk");
}

TEST(AdEngagementStructure, OverridesApplyOnlyFromUnlockedConditionalGroups)
{
    AdInfo info = ParseAd(R"(ReloadTime="5" LimitPerSession="3"><RefinedGroupList><ConditionalGroups>
            <RefinedGroup><OverrideSettings><OverrideParamList>
              <OverrideParam ID="ReloadTime" Value="1.5" />
              <OverrideParam ID="LimitPerSession" Value="many" />
            </OverrideParamList></OverrideSettings></RefinedGroup>
            </ConditionalGroups></RefinedGroupList></AdInfo>)");
    EXPECT_DOUBLE_EQ(info.GetReloadTimeSeconds(), 5.0) << "locked group";
    // The getters return references into the advert, so unlocking here changes info itself. The
    // test unlocks both the group and the list that holds it before it expects the overrides to
    // apply.
    info.GetRefinedGroupList().GetAllConditionalGroups()[0].MarkAsUnlocked(true);
    info.GetRefinedGroupList().MarkAsUnlocked(true);
    EXPECT_DOUBLE_EQ(info.GetReloadTimeSeconds(), 1.5);
    // The value many cannot be read as a number, so the advert keeps its own limit of 3, while the
    // valid reload time beside it still applies.
    EXPECT_EQ(info.GetLimitPerSession(), 3) << "an override that is not a number";
}

// The shipped configuration: every advert id the game uses is defined, and each rewarded
// one names an AdMob rewarded placement with a desktop ad unit.
TEST(ShippedAdvertResources, EveryAdvertIdHasAnAdvertAndAPlacement)
{
    using namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature;
    engine::Resources::SetFolder(std::string(SKILLET_SOURCE_DIR) + "/resources");
    auto structure = Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLResources<AdEngagementStructure>(
        "adengagementstructure");
    auto placements =
        Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLResources<GoogleAdMobPlacementSettingsStructure>(
            "GoogleAdMob/GoogleAdMobPlacementSettingsStructure");
    // Put back before the first ASSERT, which would leave the test at once and let the folder leak
    // into later tests.
    engine::Resources::SetFolder("");
    ASSERT_TRUE(structure);
    ASSERT_TRUE(placements);
    // Adverts that name no placement resolve to default, so an entry with that ID has to exist.
    ASSERT_NE(placements->GetAdPlacementSettingsByID("default"), nullptr);
    for (const auto& [name, id] : GetEnumTable(Quellmoor::Services::Ads::EAdID{}).Entries())
    {
        // These two table entries are not adverts, so the configuration need not define them.
        if (id == Quellmoor::Services::Ads::EAdID::Invalid || id == Quellmoor::Services::Ads::EAdID::Noof)
        {
            continue;
        }
        // The enum entry's name is itself the advert ID, so adding an entry to EAdID without an
        // advert in the resources fails here.
        AdInfo* info = structure->GetAdInfo(std::string(name));
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->GetAdServiceIDAsIDObj().GetIDValue(), "GoogleAdMob") << name;
        AdPlacementSettings* placement = placements->GetAdPlacementSettingsByID(info->GetAdPlacementID());
        ASSERT_NE(placement, nullptr) << name;
        // Just rewarded adverts must be enabled and have a rewarded format; for other types a
        // known service and placement are enough.
        if (info->GetAdTypeAsEnum() == EAdType::Reward)
        {
            EXPECT_TRUE(info->IsEnabled()) << name;
            EXPECT_EQ(placement->GetAdFormat(), EAdFormat::Rewarded) << name;
            EXPECT_NE(placement->GetAdUnitSettingsForPlatform(EPlatform::Invalid), nullptr) << name;
        }
    }
}
} // namespace
