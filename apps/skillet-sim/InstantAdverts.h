#pragma once

#include "core/time/NTPTimeServiceImpl.h"
#include "engine/kits/admob/AdMobKit.h"
#include "engine/kits/admob/SimulatedAd.h"

#include <memory>

// The advert network of a paced run, answering at once on the calling thread so that a seed always plays the
// same: initialisation completes, every load succeeds and a shown advert opens, earns its reward and closes,
// each event reaching the game in its next frame as the adapter hands it over.
class InstantAdMobKit final : public engine::kits::admob::IAdMobKit
{
public:
    void Initialize(std::function<void(const engine::kits::admob::InitializationStatus&)> i_onComplete) override;
    [[nodiscard]] std::shared_ptr<engine::kits::admob::IRewardedAd>
    CreateRewardedAd(const std::string& i_adUnitId) override;
    [[nodiscard]] std::shared_ptr<engine::kits::admob::IInterstitialAd>
    CreateInterstitialAd(const std::string& i_adUnitId) override;
    [[nodiscard]] std::shared_ptr<engine::kits::admob::IBannerView>
    CreateBannerView(const std::string& i_adUnitId, engine::kits::admob::AdSize i_size,
                     engine::kits::admob::AdPosition i_ePosition) override;
    [[nodiscard]] std::shared_ptr<engine::kits::admob::IBannerView>
    CreateBannerView(const std::string& i_adUnitId, engine::kits::admob::AdSize i_size, int i_iX, int i_iY) override;

private:
    [[nodiscard]] static std::shared_ptr<engine::kits::admob::SimulatedAd>
    MakeFullScreenAd(const std::string& i_adUnitId, engine::kits::admob::SimulatedAd::EFormat i_eFormat);
};

// Network time of a paced run: every fetch answers at once with the device clock (which the runner moves with the
// played time and the time away), moved on by a fixed amount when it is dated before the build, which the clock
// would refuse.
class DeviceClockTimeFetcher final : public Brisko::Toolbox::TimeUtils::INTPTimeServiceImpl
{
public:
    std::string GetID() const override { return "DeviceClockTimeFetcher"; }
    Brisko::Toolbox::TimeUtils::ENTPTimeServiceImplType GetOnlineTimeServiceType() const override
    {
        return Brisko::Toolbox::TimeUtils::ENTPTimeServiceImplType::BasicNTP;
    }
    // A fetcher put in place while the clock waits on an earlier one answers in the next frame, unasked.
    void Init(Brisko::Toolbox::TimeUtils::INTPTimeServiceImplListener* i_listener) override
    {
        m_listener = i_listener;
        m_bAsked = true;
    }
    void Process(float i_unscaledSeconds) override;
    void RefreshConnection() override { m_bAsked = true; }
    bool IsBusy() const override { return m_bAsked; }

private:
    Brisko::Toolbox::TimeUtils::INTPTimeServiceImplListener* m_listener = nullptr;
    bool m_bAsked = false;
    double m_dShiftSeconds = -1.0;
};
