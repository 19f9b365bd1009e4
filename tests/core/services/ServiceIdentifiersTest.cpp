/*
 * Pins down the value semantics of the service and provider ids and the fallbacks of
 * BasicServiceMetaData. Blank or null text turns into the Invalid id without logging, and equality
 * compares exact text within one kind of id. The metadata tests build on this: a missing provider
 * becomes that same Invalid id, while missing texts become empty strings.
 */
#include "core/services/ServiceIdentifiers.h"

#include "core/services/ServiceMetaData.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <unordered_set>

using namespace Brisko::Services::ServicesFoundation;

TEST(BriskoServiceID, BlankOrNullBecomesInvalidSilently)
{
    test::ConsoleCapture console(true);
    const BriskoServiceID blank("  ");
    const BriskoServiceID null(static_cast<const char*>(nullptr));
    const ServiceProviderID blankProvider("");
    EXPECT_EQ(blank, BriskoServiceIDConstants::INVALID);
    EXPECT_EQ(null, BriskoServiceIDConstants::INVALID);
    EXPECT_EQ(blankProvider.GetIDValue(), "Invalid");
    // The fallback has to be silent: no captured line of any type, not just no errors.
    EXPECT_EQ(console.Count(), 0u);
}

TEST(BriskoServiceID, OrdinalEqualityHashAndKindsNeverEqual)
{
    const BriskoServiceID ads("Ads");
    EXPECT_EQ(ads, BriskoServiceIDConstants::ADS);
    // Equal ids must hash alike, or a hashed container could keep both copies.
    EXPECT_EQ(ads.GetHashCode(), BriskoServiceIDConstants::ADS.GetHashCode());
    // Comparison is case-sensitive, so "ads" and "Ads" are two ids.
    EXPECT_FALSE(BriskoServiceID("ads") == BriskoServiceIDConstants::ADS);
    EXPECT_FALSE(BriskoServiceID("Time") == ServiceProviderID("Time"));

    // Built from the same text "Any", the two entries collapse into one, which exercises hash and
    // equality together.
    std::unordered_set<ServiceProviderID> ids{ServiceProviderID("Any"), ServiceProviderIDConstants::ANY};
    EXPECT_EQ(ids.size(), 1u);
}

TEST(BriskoServiceID, NullAwareComparison)
{
    EXPECT_TRUE(BriskoServiceID::AreEqual(nullptr, nullptr));
    // A null pointer equals only another null pointer. It is not treated as INVALID, although null
    // text given to the constructor is.
    EXPECT_FALSE(BriskoServiceID::AreEqual(nullptr, &BriskoServiceIDConstants::INVALID));
    EXPECT_FALSE(ServiceProviderID::AreEqual(&ServiceProviderIDConstants::INVALID, nullptr));
    const ServiceProviderID none("None");
    EXPECT_TRUE(ServiceProviderID::AreEqual(&none, &ServiceProviderIDConstants::NONE));
}

TEST(BriskoServiceID, ConstantsHoldTheirTexts)
{
    EXPECT_EQ(BriskoServiceIDConstants::AB_TESTING.GetIDValue(), "ABTesting");
    EXPECT_EQ(BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_LEADERBOARDS.GetIDValue(),
              "NativeSocialGamingPlatformLeaderboards");
    EXPECT_EQ(BriskoServiceIDConstants::TIME.GetIDValue(), "Time");
    EXPECT_EQ(ServiceProviderIDConstants::NONE.GetIDValue(), "None");
}

TEST(BasicServiceMetaData, BlankInputsFallBack)
{
    const BasicServiceMetaData fromNulls(nullptr, nullptr, "  ", "1.0");
    EXPECT_EQ(fromNulls.GetServiceProviderID(), ServiceProviderIDConstants::INVALID);
    EXPECT_EQ(fromNulls.GetHumanFriendlyName(), "");
    EXPECT_EQ(fromNulls.GetServiceProviderThirdPartyPluginVersion(), "1.0");

    const BasicServiceMetaData empty;
    EXPECT_EQ(empty.GetServiceProviderID().GetIDValue(), "Invalid");
    EXPECT_EQ(empty.GetHumanFriendlyName(), "");

    const BasicServiceMetaData full(ServiceProviderID("GoogleAdMob"), "AdMob", "ads", " ");
    EXPECT_EQ(full.GetServiceProviderID().GetIDValue(), "GoogleAdMob");
    EXPECT_EQ(full.GetHumanFriendlyName(), "AdMob");
    // A version of only blanks is stored as empty text, whereas "1.0" above comes back unchanged.
    EXPECT_EQ(full.GetServiceProviderThirdPartyPluginVersion(), "");
}
