/*
 * Turns offer and advert data into named parameters on the shared analytics object, then sends the
 * event they belong to. The small name functions fix the text reported for each enum value, so
 * changing a returned string changes the reported data. SendRewardedOfferDecision packs a
 * single-option offer into a setup and a result and passes both to SendKQPopupPlayerDecisionEvent,
 * which leaves out the parameters that do not apply. Parameters are set before the SendEvent call
 * they go with, and new ones have to keep that order.
 */
#include "game/offers/KQAnalyticsEvent.h"

#include "engine/text/EnumTable.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace Quellmoor::Services::Analytics::KQEvents
{
namespace
{
// The switch has no default, so a compiler can warn when a new popup type lacks a name. Invalid
// and out-of-range values both end at the last return, spelled with a capital here but in lower
// case for choices and statuses.
std::string_view PopupTypeName(EKQAnalyticsEventPopupType i_eType)
{
    switch (i_eType)
    {
    case EKQAnalyticsEventPopupType::WatchAdToDoubleCoinProduction:
        return "WatchAdToDoubleCoinProduction";
    case EKQAnalyticsEventPopupType::WatchAdToPrestige:
        return "WatchAdToPrestige";
    case EKQAnalyticsEventPopupType::WatchAdToUpgradeMysteryBox:
        return "WatchAdToUpgradeMysteryBox";
    case EKQAnalyticsEventPopupType::WatchAdToDoubleOfflineEarnings:
        return "WatchAdToDoubleOfflineEarnings";
    case EKQAnalyticsEventPopupType::Invalid:
        break;
    }
    return "Invalid";
}

std::string_view ChoiceName(EKQChoiceType i_eChoice)
{
    switch (i_eChoice)
    {
    case EKQChoiceType::Decline:
        return "decline";
    case EKQChoiceType::Option_1:
        return "option_1";
    case EKQChoiceType::Option_2:
        return "option_2";
    case EKQChoiceType::Option_3:
        return "option_3";
    case EKQChoiceType::Close:
        return "close";
    case EKQChoiceType::Invalid:
        break;
    }
    return "invalid";
}

// Cooldown is reported as "cool_down", with an underscore its enumerator does not have, so the
// text cannot be derived from the enum name.
std::string_view StatusName(EKQAnalyticsEventOfferStatusType i_eStatus)
{
    switch (i_eStatus)
    {
    case EKQAnalyticsEventOfferStatusType::InitialPopup:
        return "initial_popup";
    case EKQAnalyticsEventOfferStatusType::Cooldown:
        return "cool_down";
    case EKQAnalyticsEventOfferStatusType::FinalChance:
        return "final_chance";
    case EKQAnalyticsEventOfferStatusType::Invalid:
        break;
    }
    return "invalid";
}

// Empty text counts as blank too, since the loop then finds nothing to reject.
bool IsBlank(std::string_view i_text)
{
    for (const char c : i_text)
    {
        // isspace is undefined for negative values other than EOF, which a plain char can hold for
        // non-ASCII bytes; hence the cast.
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
        {
            return false;
        }
    }
    return true;
}

// Gives 0 when there is no profile, so the event still carries a coin figure.
int WalletCoins()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    return profile != nullptr ? KQAnalyticsEventHelper::CoinsOf(profile->Wallet()) : 0;
}
} // namespace

// Coins with an amount of 250 gives "vc_Coins250". The constructor stores any negative amount as
// -1, which comes out as "vc_Coins-1", and a type other than Coins gives "vc_Invalid250".
std::string KQOfferOptionCostTypeSpendVirtualCurrency::GetAsAnalyticsValueString() const
{
    const std::string_view currency = m_eVirtualCurrencyType == EKQVirtualCurrencyType::Coins ? "Coins" : "Invalid";
    return "vc_" + std::string(currency) + std::to_string(m_virtualCurrencyAmountSpent);
}

