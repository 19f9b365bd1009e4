#pragma once

#include "ads/service/AdRequest.h"
#include "game/economy/BigNumber.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The decision event every rewarded offer popup sends ("EventId_KQPopup"), and the advert reports the same
// popups send around the advert they request.
namespace Quellmoor::Services::Analytics::KQEvents
{
enum class EKQAnalyticsEventPopupType : int
{
    Invalid = 0,
    WatchAdToDoubleCoinProduction = 1,
    WatchAdToPrestige = 2,
    WatchAdToUpgradeMysteryBox = 3,
    WatchAdToDoubleOfflineEarnings = 4,
};

enum class EKQAnalyticsEventOfferStatusType : int
{
    Invalid = 0,
    InitialPopup = 1,
    Cooldown = 2,
    FinalChance = 3,
};

enum class EKQChoiceType : int
{
    Invalid = 0,
    Decline = 1,
    Option_1 = 2,
    Option_2 = 3,
    Option_3 = 4,
    Close = 5,
};

enum class EKQVirtualCurrencyType : int
{
    Invalid = 0,
    Coins = 1,
};

enum class EKQShortfallChoiceType : int
{
    Invalid = 0,
    Decline = 1,
};

class KQOfferOptionCost
{
public:
    virtual ~KQOfferOptionCost() = default;
    [[nodiscard]] virtual std::string GetAsAnalyticsValueString() const = 0;
};

class KQOfferOptionCostTypeWatchAd final : public KQOfferOptionCost
{
public:
    [[nodiscard]] std::string GetAsAnalyticsValueString() const override { return "ad_rewarded"; }
};

class KQOfferOptionCostTypeSpendVirtualCurrency final : public KQOfferOptionCost
{
public:
    KQOfferOptionCostTypeSpendVirtualCurrency(EKQVirtualCurrencyType i_eType, int i_iAmount)
        : m_eVirtualCurrencyType(i_eType), m_virtualCurrencyAmountSpent(i_iAmount < 0 ? -1 : i_iAmount)
    {
    }
    [[nodiscard]] std::string GetAsAnalyticsValueString() const override;

private:
    EKQVirtualCurrencyType m_eVirtualCurrencyType;
    int m_virtualCurrencyAmountSpent;
};

class KQOfferOption
{
public:
    KQOfferOption(std::string i_name, std::shared_ptr<const KQOfferOptionCost> i_cost)
        : m_optionName(std::move(i_name)), m_optionCost(std::move(i_cost))
    {
    }
    [[nodiscard]] const std::string& GetOptionName() const { return m_optionName; }
    [[nodiscard]] const KQOfferOptionCost* GetOptionCost() const { return m_optionCost.get(); }

private:
    std::string m_optionName;
    std::shared_ptr<const KQOfferOptionCost> m_optionCost;
};

class KQShortfall
{
public:
    KQShortfall(EKQShortfallChoiceType i_eChoice, std::string i_currency)
        : m_eShortfallChoiceType(i_eChoice), m_shortfallCurrencyType(std::move(i_currency))
    {
    }
    [[nodiscard]] EKQShortfallChoiceType GetShortfallChoiceType() const { return m_eShortfallChoiceType; }
    [[nodiscard]] const std::string& GetShortfallCurrencyType() const { return m_shortfallCurrencyType; }

private:
    EKQShortfallChoiceType m_eShortfallChoiceType;
    std::string m_shortfallCurrencyType;
};

class KQPopupOfferSetup
{
public:
    // A missing list (nullopt) sends no options; an empty entry in it is skipped.
    KQPopupOfferSetup(EKQAnalyticsEventPopupType i_eType,
                      std::optional<std::vector<std::optional<KQOfferOption>>> i_options, bool i_bRewardAdAvailable,
                      EKQAnalyticsEventOfferStatusType i_eStatus)
        : m_ePopupType(i_eType), m_offerOptions(std::move(i_options)), m_bRewardAdAvailable(i_bRewardAdAvailable),
          m_eOfferStatus(i_eStatus)
    {
    }
    [[nodiscard]] EKQAnalyticsEventPopupType GetPopupType() const { return m_ePopupType; }
    [[nodiscard]] const std::optional<std::vector<std::optional<KQOfferOption>>>& GetOfferOptionsList() const
    {
        return m_offerOptions;
    }
    [[nodiscard]] bool HasRewardAdOption() const { return m_bRewardAdAvailable; }
    [[nodiscard]] EKQAnalyticsEventOfferStatusType GetOfferStatus() const { return m_eOfferStatus; }

private:
    EKQAnalyticsEventPopupType m_ePopupType;
    std::optional<std::vector<std::optional<KQOfferOption>>> m_offerOptions;
    bool m_bRewardAdAvailable;
    EKQAnalyticsEventOfferStatusType m_eOfferStatus;
};

class KQPopupOfferResult
{
public:
    KQPopupOfferResult(std::string i_transactionID, EKQChoiceType i_eChoice, std::optional<KQShortfall> i_shortfall,
                       bool i_bWasRewardAdAvailable, bool i_bWatchedRewardAd)
        : m_transactionID(std::move(i_transactionID)), m_eChoice(i_eChoice), m_shortfall(std::move(i_shortfall)),
          m_bWasRewardAdAvailable(i_bWasRewardAdAvailable), m_bWatchedRewardAd(i_bWatchedRewardAd)
    {
    }
    explicit KQPopupOfferResult(EKQChoiceType i_eChoice) : KQPopupOfferResult({}, i_eChoice, std::nullopt, false, false)
    {
    }
    [[nodiscard]] const std::string& GetTransactionID() const { return m_transactionID; }
    [[nodiscard]] EKQChoiceType GetChoice() const { return m_eChoice; }
    [[nodiscard]] const std::optional<KQShortfall>& GetShortfall() const { return m_shortfall; }
    [[nodiscard]] bool WasRewardAdAvailable() const { return m_bWasRewardAdAvailable; }
    [[nodiscard]] bool DidPlayerWatchRewardAd() const { return m_bWatchedRewardAd; }

private:
    std::string m_transactionID;
    EKQChoiceType m_eChoice;
    std::optional<KQShortfall> m_shortfall;
    bool m_bWasRewardAdAvailable;
    bool m_bWatchedRewardAd;
};

class KQAnalyticsEventHelper
{
public:
    // Sends nothing when either is missing. The coins are the player's wallet, saturated at the largest
    // 32-bit value.
    static void SendKQPopupPlayerDecisionEvent(const KQPopupOfferSetup* i_setup, const KQPopupOfferResult* i_result);
    // The wallet as the event's coin count: its digits as a 64-bit number (0 when they do not fit),
    // saturated at the largest 32-bit value.
    [[nodiscard]] static int CoinsOf(const BigNumber& i_wallet);
};

// The decision of one of the game's single-option rewarded offers: a watched advert, the advert option
// offered, the initial popup. On the advert button the choice is Option_1 and the advert counts as watched.
void SendRewardedOfferDecision(EKQAnalyticsEventPopupType i_eType, std::string_view i_optionName, bool i_bAdAvailable,
                               bool i_bAdvertButton);

// The advert-show report at a point ("EventId_AdShow").
void ReportAdShow(std::string_view i_point);
// The result's figures: clicked, eCPM 0, left the app, outcome name and type.
void SetAdResultParameters(const Brisko::Services::Ads::AdsModelLayer::AdResult& i_result);
// The result's figures, then "EventId_AdClosed" and "EventId_AdViewed".
void ReportAdResult(const Brisko::Services::Ads::AdsModelLayer::AdResult& i_result);
} // namespace Quellmoor::Services::Analytics::KQEvents
