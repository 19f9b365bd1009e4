#include "platform/dummyservice/DummyAdsDisplay.h"

#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/time/Random.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikDummyService
{
namespace
{
using Services::Ads::AdsModelLayer::AdResult;
using Services::Ads::AdsModelLayer::AdResultPtr;

// Shares of the screen height for the banner, label rows and button row, and of the width for the
// button side. On a screen 1500 high the banner strip is 100 high.
constexpr float kBannerHeightShare = 0.06666667f;
constexpr float kLabelRowShare = 0.16666667f;
constexpr float kButtonSideShare = 0.25f;
constexpr float kButtonRowShare = 0.6666667f;
constexpr int kTitleFontSize = 40;
constexpr int kDetailFontSize = 20;
constexpr engine::Color kInk{0.0f, 0.0f, 0.0f, 1.0f};

float ScreenWidth()
{
    return static_cast<float>(engine::Screen::Width());
}

float ScreenHeight()
{
    return static_cast<float>(engine::Screen::Height());
}

const char* PanelTitle(Services::Ads::AdsModelLayer::EAdType i_eType)
{
    switch (i_eType)
    {
    case Services::Ads::AdsModelLayer::EAdType::Interstitial:
        return "INTERSTITIAL   AD";
    case Services::Ads::AdsModelLayer::EAdType::Reward:
        return "REWARD VIDEO   AD";
    case Services::Ads::AdsModelLayer::EAdType::Offerwall:
        return "OFFERWALL";
    // A banner has no title here because DrawBanner writes its own.
    default:
        return "";
    }
}

// Puts the GUI colour and the label style back as they were when it was made.
class LabelLookScope
{
public:
    // The style is copied whole because the skin's label is shared and SetLabelLook edits it in
    // place. Without the copy, the font size and alignment would leak into other GUI drawing.
    LabelLookScope() : m_color(engine::GUI::color()), m_style(engine::GUI::skin().label) {}
    LabelLookScope(const LabelLookScope&) = delete;
    LabelLookScope& operator=(const LabelLookScope&) = delete;
    ~LabelLookScope()
    {
        engine::GUI::SetColor(m_color);
        engine::GUI::skin().label = m_style;
    }

private:
    engine::Color m_color;
    engine::GUIStyle m_style;
};

// Changes the shared skin, so call it only while a LabelLookScope is alive to undo it.
void SetLabelLook(int i_fontSize, engine::TextAnchor i_eAlignment)
{
    engine::GUI::skin().label.fontSize = i_fontSize;
    engine::GUI::skin().label.alignment = i_eAlignment;
}
} // namespace

void DummyAdsDisplay::Init()
{
    // Each show method and HideBanner call Init, so the first use sets things up and later calls
    // must leave the advert on screen alone.
    if (m_isInitialised)
    {
        return;
    }
    m_adTypeBeingShown = EAdType::Invalid;
    const float width = ScreenWidth();
    const float height = ScreenHeight();
    m_fullScreenAdBounds = {0.0f, 0.0f, width, height};
    m_bannerBounds = {0.0f, 0.0f, width, height * kBannerHeightShare};
    const float side = width * kButtonSideShare;
    // Only the size matters at this point. ShowFullScreen takes the side from this rectangle and
    // works out the positions of all three buttons.
    m_btnCompleteBounds = {0.0f, 0.0f, side, side};
    m_btnSkipBounds = m_btnCompleteBounds;
    m_btnErrorBounds = m_btnCompleteBounds;
    m_canvasesAndOrigEnabledSetting.clear();
    // The value is used directly as an index, so the upper bound has to be exclusive. A random
    // start varies the first colour between runs.
    m_currentColourIndex = engine::Random::Range(0, static_cast<int>(kAdColours.size()));
    m_adBackgroundTex.SetPixel(0, 0, kAdColours[static_cast<std::size_t>(m_currentColourIndex)]);
    m_adBackgroundTex.Apply();
    m_isInitialised = true;
}

void DummyAdsDisplay::SelectAdBackgroundColour()
{
    // Steps to the next colour and wraps at the end: with 5 colours, index 4 is followed by 0.
    // Adverts shown one after the other can thus be told apart.
    m_currentColourIndex = (m_currentColourIndex + 1) % static_cast<int>(kAdColours.size());
    m_adBackgroundTex.SetPixel(0, 0, kAdColours[static_cast<std::size_t>(m_currentColourIndex)]);
    m_adBackgroundTex.Apply();
}

void DummyAdsDisplay::EndShown()
{
    // A full-screen advert that is cut short still owes its caller an answer, so it ends as
    // Skipped through the normal path. A banner has no callback and is just taken down.
    if (m_adTypeBeingShown == EAdType::Interstitial || m_adTypeBeingShown == EAdType::Reward ||
        m_adTypeBeingShown == EAdType::Offerwall)
    {
        HandleAdOutcome(EAdResultOutcome::Skipped);
        return;
    }
    m_adTypeBeingShown = EAdType::Invalid;
    RestoreAllCanvases();
}

void DummyAdsDisplay::ShowBanner(EBannerPosition i_ePosition)
{
    Init();
    // Has to come before the new type is set, or a full-screen advert still open would be lost
    // without a result and its canvases would stay off.
    EndShown();
    m_bannerPosition = i_ePosition;
    SelectAdBackgroundColour();
    const float height = ScreenHeight();
    const float stripHeight = height * kBannerHeightShare;
    // Starts from the vertical centre, which stands for positions not listed below. On a height of
    // 1500 with a strip of 100, the centre gives 700, the top 0 and the bottom 1400.
    float top = height * 0.5f - stripHeight * 0.5f;
    switch (i_ePosition)
    {
    case EBannerPosition::Top:
    case EBannerPosition::TopLeft:
    case EBannerPosition::TopRight:
        top = 0.0f;
        break;
    case EBannerPosition::Bottom:
    case EBannerPosition::BottomLeft:
    case EBannerPosition::BottomRight:
        top = height - stripHeight;
        break;
    default:
        break;
    }
    // The strip spans the full width, so the left and right variants look the same as plain top or
    // bottom.
    m_bannerBounds = {0.0f, top, ScreenWidth(), stripHeight};
    m_adTypeBeingShown = EAdType::Banner;
}

void DummyAdsDisplay::HideBanner()
{
    Init();
    // Ends whatever is on screen, so a full-screen advert open at this moment is reported as
    // Skipped.
    EndShown();
}

void DummyAdsDisplay::HideAll()
{
    EndShown();
}

bool DummyAdsDisplay::ShowInterstitial(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback)
{
    Init();
    // Must run before the callback is replaced. Otherwise the outcome of the interrupted
    // interstitial would go to the new caller and the old one would never hear of it.
    EndShown();
    m_interstitialCallback = std::move(i_callback);
    return ShowFullScreen(EAdType::Interstitial, i_request);
}

bool DummyAdsDisplay::ShowRewardVideo(const AdRequestPtr& i_request, OnAdReturnedCallback i_callback)
{
    Init();
    EndShown();
    m_rewardVideoCallback = std::move(i_callback);
    return ShowFullScreen(EAdType::Reward, i_request);
}

bool DummyAdsDisplay::ShowOfferwall(const AdRequestPtr& i_request, IOfferwallListener* i_listener)
{
    Init();
    EndShown();
    // Kept as a raw pointer and used when the advert ends, so the listener has to live at least
    // until then. Null is allowed and means that nobody is told.
    m_offerwallCallback = i_listener;
    return ShowFullScreen(EAdType::Offerwall, i_request);
}

bool DummyAdsDisplay::ShowFullScreen(EAdType i_eType, const AdRequestPtr& i_request)
{
    // Relies on EndShown having run. With canvases still paused from an earlier advert, they would
    // be recorded as disabled and would stay off after this one.
    DetectAndPauseAllCanvases();
    // Stored after EndShown, so an interrupted advert has already reported its own request. It may
    // be null.
    m_latestAdRequestRef = i_request;
    SelectAdBackgroundColour();
    const float width = ScreenWidth();
    const float height = ScreenHeight();
    // On a height of 1200 a row is 200 high, the labels start at 120, 360 and 600, the buttons at
    // 800, and the reminder at 1000 so that it ends at the bottom edge.
    const float rowHeight = height * kLabelRowShare;
    m_lblDummyTextBounds = {0.0f, height * 0.1f, width, rowHeight};
    m_lblAdTitleBounds = {0.0f, height * 0.3f, width, rowHeight};
    m_lblAdPlacementIDBounds = {0.0f, height * 0.5f, width, rowHeight};
    m_lblDeviceReminderTextBounds = {0.0f, height - rowHeight, width, rowHeight};
    const float side = m_btnCompleteBounds.width;
    // The width left over by three buttons is split into four equal gaps. A width of 1600 gives a
    // side of 400 and a gap of 100, so the buttons start at 100, 600 and 1100. Each position
    // builds on the one before, so keep the order.
    const float gap = (width - 3.0f * side) * 0.25f;
    const float row = height * kButtonRowShare;
    m_btnCompleteBounds = {gap, row, side, side};
    m_btnSkipBounds = {gap + (m_btnCompleteBounds.x + side), row, side, side};
    m_btnErrorBounds = {gap + (m_btnSkipBounds.x + side), row, side, side};
    m_adTypeBeingShown = i_eType;
    return true;
}

void DummyAdsDisplay::HandleAdOutcome(EAdResultOutcome i_eOutcome)
{
    // The advert is closed before its result goes out, so that a handler may show the next one.
    const EAdType shown = m_adTypeBeingShown;
    // The type is cleared here, so the switch below has to use the copy in shown.
    m_adTypeBeingShown = EAdType::Invalid;
    RestoreAllCanvases();
    switch (shown)
    {
    case EAdType::Offerwall:
        // Credits are granted only for a finished offerwall. Skipped and failed ones still reach
        // the listener, with 0 credits.
        HandleOfferwallCallback(i_eOutcome, i_eOutcome == EAdResultOutcome::Finished ? kOfferwallCredits : 0);
        break;
    case EAdType::Reward:
        HandleRewardVideoCallback(i_eOutcome);
        break;
    case EAdType::Interstitial:
        HandleInterstitialCallback(i_eOutcome);
        break;
    default:
        break;
    }
}

void DummyAdsDisplay::HandleInterstitialCallback(EAdResultOutcome i_eOutcome) const
{
    // Calling an empty std::function throws, so a caller that passed no callback is passed over.
    if (m_interstitialCallback)
    {
        m_interstitialCallback(CreateAdResultObject(i_eOutcome));
    }
}

void DummyAdsDisplay::HandleRewardVideoCallback(EAdResultOutcome i_eOutcome) const
{
    if (m_rewardVideoCallback)
    {
        m_rewardVideoCallback(CreateAdResultObject(i_eOutcome));
    }
}

void DummyAdsDisplay::HandleOfferwallCallback(EAdResultOutcome i_eOutcome, int i_credits) const
{
    if (m_offerwallCallback != nullptr)
    {
        // The award comes before the close, so a listener can treat OnOfferwallClosed as the last
        // word on this offerwall.
        m_offerwallCallback->OnOfferwallAwardedUserWithCredits(CreateAdResultObject(i_eOutcome), i_credits);
        m_offerwallCallback->OnOfferwallClosed();
    }
}

AdResultPtr DummyAdsDisplay::CreateAdResultObject(EAdResultOutcome i_eOutcome) const
{
    return std::make_shared<AdResult>(m_latestAdRequestRef, i_eOutcome, kProviderID, "1.0", "1.0", "", false, false);
}

void DummyAdsDisplay::DetectAndPauseAllCanvases()
{
    m_canvasesAndOrigEnabledSetting.clear();
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
    {
        // The earlier setting is recorded along with the canvas, so that one already disabled
        // before the advert is not switched on after it.
        m_canvasesAndOrigEnabledSetting.emplace_back(engine::ObjectRef<engine::Canvas>(canvas), canvas->enabled());
        canvas->SetEnabled(false);
    }
}

void DummyAdsDisplay::RestoreAllCanvases()
{
    // Taken first: a canvas's OnEnable may start another advert.
    const auto recorded = std::move(m_canvasesAndOrigEnabledSetting);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
    // before any canvas code can run.
    m_canvasesAndOrigEnabledSetting.clear();
    for (const auto& [canvas, bEnabled] : recorded)
    {
        // A canvas may be gone by the time the advert ends; a reference that gives null is
        // skipped.
        if (engine::Canvas* live = canvas.Get())
        {
            live->SetEnabled(bEnabled);
        }
    }
}

void DummyAdsDisplay::OnGUI()
{
    // Anything but the four advert types draws nothing, which is how clearing the type takes an
    // advert off the screen.
    switch (m_adTypeBeingShown)
    {
    case EAdType::Banner:
        DrawBanner();
        break;
    case EAdType::Interstitial:
    case EAdType::Reward:
    case EAdType::Offerwall:
        DrawFullScreenPanel();
        break;
    default:
        break;
    }
}

void DummyAdsDisplay::DrawBanner() const
{
    // Drawn before the GUI colour is set to black, so that the ink applies to the label only.
    engine::GUI::DrawTexture(m_bannerBounds, m_adBackgroundTex);
    const LabelLookScope look;
    engine::GUI::SetColor(kInk);
    SetLabelLook(kTitleFontSize, engine::TextAnchor::MiddleCenter);
    engine::GUI::Label(m_bannerBounds, "BANNER AD");
}

void DummyAdsDisplay::DrawFullScreenPanel()
{
    engine::GUI::DrawTexture(m_fullScreenAdBounds, m_adBackgroundTex);
    {
        // The inner block ends this scope before the buttons, which are therefore drawn with the
        // original colour and not in ink.
        const LabelLookScope look;
        engine::GUI::SetColor(kInk);
        SetLabelLook(kTitleFontSize, engine::TextAnchor::MiddleCenter);
        engine::GUI::Label(m_lblDummyTextBounds, "DUMMY");
        engine::GUI::Label(m_lblAdTitleBounds, PanelTitle(m_adTypeBeingShown));
        // Only the size changes here; the centred alignment set above still holds for the
        // placement label.
        engine::GUI::skin().label.fontSize = kDetailFontSize;
        // The request may be null, in which case the label shows a pair of quotes with nothing
        // between them.
        const std::string placement = m_latestAdRequestRef ? m_latestAdRequestRef->GetAdPlacementID() : std::string();
        engine::GUI::Label(m_lblAdPlacementIDBounds, "PLACEMENT ID: '" + placement + "'");
        SetLabelLook(kDetailFontSize, engine::TextAnchor::LowerCenter);
        engine::GUI::Label(m_lblDeviceReminderTextBounds, "NOTE: TEST ADS ON AN ACTUAL DEVICE WHEN POSSIBLE");
    }
    // Every button is drawn, then the pressed one (at most one a frame) ends the advert.
    const bool bComplete = engine::GUI::Button(m_btnCompleteBounds, "COMPLETE");
    const bool bSkip = engine::GUI::Button(m_btnSkipBounds, "SKIP");
    const bool bError = engine::GUI::Button(m_btnErrorBounds, "ERROR");
    // Ending the advert comes last because the handler may show another one at once, which changes
    // the type and the button bounds used above.
    if (bComplete)
    {
        HandleAdOutcome(EAdResultOutcome::Finished);
    }
    else if (bSkip)
    {
        HandleAdOutcome(EAdResultOutcome::Skipped);
    }
    else if (bError)
    {
        HandleAdOutcome(EAdResultOutcome::Failed);
    }
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
