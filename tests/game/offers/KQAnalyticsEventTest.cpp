/*
 * Checks how a popup offer and the player's decision become the text values of one analytics
 * event. The first test goes through the short call for rewarded offers, the second builds the
 * setup and result records by hand to reach the optional parts, and the third tests the conversion
 * of the wallet to a 32-bit count alone. The fixture's world records what is sent, and the tests
 * read the last record back by key, where a missing key matters as much as a wrong value.
 */
#include "game/offers/KQAnalyticsEvent.h"

#include "../core/CoreWorld.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>

namespace
{
using namespace Quellmoor::Services::Analytics::KQEvents;

class KQAnalyticsEventTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    test::CoreWorld m_world;

    // Needs at least one event sent before, and has to be called again after a further send to see
    // the newer record.
    const std::map<std::string, std::string>& LastSent() const { return m_world.m_analytics.m_sent.back(); }
    // Returns a marker for a missing key, so that a value never sent can be told apart from one
    // sent empty.
    static std::string Value(const std::map<std::string, std::string>& i_values, const std::string& i_key)
    {
        const auto found = i_values.find(i_key);
        return found != i_values.end() ? found->second : "<unset>";
    }
};

TEST_F(KQAnalyticsEventTest, EachPopupTypeSendsItsOfferAsATable)
{
    struct Case
    {
        EKQAnalyticsEventPopupType m_eType;
        const char* m_option;
        bool m_bAvailable;
        bool m_bAdvertButton;
        const char* m_offerName;
        const char* m_choice;
    };
    // The two flags take all four combinations, which shows that they act separately: availability
    // is reported as given, while the choice depends on the button alone. The last case is an
    // advert button pressed with no advert available, and it still reports option_1.
    const Case cases[] = {
        {EKQAnalyticsEventPopupType::WatchAdToDoubleCoinProduction, "watch_ad_to_double_coin_production", false, false,
         "popup__WatchAdToDoubleCoinProduction", "decline"},
        {EKQAnalyticsEventPopupType::WatchAdToUpgradeMysteryBox, "watch_ad_to_upgrade_mystery_box", true, true,
         "popup__WatchAdToUpgradeMysteryBox", "option_1"},
        {EKQAnalyticsEventPopupType::WatchAdToPrestige, "watch_ad_to_prestige", true, false, "popup__WatchAdToPrestige",
         "decline"},
        {EKQAnalyticsEventPopupType::WatchAdToDoubleOfflineEarnings, "watch_ad_to_double_offline_earnings", false, true,
         "popup__WatchAdToDoubleOfflineEarnings", "option_1"},
    };
    // The event takes its coin count from the profile's wallet, not from an argument, so the gold
    // has to be there before the first send.
    BigNumber gold;
    gold.CreateFromString("1500");
    m_world.Profile().AddGold(gold);
    for (const Case& c : cases)
    {
        SendRewardedOfferDecision(c.m_eType, c.m_option, c.m_bAvailable, c.m_bAdvertButton);
        ASSERT_EQ(m_world.m_analytics.m_events.back(), "EventId_KQPopup");
        const auto& sent = LastSent();
        EXPECT_EQ(Value(sent, "MeasureId_OFFER_NAME"), c.m_offerName);
        EXPECT_EQ(Value(sent, "MeasureId_OPTION_1"), c.m_option);
        EXPECT_EQ(Value(sent, "MeasureId_COST_1"), "ad_rewarded");
        EXPECT_EQ(Value(sent, "MeasureId_REWARDED_AD_AVAILABLE"), c.m_bAvailable ? "true" : "false");
        EXPECT_EQ(Value(sent, "MeasureId_CHOICE"), c.m_choice);
        EXPECT_EQ(Value(sent, "MeasureId_INVENTORY_VC_COINS"), "1500");
        EXPECT_EQ(Value(sent, "MeasureId_OFFER_STATUS"), "initial_popup");
        EXPECT_EQ(Value(sent, "MeasureId_TRANSACTION_ID"), "<unset>");
        EXPECT_EQ(Value(sent, "MeasureId_SHORTFALL"), "<unset>");
        EXPECT_EQ(Value(sent, "MeasureId_OPTION_2"), "<unset>");
    }
}

