#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The AdMob advert-network kit as the adapter sees it: initialisation with a status per network,
// banner views, interstitial and rewarded adverts made for an ad unit id. Every callback may arrive on a thread of the
// kit's own; receivers must hand the work to their main thread themselves.
namespace engine::kits::admob
{
struct AdapterStatus
{
    enum class EState
    {
        NotReady = 0,
        Ready = 1,
    };
    EState m_eState = EState::NotReady;
    std::string m_sDescription;
    int m_iLatency = 0;
};

// Network name -> status.
struct InitializationStatus
{
    std::map<std::string, AdapterStatus> m_adapterStatusMap;
};

// One advert request. Non-personalised until the player has consented.
struct AdRequest
{
    std::vector<std::string> m_keywords;
    std::map<std::string, std::string> m_extras;
    bool m_bNonPersonalisedAds = true;
};

struct ResponseInfo
{
    std::string m_sResponseId;
    std::string m_sAdapterClassName;
    std::string ToString() const;
};

struct AdError
{
    int m_iCode = 0;
    std::string m_sDomain;
    std::string m_sMessage;
    std::string ToString() const;
};

struct LoadAdError : AdError
{
    std::optional<ResponseInfo> m_responseInfo;
};

struct RewardItem
{
    std::string m_sType;
    double m_dAmount = 0.0;
};

struct AdValue
{
    std::int64_t m_iValueMicros = 0;
    std::string m_sCurrencyCode;
};

// The receivers of one rewarded advert's events; an empty function is not called.
struct RewardedAdEvents
{
    std::function<void()> m_onAdLoaded;
    std::function<void(const LoadAdError&)> m_onAdFailedToLoad;
    std::function<void()> m_onAdOpening;
    std::function<void(const AdError&)> m_onAdFailedToShow;
    std::function<void()> m_onAdDidRecordImpression;
    std::function<void(const RewardItem&)> m_onUserEarnedReward;
    std::function<void()> m_onAdClosed;
    std::function<void(const AdValue&)> m_onPaidEvent;
};

// The receivers of one interstitial's events; an empty function is not called.
struct InterstitialAdEvents
{
    std::function<void()> m_onAdLoaded;
    std::function<void(const LoadAdError&)> m_onAdFailedToLoad;
    std::function<void()> m_onAdOpening;
    std::function<void(const AdError&)> m_onAdFailedToShow;
    std::function<void()> m_onAdDidRecordImpression;
    std::function<void()> m_onAdClosed;
    std::function<void(const AdValue&)> m_onPaidEvent;
};

// The receivers of one banner view's events; opening and closed follow the player's tap.
struct BannerViewEvents
{
    std::function<void()> m_onAdLoaded;
    std::function<void(const LoadAdError&)> m_onAdFailedToLoad;
    std::function<void()> m_onAdOpening;
    std::function<void()> m_onAdClosed;
    std::function<void(const AdValue&)> m_onPaidEvent;
};

// Where a banner sits; the numbers are the advert service's banner positions.
enum class AdPosition
{
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

struct AdSize
{
    enum class EType
    {
        Standard,
        AnchoredAdaptive,
    };
    // The width that asks for the whole screen.
    static constexpr int kFullWidth = -1;

    EType m_eType = EType::Standard;
    int m_iWidth = 320;
    int m_iHeight = 50;

    static AdSize Banner() { return {}; }
    static AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int i_iWidth)
    {
        return {EType::AnchoredAdaptive, i_iWidth, 0};
    }
    bool operator==(const AdSize&) const = default;
};

class IBannerView
{
public:
    virtual ~IBannerView() = default;
    [[nodiscard]] virtual const std::string& GetAdUnitId() const = 0;
    // Replaces the receivers; events raised after ClearEvents (or Destroy) reach nobody.
    virtual void SetEvents(BannerViewEvents i_events) = 0;
    virtual void ClearEvents() = 0;
    virtual void Load(const AdRequest& i_request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(AdPosition i_ePosition) = 0;
    virtual void SetPosition(int i_iX, int i_iY) = 0;
    virtual void Destroy() = 0;
};

class IInterstitialAd
{
public:
    virtual ~IInterstitialAd() = default;
    [[nodiscard]] virtual const std::string& GetAdUnitId() const = 0;
    virtual void SetEvents(InterstitialAdEvents i_events) = 0;
    virtual void ClearEvents() = 0;
    virtual void Load(const AdRequest& i_request) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class IRewardedAd
{
public:
    virtual ~IRewardedAd() = default;
    [[nodiscard]] virtual const std::string& GetAdUnitId() const = 0;
    // Replaces the receivers; events raised after ClearEvents (or Destroy) reach nobody.
    virtual void SetEvents(RewardedAdEvents i_events) = 0;
    virtual void ClearEvents() = 0;
    virtual void Load(const AdRequest& i_request) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class IAdMobKit
{
public:
    virtual ~IAdMobKit() = default;
    // Reports completion once, with a status per network.
    virtual void Initialize(std::function<void(const InitializationStatus&)> i_onComplete) = 0;
    [[nodiscard]] virtual std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& i_adUnitId) = 0;
    [[nodiscard]] virtual std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& i_adUnitId) = 0;
    [[nodiscard]] virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& i_adUnitId, AdSize i_size,
                                                                        AdPosition i_ePosition) = 0;
    [[nodiscard]] virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& i_adUnitId, AdSize i_size,
                                                                        int i_iX, int i_iY) = 0;
};

// The kit the app talks to: the local simulation unless one was set (tests set a fake).
class AdMobKit
{
public:
    static std::shared_ptr<IAdMobKit> Get();
    // Null restores the local simulation.
    static void Set(std::shared_ptr<IAdMobKit> i_kit);
};
} // namespace engine::kits::admob
