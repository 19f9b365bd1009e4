/*
 * Checks the small value types of the advert model and the placement sets of the common adapter
 * base, without a manager. Requests fill in defaults when built, results answer questions through
 * the request they hold, and ids look up their own names. The placement test feeds lists into one
 * object step by step and reads the console log to tell ids considered from ids registered.
 */
#include "ads/app/EAdID.h"
#include "ads/service/AdRequest.h"
#include "ads/service/CommonAdServiceBaseCode.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brisko::Services::Ads::AdsModelLayer;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Quellmoor::Services::Ads::EAdID;

TEST(AdRequest, ConstructionDefaultsProviderAndPlacementButSettersDoNot)
{
    AdRequest request("dp", ServiceProviderID("Invalid"), EAdType::Reward, "");
    EXPECT_EQ(request.GetAdServiceID().GetIDValue(), "Any");
    EXPECT_EQ(request.GetAdPlacementID(), "default");
    // The setter stores exactly what it is given, so an empty placement stays empty here although
    // the constructor would have replaced it.
    request.SetAdPlacementID("");
    EXPECT_EQ(request.GetAdPlacementID(), "");
    EXPECT_EQ(AdRequest("dp", EAdType::Banner).GetAdServiceID().GetIDValue(), "Any");
}

TEST(AdResult, OutcomeAndRequestQueries)
{
    auto request = std::make_shared<AdRequest>("dp", EAdType::Reward);
    const AdResult skipped(request, EAdResultOutcome::Skipped, "p", "v", "s", "", false, false);
    EXPECT_FALSE(skipped.IsOutcome(EAdResultOutcome::Finished));
    EXPECT_TRUE(skipped.IsOutcome(EAdResultOutcome::Skipped));
    EXPECT_EQ(skipped.GetAdType(), EAdType::Reward);

    // A result may carry no request. Its queries then answer Invalid and an empty string.
    const AdResult orphan(nullptr, EAdResultOutcome::Failed, "", "", "", "", false, false);
    EXPECT_EQ(orphan.GetAdType(), EAdType::Invalid);
    EXPECT_EQ(orphan.GetAdPlacementID(), "");
}

TEST(AdID, NamesComeFromTheEnumeration)
{
    EXPECT_EQ(AdID(EAdID::WatchAdToOpenStore).GetName(), "WatchAdToOpenStore");
    EXPECT_EQ(AdID(static_cast<EAdID>(42)).GetName(), std::nullopt);
    EXPECT_TRUE(AdID().IsReservedInvalid());
    // The enumerator called Invalid is a different value from the reserved state of a
    // default-built id, so the two must not be interchanged.
    EXPECT_FALSE(AdID(EAdID::Invalid).IsReservedInvalid());
}

TEST(CommonAdServiceBaseCode, EverySetHoldsDefaultAndEachIdOnce)
{
    test::ConsoleCapture console(true);
    CommonAdServiceBaseCode base;
    base.Init();
    for (EAdType type : {EAdType::Banner, EAdType::Interstitial, EAdType::Reward, EAdType::Offerwall})
    {
        EXPECT_TRUE(base.HasAdPlacementID(type, "default"));
    }
    EXPECT_FALSE(base.HasAdPlacementID(EAdType::Invalid, "default"));
    EXPECT_FALSE(base.HasAdPlacementID(EAdType::Noof, "default"));

    const std::vector<std::string> ids{"a", "a", "b"};
    base.SetAdPlacementIDs(EAdType::Reward, &ids);
    base.Init();
    EXPECT_EQ(base.GetAllAdPlacementIDs().at(EAdType::Reward), (std::set<std::string>{"default", "a", "b"}));
    std::size_t considering = 0;
    std::size_t registering = 0;
    for (const auto& line : console.Lines(engine::ELogType::Log))
    {
        considering += line.find("[AdServiceBase]: Considering register: Reward, ") == 0 ? 1 : 0;
        registering += line.find("[AdServiceBase]: Registering Placement: Reward ") == 0 ? 1 : 0;
    }
    // The list a, a, b is considered three times but registered twice, because the repeated a is
    // already in the set.
    EXPECT_EQ(considering, 3u);
    EXPECT_EQ(registering, 2u);

    // A null list leaves the set untouched, whereas an empty list empties it down to "default".
    base.SetAdPlacementIDs(EAdType::Reward, nullptr);
    EXPECT_TRUE(base.HasAdPlacementID(EAdType::Reward, "a"));
    const std::vector<std::string> none;
    base.SetAdPlacementIDs(EAdType::Reward, &none);
    EXPECT_EQ(base.GetAllAdPlacementIDs().at(EAdType::Reward), std::set<std::string>{"default"});
}
} // namespace