TEST_F(KQAnalyticsEventTest, FullSetupSendsThreeOptionsTransactionShortfallAndStatus)
{
    // The empty second entry keeps its place: OPTION_2 is not sent and the third entry still goes
    // out under number 3, not 2. The fourth entry has a null cost, which must not stop the send.
    std::vector<std::optional<KQOfferOption>> options;
    options.emplace_back(KQOfferOption("a", std::make_shared<KQOfferOptionCostTypeWatchAd>()));
    options.emplace_back(std::nullopt);
    options.emplace_back(KQOfferOption(
        "c", std::make_shared<KQOfferOptionCostTypeSpendVirtualCurrency>(EKQVirtualCurrencyType::Coins, 250)));
    options.emplace_back(KQOfferOption("d", nullptr));
    // The status is cast from a plain 7 and has to come out as the text invalid.
    const KQPopupOfferSetup setup(EKQAnalyticsEventPopupType::Invalid, std::move(options), false,
                                  static_cast<EKQAnalyticsEventOfferStatusType>(7));
    const KQPopupOfferResult result("tx-1", EKQChoiceType::Close, KQShortfall(EKQShortfallChoiceType::Decline, "Coins"),
                                    true, false);
    KQAnalyticsEventHelper::SendKQPopupPlayerDecisionEvent(&setup, &result);
    const auto& sent = LastSent();
    EXPECT_EQ(Value(sent, "MeasureId_OFFER_NAME"), "popup__Invalid");
    EXPECT_EQ(Value(sent, "MeasureId_TRANSACTION_ID"), "tx-1");
    EXPECT_EQ(Value(sent, "MeasureId_OPTION_1"), "a");
    EXPECT_EQ(Value(sent, "MeasureId_OPTION_2"), "<unset>");
    // The cost text joins the prefix vc_, the currency name and the amount: Coins and 250 give
    // vc_Coins250.
    EXPECT_EQ(Value(sent, "MeasureId_COST_3"), "vc_Coins250");
    // Not sent is different from false here: the rewarded offers above send the text false when no
    // advert is available, while this setup sends no value at all.
    EXPECT_EQ(Value(sent, "MeasureId_REWARDED_AD_AVAILABLE"), "<unset>");
    EXPECT_EQ(Value(sent, "MeasureId_CHOICE"), "close");
    EXPECT_EQ(Value(sent, "MeasureId_SHORTFALL"), "Decline_Coins");
    EXPECT_EQ(Value(sent, "MeasureId_OFFER_STATUS"), "invalid");
    // This test adds no gold, and an empty wallet is sent as 0 rather than left out.
    EXPECT_EQ(Value(sent, "MeasureId_INVENTORY_VC_COINS"), "0");

    // A blank transaction id is not sent, a missing record sends nothing.
    const std::size_t events = m_world.m_analytics.m_events.size();
    KQAnalyticsEventHelper::SendKQPopupPlayerDecisionEvent(&setup, nullptr);
    KQAnalyticsEventHelper::SendKQPopupPlayerDecisionEvent(nullptr, &result);
    EXPECT_EQ(m_world.m_analytics.m_events.size(), events);
    // A negative amount is written as -1 whatever its size, so -5 does not appear in the text.
    EXPECT_EQ(KQOfferOptionCostTypeSpendVirtualCurrency(EKQVirtualCurrencyType::Coins, -5).GetAsAnalyticsValueString(),
              "vc_Coins-1");
}

TEST(KQAnalyticsEventCoins, WalletSaturatesAtTheLargest32BitValue)
{
    // Values up to 2147483647 pass unchanged, and 2147483648 and 5000000000 are held at that
    // limit. The cap ends where the number no longer fits 64 bits: the twenty nines give 0, as
    // does an empty string.
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"1500", 1500},
        {"2147483647", std::numeric_limits<int>::max()},
        {"2147483648", std::numeric_limits<int>::max()},
        {"5000000000", std::numeric_limits<int>::max()},
        {"99999999999999999999", 0},
    };
    for (const auto& [digits, coins] : cases)
    {
        BigNumber wallet;
        wallet.CreateFromString(digits);
        EXPECT_EQ(KQAnalyticsEventHelper::CoinsOf(wallet), coins) << digits;
    }
}
} // namespace
