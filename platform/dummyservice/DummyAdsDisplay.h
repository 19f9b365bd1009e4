#pragma once

#include "ads/service/AdRequest.h"
#include "ads/service/IAdService.h"
#include "engine/gui/Gui.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/Canvas.h"

#include <array>
#include <utility>
#include <vector>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// Fake adverts painted with the immediate-mode GUI: a "BANNER AD" strip, or a full-screen panel whose
// COMPLETE, SKIP and ERROR buttons end the advert as Finished, Skipped or Failed. While a panel is up every
// active canvas is switched off, and it gets its earlier state back when the panel closes. A full-screen
// advert that another show or a banner call ends is told Skipped.
class DummyAdsDisplay final : public engine::Component
{
    ENGINE_COMPONENT(DummyAdsDisplay, "Brisko.ServiceProviders.TavrikDummyService.DummyAdsDisplay")

public:
    using AdRequestPtr = Services::Ads::AdsModelLayer::AdRequestPtr;
    using EAdType = Services::Ads::AdsModelLayer::EAdType;
    using EAdResultOutcome = Services::Ads::AdsModelLayer::EAdResultOutcome;
    using EBannerPosition = Services::Ads::AdsModelLayer::EBannerPosition;
    using OnAdReturnedCallback = Services::Ads::AdsModelLayer::OnAdReturnedCallback;
    using IOfferwallListener = Services::Ads::AdsModelLayer::IOfferwallListener;

    static constexpr const char* kProviderID = "TavrikDummyEngineEditorAds";
    static constexpr int kOfferwallCredits = 10;
    // White, pale red, pale green, pale blue, pale yellow; each show moves to the next.
    static constexpr std::array<engine::Color, 5> kAdColours{{{1.0f, 1.0f, 1.0f, 1.0f},
                                                              {1.0f, 0.866f, 0.866f, 1.0f},
                                                              {0.8f, 0.933f, 0.8f, 1.0f},
                                                              {0.8f, 0.933f, 1.0f, 1.0f},
                                                              {1.0f, 1.0f, 0.8f, 1.0f}}};

    // Sizes are taken from the screen at the first call; later calls change nothing.
    void Init();
    void ShowBanner(EBannerPosition i_ePosition);
    void HideBanner();
    [[nodiscard]] bool IsBannerShowing() const { return m_adTypeBeingShown == EAdType::Banner; }
    bool ShowInterstitial(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback);
    bool ShowRewardVideo(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback);
    bool ShowOfferwall(const AdRequestPtr& i_request, IOfferwallListener* i_listener);
    // Nothing shown, canvases restored; a full-screen advert is told Skipped.
    void HideAll();
    // Ends the full-screen advert shown with this outcome (what the buttons do).
    void HandleAdOutcome(EAdResultOutcome i_eOutcome);

    [[nodiscard]] EAdType adTypeBeingShown() const { return m_adTypeBeingShown; }
    [[nodiscard]] int currentColourIndex() const { return m_currentColourIndex; }

protected:
    void Start() override { Init(); }
    void OnGUI() override;

private:
    // Whatever was shown ends (a full-screen advert as Skipped) and the canvases come back.
    void EndShown();
    bool ShowFullScreen(EAdType i_eType, const AdRequestPtr& i_request);
    void HandleInterstitialCallback(EAdResultOutcome i_eOutcome) const;
    void HandleRewardVideoCallback(EAdResultOutcome i_eOutcome) const;
    void HandleOfferwallCallback(EAdResultOutcome i_eOutcome, int i_credits) const;
    [[nodiscard]] Services::Ads::AdsModelLayer::AdResultPtr CreateAdResultObject(EAdResultOutcome i_eOutcome) const;
    void DetectAndPauseAllCanvases();
    void RestoreAllCanvases();
    void SelectAdBackgroundColour();
    void DrawBanner() const;
    void DrawFullScreenPanel();

    EAdType m_adTypeBeingShown = EAdType::Invalid;
    EBannerPosition m_bannerPosition = EBannerPosition::Bottom;
    OnAdReturnedCallback m_interstitialCallback;
    OnAdReturnedCallback m_rewardVideoCallback;
    IOfferwallListener* m_offerwallCallback = nullptr;
    engine::Texture2D m_adBackgroundTex{1, 1};
    engine::Rect m_fullScreenAdBounds;
    engine::Rect m_bannerBounds;
    engine::Rect m_lblDummyTextBounds;
    engine::Rect m_lblAdTitleBounds;
    engine::Rect m_lblAdPlacementIDBounds;
    engine::Rect m_lblDeviceReminderTextBounds;
    engine::Rect m_btnCompleteBounds;
    engine::Rect m_btnSkipBounds;
    engine::Rect m_btnErrorBounds;
    std::vector<std::pair<engine::ObjectRef<engine::Canvas>, bool>> m_canvasesAndOrigEnabledSetting;
    int m_currentColourIndex = 0;
    AdRequestPtr m_latestAdRequestRef;
    bool m_isInitialised = false;
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