int KQAnalyticsEventHelper::CoinsOf(const BigNumber& i_wallet)
{
    const std::string digits = i_wallet.FormatToString();
    std::int64_t value = 0;
    // from_chars stops at the first character that is not part of the number and still reports
    // success, so the end position is checked as well. "1200" gives 1200, while text such as "12x"
    // gives 0 rather than 12.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
    {
        return 0;
    }
    // Clamped while still 64-bit, because the narrowing cast would not keep the value: 3000000000
    // becomes 2147483647.
    if (value > std::numeric_limits<int>::max())
    {
        return std::numeric_limits<int>::max();
    }
    // The low end is clamped likewise: -3000000000 becomes -2147483648.
    if (value < std::numeric_limits<int>::min())
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Both objects are only read during the call and no pointer is kept, so callers may pass locals.
// The popup name, choice, coins and offer status go out on every send; the other parameters depend
// on what the setup and result hold.
void KQAnalyticsEventHelper::SendKQPopupPlayerDecisionEvent(const KQPopupOfferSetup* i_setup,
                                                            const KQPopupOfferResult* i_result)
{
    if (i_setup == nullptr || i_result == nullptr)
    {
        return;
    }
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetStringParameter("MeasureId_OFFER_NAME",
                                 "popup__" + std::string(PopupTypeName(i_setup->GetPopupType())));
    // A blank ID is left out altogether instead of being sent as blank text.
    if (!IsBlank(i_result->GetTransactionID()))
    {
        analytics.SetStringParameter("MeasureId_TRANSACTION_ID", i_result->GetTransactionID());
    }
    if (const auto& options = i_setup->GetOfferOptionsList())
    {
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSlots{{
            {"MeasureId_OPTION_1", "MeasureId_COST_1"},
            {"MeasureId_OPTION_2", "MeasureId_COST_2"},
            {"MeasureId_OPTION_3", "MeasureId_COST_3"},
        }};
        // There are three reporting slots, so a fourth option and later ones are not reported.
        for (std::size_t i = 0; i < options->size() && i < kSlots.size(); ++i)
        {
            const std::optional<KQOfferOption>& option = (*options)[i];
            // A skipped entry keeps its slot number: a list of A, empty, C fills OPTION_1 and
            // OPTION_3, so C does not move up.
            if (!option)
            {
                continue;
            }
            analytics.SetStringParameter(kSlots[i].first, option->GetOptionName());
            const KQOfferOptionCost* cost = option->GetOptionCost();
            // An option without a cost object sends an empty cost, so an option name is always
            // paired with a cost parameter.
            analytics.SetStringParameter(kSlots[i].second, cost != nullptr ? cost->GetAsAnalyticsValueString() : "");
        }
    }
    // The setup says whether the offer included an advert option, the result whether an advert
    // could be had. Without such an option the availability is not reported at all.
    if (i_setup->HasRewardAdOption())
    {
        analytics.SetStringParameter("MeasureId_REWARDED_AD_AVAILABLE",
                                     i_result->WasRewardAdAvailable() ? "true" : "false");
    }
    analytics.SetStringParameter("MeasureId_CHOICE", ChoiceName(i_result->GetChoice()));
    if (const auto& shortfall = i_result->GetShortfall())
    {
        // A declined shortfall in "Coins" is sent as "Decline_Coins".
        const std::string_view choice =
            shortfall->GetShortfallChoiceType() == EKQShortfallChoiceType::Decline ? "Decline" : "Invalid";
        analytics.SetStringParameter("MeasureId_SHORTFALL",
                                     std::string(choice) + "_" + shortfall->GetShortfallCurrencyType());
    }
    // The wallet is read here, at send time, and not taken from the setup or result. Coins granted
    // or spent before this call are therefore in the figure.
    analytics.SetIntegerParameter("MeasureId_INVENTORY_VC_COINS", WalletCoins());
    analytics.SetStringParameter("MeasureId_OFFER_STATUS", StatusName(i_setup->GetOfferStatus()));
    analytics.SendEvent("EventId_KQPopup");
}

// i_bAdvertButton drives two fields together: true gives Option_1 and watched, false gives Decline
// and not watched. No shortfall is passed, so that parameter is never sent from here.
void SendRewardedOfferDecision(EKQAnalyticsEventPopupType i_eType, std::string_view i_optionName, bool i_bAdAvailable,
                               bool i_bAdvertButton)
{
    std::vector<std::optional<KQOfferOption>> options;
    options.emplace_back(KQOfferOption(std::string(i_optionName), std::make_shared<KQOfferOptionCostTypeWatchAd>()));
    const KQPopupOfferSetup setup(i_eType, std::move(options), true, EKQAnalyticsEventOfferStatusType::InitialPopup);
    const KQPopupOfferResult result({}, i_bAdvertButton ? EKQChoiceType::Option_1 : EKQChoiceType::Decline,
                                    std::nullopt, i_bAdAvailable, i_bAdvertButton);
    KQAnalyticsEventHelper::SendKQPopupPlayerDecisionEvent(&setup, &result);
}

// Carries a fixed status because it takes no advert result; the outcome is reported later through
// ReportAdResult.
void ReportAdShow(std::string_view i_point)
{
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetStringParameter("MeasureId_AD_POINT", i_point);
    analytics.SetStringParameter("MeasureId_AD_STATUS", "n/a");
    analytics.SetStringParameter("MeasureId_AD_TYPE", "Reward");
    analytics.SendEvent("EventId_AdShow");
}

// Only sets parameters and sends nothing, so the caller has to send an event afterwards.
void SetAdResultParameters(const Brisko::Services::Ads::AdsModelLayer::AdResult& i_result)
{
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetBooleanParameter("MeasureId_AD_CLICKED", i_result.WasAdClicked());
    analytics.SetIntegerParameter("MeasureId_AD_ECPM", 0);
    analytics.SetBooleanParameter("MeasureId_AD_LEFT_APPLICATION", i_result.DidPlayerLeaveApplication());
    analytics.SetStringParameter("MeasureId_AD_STATUS", engine::text::EnumToString(i_result.GetOutcome()));
    analytics.SetStringParameter("MeasureId_AD_TYPE", "Reward");
}

// Both events go out whatever the outcome is. The result is taken by reference, so a caller
// holding a pointer checks it for null first.
void ReportAdResult(const Brisko::Services::Ads::AdsModelLayer::AdResult& i_result)
{
    SetAdResultParameters(i_result);
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SendEvent("EventId_AdClosed");
    analytics.SendEvent("EventId_AdViewed");
}
} // namespace Quellmoor::Services::Analytics::KQEvents
