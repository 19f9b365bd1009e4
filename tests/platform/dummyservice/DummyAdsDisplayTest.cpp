/*
 * Drives the placeholder adverts through their service adapter and checks what they draw and what
 * they answer. A test shows an advert, lets a frame pass so that the GUI commands are recorded,
 * and taps the centre of a drawn button; the outcome then arrives in a result callback or an
 * offerwall listener. Press looks the button up among the commands already drawn, so a frame has
 * to pass between a show and a press. A second fixture takes the same road through the advert
 * manager, where one more frame is needed for the result and the audio pause is checked as well.
 */
#include "platform/dummyservice/DummyAdsDisplay.h"

#include "ads/service/AdManager.h"
#include "core/services/ServiceInitSettings.h"
#include "engine/audio/Audio.h"
#include "engine/device/Screen.h"
#include "engine/gui/Gui.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "platform/dummyservice/TavrikDummyServiceBase.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/ads/service/AdsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace Dummy = Brisko::ServiceProviders::TavrikDummyService;
namespace Model = Brisko::Services::Ads::AdsModelLayer;
namespace Foundation = Brisko::Services::ServicesFoundation;
using engine::GuiCommand;
using Model::EAdResultOutcome;
using Model::EAdType;
using Model::EBannerPosition;

constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Compares within a thousandth of a pixel, since the positions are worked out in float. i_what
// names the case in a failure message, which matters because the callers run through tables.
void ExpectRect(const engine::Rect& i_actual, const engine::Rect& i_expected, const std::string& i_what)
{
    EXPECT_NEAR(i_actual.x, i_expected.x, 1e-3) << i_what;
    EXPECT_NEAR(i_actual.y, i_expected.y, 1e-3) << i_what;
    EXPECT_NEAR(i_actual.width, i_expected.width, 1e-3) << i_what;
    EXPECT_NEAR(i_actual.height, i_expected.height, 1e-3) << i_what;
}

// Puts the whole result on one line so that a test compares it at once: outcome, provider, two
// versions, the error in quotes, then two digits for clicked and left the application. A plain
// success reads "0:TavrikDummyEngineEditorAds:1.0:1.0:'':00". A null result gives "none".
std::string Describe(const Model::AdResultPtr& i_result)
{
    if (!i_result)
    {
        return "none";
    }
    return std::to_string(static_cast<int>(i_result->GetOutcome())) + ":" + i_result->GetAdProviderID() + ":" +
           i_result->GetAdProviderVersion() + ":" + i_result->GetAdPluginSDKVersion() + ":'" +
           i_result->GetAdProviderErrorString() + "':" + (i_result->WasAdClicked() ? "1" : "0") +
           (i_result->DidPlayerLeaveApplication() ? "1" : "0");
}

// Keeps the offerwall calls in the order they arrive, so a test can tell an award before the close
// from one after it. An award is written as outcome and credits, for example "Awarded:0:10".
class OfferwallLog : public Model::IOfferwallListener
{
public:
    void OnOfferwallOpened() override { m_calls.emplace_back("Opened"); }
    void OnOfferwallClosed() override { m_calls.emplace_back("Closed"); }
    void OnOfferwallAwardedUserWithCredits(const Model::AdResultPtr& i_result, int i_credits) override
    {
        m_calls.push_back("Awarded:" + std::to_string(static_cast<int>(i_result->GetOutcome())) + ":" +
                          std::to_string(i_credits));
    }
    std::vector<std::string> m_calls;
};

// The no-service adapter on a 1080 x 1920 screen with one GUI pass a frame.
class DummyAdsDisplayTest : public test::EngineFixture
{
protected:
    DummyAdsDisplayTest()
    {
        // The expected rectangles in these tests are worked out for this size.
        engine::Screen::SetSize(1080, 1920);
        // The expected command counts, 2 for a banner and 8 for a panel, are those of a single GUI
        // pass.
        TheEngine().SetGuiPassesPerFrame(1);
        // The adapter is initialised here, so a test can show adverts from its first line.
        m_base.AdService_Init(std::make_shared<Dummy::TavrikDummyServiceSettings>());
    }
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    ~DummyAdsDisplayTest() override { engine::Screen::ResetToDefaults(); }

    static Model::AdRequestPtr Request(EAdType i_eType, const std::string& i_placement = "default")
    {
        // Type and placement are what the tests vary; the other two values are fillers.
        return std::make_shared<Model::AdRequest>("dp", Foundation::ServiceProviderID("Any"), i_eType, i_placement);
    }

    // The commands of the next frame.
    const std::vector<GuiCommand>& Drawn()
    {
        // The frame runs first, so the commands belong to the state just set up. The reference
        // leads to the GUI's own list, so it should not be kept across another frame.
        Step();
        return TheEngine().gui().commands();
    }

    // Unlike the overload above, this one runs no frame and searches what is already there. Kind
    // and text both have to match exactly; null means that nothing did.
    const GuiCommand* Drawn(GuiCommand::EKind i_eKind, const std::string& i_text)
    {
        for (const GuiCommand& command : TheEngine().gui().commands())
        {
            if (command.m_eKind == i_eKind && command.m_sText == i_text)
            {
                return &command;
            }
        }
        return nullptr;
    }

    // Taps the centre of a button drawn in the last frame (the touch screen counts from the bottom-left).
    void Press(const std::string& i_button)
    {
        const GuiCommand* button = Drawn(GuiCommand::EKind::Button, i_button);
        // Leaves Press but not the calling test, which goes on without a tap having been made.
        ASSERT_NE(button, nullptr) << i_button;
        // GUI rectangles count from the top, so the height is turned over. For COMPLETE at 67.5,
        // 1280 with a size of 270 the tap lands at x = 202.5 and y = 1920 - 1415 = 505.
        m_runner.Tap({button->m_rect.x + button->m_rect.width * 0.5f,
                      1920.0f - (button->m_rect.y + button->m_rect.height * 0.5f)});
    }

    // Declared before m_base, so the capture is in place when the adapter is built and
    // initialised.
    test::ConsoleCapture m_console{true};
    Dummy::TavrikDummyServiceBase m_base;
};

TEST_F(DummyAdsDisplayTest, TheBannerIsAFullWidthStrip128HighAtItsPosition)
{
    struct Case
    {
        EBannerPosition m_ePosition;
        float m_fTop;
    };
    // The strip is 128 high, so the bottom row starts at 1920 - 128 = 1792 and the centre at 1792
    // / 2 = 896. The left and right variants change nothing, as the strip fills the width. The
    // cast value 9 is expected to land in the centre.
    const std::vector<Case> cases = {
        {EBannerPosition::Top, 0.0f},           {EBannerPosition::TopLeft, 0.0f},
        {EBannerPosition::TopRight, 0.0f},      {EBannerPosition::Bottom, 1792.0f},
        {EBannerPosition::BottomLeft, 1792.0f}, {EBannerPosition::BottomRight, 1792.0f},
        {EBannerPosition::Center, 896.0f},      {static_cast<EBannerPosition>(9), 896.0f},
    };
    for (const Case& c : cases)
    {
        const std::string what = "position " + std::to_string(static_cast<int>(c.m_ePosition));
        m_base.AdService_SetBannerPosition(c.m_ePosition);
        // The banner is shown again without being hidden in between, so this also checks that a
        // new position takes over from the last one.
        m_base.AdService_ShowBanner(Request(EAdType::Banner), true);
        EXPECT_TRUE(m_base.AdService_IsBannerShowing()) << what;
        const std::vector<GuiCommand>& drawn = Drawn();
        // A background texture and a label, both over the same rectangle.
        ASSERT_EQ(drawn.size(), 2u) << what;
        EXPECT_EQ(drawn[0].m_eKind, GuiCommand::EKind::Texture);
        ExpectRect(drawn[0].m_rect, {0.0f, c.m_fTop, 1080.0f, 128.0f}, what);
        EXPECT_EQ(drawn[1].m_sText, "BANNER AD");
        ExpectRect(drawn[1].m_rect, drawn[0].m_rect, what);
        EXPECT_EQ(drawn[1].m_color, kBlack);
        EXPECT_EQ(drawn[1].m_style, (engine::GUIStyle{40, engine::TextAnchor::MiddleCenter}));
    }
    EXPECT_FALSE(m_base.AdService_IsBannerAdAvailable("default")) << "a show does not touch the banner flag";

    // The same call with false hides the banner, and the next frame must draw nothing at all.
    m_base.AdService_ShowBanner(Request(EAdType::Banner), false);
    EXPECT_FALSE(m_base.AdService_IsBannerShowing());
    EXPECT_TRUE(Drawn().empty());
    // The skin is shared by whatever else draws with the GUI, so a label style left at size 40
    // would spread beyond the advert.
    EXPECT_EQ(TheEngine().gui().m_skin.label, engine::GUISkin().label) << "the label style is put back";
}

TEST_F(DummyAdsDisplayTest, AFullScreenPanelShowsItsTextsAndThreeButtonsInRows)
{
    struct Case
    {
        EAdType m_eType;
        const char* m_title;
    };
    OfferwallLog offerwall;
    for (const Case& c : {Case{EAdType::Reward, "REWARD VIDEO   AD"}, Case{EAdType::Interstitial, "INTERSTITIAL   AD"},
                          Case{EAdType::Offerwall, "OFFERWALL"}})
    {
        // The placement differs from the default so that it can be recognised in the third label.
        const auto request = Request(c.m_eType, "pl1");
        switch (c.m_eType)
        {
        case EAdType::Reward:
            // A null callback is permitted. No button is pressed in this loop, so the next show
            // also has to end a panel that has nobody to tell.
            EXPECT_TRUE(m_base.AdService_ShowRewardVideo(request, nullptr));
            break;
        case EAdType::Interstitial:
            EXPECT_TRUE(m_base.AdService_ShowInterstitial(request, nullptr));
            break;
        default:
            EXPECT_TRUE(m_base.AdService_ShowOfferwall(request, &offerwall));
            break;
        }
        const std::vector<GuiCommand>& drawn = Drawn();
        // One background, four labels and three buttons. The loops below rely on that order:
        // labels start at index 1 and buttons at index 5.
        ASSERT_EQ(drawn.size(), 8u) << c.m_title;
        EXPECT_EQ(drawn[0].m_eKind, GuiCommand::EKind::Texture);
        ExpectRect(drawn[0].m_rect, {0.0f, 0.0f, 1080.0f, 1920.0f}, "panel");
        const std::vector<std::string> labels = {"DUMMY", c.m_title, "PLACEMENT ID: 'pl1'",
                                                 "NOTE: TEST ADS ON AN ACTUAL DEVICE WHEN POSSIBLE"};
        // Each label is 320 high. The third ends at 960 + 320 = 1280, where the buttons begin, and
        // the last ends at 1600 + 320 = 1920, the lower edge of the screen.
        const std::vector<float> rows = {192.0f, 576.0f, 960.0f, 1600.0f};
        const std::vector<engine::GUIStyle> styles = {{40, engine::TextAnchor::MiddleCenter},
                                                      {40, engine::TextAnchor::MiddleCenter},
                                                      {20, engine::TextAnchor::MiddleCenter},
                                                      {20, engine::TextAnchor::LowerCenter}};
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            const GuiCommand& label = drawn[1 + i];
            EXPECT_EQ(label.m_eKind, GuiCommand::EKind::Label);
            EXPECT_EQ(label.m_sText, labels[i]);
            ExpectRect(label.m_rect, {0.0f, rows[i], 1080.0f, 320.0f}, labels[i]);
            EXPECT_EQ(label.m_style, styles[i]) << labels[i];
            EXPECT_EQ(label.m_color, kBlack) << labels[i];
        }
        const std::vector<std::string> buttons = {"COMPLETE", "SKIP", "ERROR"};
        // Three buttons of 270 with four equal gaps fill the width: 3 * 270 + 4 * 67.5 = 1080.
        // Each column therefore starts 337.5 after the one before.
        const std::vector<float> columns = {67.5f, 405.0f, 742.5f};
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            const GuiCommand& button = drawn[5 + i];
            EXPECT_EQ(button.m_eKind, GuiCommand::EKind::Button);
            EXPECT_EQ(button.m_sText, buttons[i]);
            ExpectRect(button.m_rect, {columns[i], 1280.0f, 270.0f, 270.0f}, buttons[i]);
            EXPECT_EQ(button.m_color, engine::Color::White()) << "the colour is put back before the buttons";
            EXPECT_EQ(button.m_style, engine::GUISkin().button);
        }
    }
}

TEST_F(DummyAdsDisplayTest, EachShowMovesTheBackgroundToTheNextOfTheFiveColours)
{
    std::vector<int> indices;
    // Six shows give five steps, and with five colours one of these steps has to be the wrap from
    // index 4 to 0, wherever the row starts.
    for (int show = 0; show < 6; ++show)
    {
        // Banners and full-screen adverts take turns, which proves that they advance one common
        // position.
        if (show % 2 == 0)
        {
            m_base.AdService_ShowBanner(Request(EAdType::Banner), true);
        }
        else
        {
            m_base.AdService_ShowInterstitial(Request(EAdType::Interstitial), nullptr);
        }
        const std::vector<GuiCommand>& drawn = Drawn();
        ASSERT_FALSE(drawn.empty());
        // The background is a texture of a single pixel, so that pixel is the colour of the whole
        // panel.
        ASSERT_EQ(drawn[0].m_texturePixels.size(), 1u);
        const auto& colours = Dummy::DummyAdsDisplay::kAdColours;
        const auto found = std::find(colours.begin(), colours.end(), drawn[0].m_texturePixels[0]);
        ASSERT_NE(found, colours.end());
        indices.push_back(static_cast<int>(found - colours.begin()));
    }
    for (std::size_t i = 1; i < indices.size(); ++i)
    {
        // The starting index is left open and just the steps are checked; 3, 4, 0, 1, 2, 3 would
        // pass.
        EXPECT_EQ(indices[i], (indices[i - 1] + 1) % 5);
    }
}

TEST_F(DummyAdsDisplayTest, TheOfferwallButtonsAwardTenCreditsOnlyForComplete)
{
    struct Case
    {
        const char* m_button;
        std::vector<std::string> m_calls;
    };
    // The first number is the outcome, the second the credits. SKIP and ERROR still report an
    // award, of 0 credits, and the close comes last in all three cases.
    const std::vector<Case> cases = {
        {"COMPLETE", {"Awarded:0:10", "Closed"}},
        {"SKIP", {"Awarded:1:0", "Closed"}},
        {"ERROR", {"Awarded:2:0", "Closed"}},
    };
    for (const Case& c : cases)
    {
        OfferwallLog log;
        // The load sets the availability flag, so the check after the show proves that the show
        // cleared it.
        m_base.AdService_LoadOfferwall("default");
        EXPECT_TRUE(m_base.AdService_IsOfferwallAvailable("default"));
        EXPECT_TRUE(m_base.AdService_ShowOfferwall(Request(EAdType::Offerwall), &log));
        EXPECT_FALSE(m_base.AdService_IsOfferwallAvailable("default"));
        // Draws the panel, without which Press would find no button.
        Drawn();
        Press(c.m_button);
        EXPECT_EQ(log.m_calls, c.m_calls) << c.m_button;
        // A press ends the panel, so the following frame has nothing to draw.
        EXPECT_TRUE(Drawn().empty()) << c.m_button;
    }
}

TEST_F(DummyAdsDisplayTest, CanvasesAreOffWhileAPanelIsUpAndGetTheirEarlierStateBack)
{
    // Four canvases for four cases: switched on, already off, destroyed while the panel is up, and
    // on an inactive object.
    auto& on = engine::GameObject::Create("On").AddComponent<engine::Canvas>();
    auto& off = engine::GameObject::Create("Off").AddComponent<engine::Canvas>();
    off.SetEnabled(false);
    engine::GameObject& doomed = engine::GameObject::Create("Doomed");
    doomed.AddComponent<engine::Canvas>();
    engine::GameObject& hidden = engine::GameObject::Create("Hidden");
    auto& inactive = hidden.AddComponent<engine::Canvas>();
    hidden.SetActive(false);

    std::vector<std::string> results;
    m_base.AdService_ShowRewardVideo(Request(EAdType::Reward), [&](const Model::AdResultPtr& i_result)
                                     { results.push_back(Describe(i_result)); });
    EXPECT_FALSE(on.enabled());
    EXPECT_FALSE(off.enabled());
    EXPECT_TRUE(inactive.enabled()) << "only the canvases of active objects are switched off";
    // This canvas was on when the panel opened, so closing the panel must cope with one that no
    // longer exists.
    engine::Destroy(doomed);
    Drawn();
    Press("COMPLETE");

    EXPECT_TRUE(on.enabled());
    // Giving back means the earlier state, not simply on: this canvas was off before the panel and
    // has to stay off.
    EXPECT_FALSE(off.enabled());
    EXPECT_EQ(results, (std::vector<std::string>{"0:TavrikDummyEngineEditorAds:1.0:1.0:'':00"}));

    // A banner call closes a panel too, giving the canvases back.
    m_base.AdService_ShowInterstitial(Request(EAdType::Interstitial), nullptr);
    EXPECT_FALSE(on.enabled());
    // Even a call that hides the banner ends the panel.
    m_base.AdService_ShowBanner(Request(EAdType::Banner), false);
    EXPECT_TRUE(on.enabled());
}

TEST_F(DummyAdsDisplayTest, ASupersededFullScreenAdvertIsToldSkipped)
{
    std::vector<std::string> results;
    // Makes a callback that writes its name with the outcome, so the answers of four shows can
    // share one list. The inner lambda copies the name pointer because it runs after record has
    // returned; results is taken by reference and outlives the calls.
    const auto record = [&](const char* i_name)
    {
        return [&results, i_name](const Model::AdResultPtr& i_result)
        { results.push_back(std::string(i_name) + "=" + std::to_string(static_cast<int>(i_result->GetOutcome()))); };
    };
    // The first advert is ended by the interstitial, the second by showing a banner, the third by
    // hiding it. These three get outcome 1, and only the fourth lives to be answered by a button,
    // with outcome 2.
    m_base.AdService_ShowRewardVideo(Request(EAdType::Reward), record("first"));
    m_base.AdService_ShowInterstitial(Request(EAdType::Interstitial), record("second"));
    m_base.AdService_ShowBanner(Request(EAdType::Banner), true);
    m_base.AdService_ShowRewardVideo(Request(EAdType::Reward), record("third"));
    m_base.AdService_ShowBanner(Request(EAdType::Banner), false);
    m_base.AdService_ShowInterstitial(Request(EAdType::Interstitial), record("fourth"));
    Drawn();
    Press("ERROR");
    Press("ERROR"); // nothing shown any more: no second answer
    EXPECT_EQ(results, (std::vector<std::string>{"first=1", "second=1", "third=1", "fourth=2"}));
}

TEST_F(DummyAdsDisplayTest, LoadFlagsAreSetByLoadsClearedByShowsAndResetByANewInit)
{
    EXPECT_TRUE(m_base.AdService_IsInitialised());
    EXPECT_FALSE(m_base.AdService_IsRewardVideoAvailable("default"));
    m_base.AdService_LoadRewardVideo("default");
    // Loaded so that the banner flag is set and the later Init has something to clear.
    m_base.AdService_LoadBanner("default");
    EXPECT_TRUE(m_base.AdService_IsRewardVideoAvailable("default"));
    EXPECT_TRUE(m_base.AdService_IsAdAvailable(EAdType::Reward, "default"));
    // Availability and support differ for an invalid type: it is never available, yet the adapter
    // turns no type down as unsupported.
    EXPECT_FALSE(m_base.AdService_IsAdAvailable(EAdType::Invalid, "default"));
    EXPECT_TRUE(m_base.AdService_IsAdTypeSupported(EAdType::Invalid));
    EXPECT_TRUE(m_base.AdService_ShowRewardVideo(Request(EAdType::Reward), nullptr));
    EXPECT_FALSE(m_base.AdService_IsRewardVideoAvailable("default"));
    // This panel is left open on purpose; the banner after the second Init has to end it.
    EXPECT_TRUE(m_base.AdService_ShowRewardVideo(Request(EAdType::Reward), nullptr)) << "shows without a load";
    const std::vector<std::string> ids = {"extra"};
    m_base.AdService_SetAdPlacementIDs(EAdType::Reward, &ids);
    EXPECT_TRUE(m_base.AdService_HasAdPlacementID(EAdType::Reward, "extra"));
    // Moves the banner away from the bottom, so that the reset by the new Init can be seen.
    m_base.AdService_SetBannerPosition(EBannerPosition::Top);
    EXPECT_EQ(m_base.GetAdServiceMetaData()->GetServiceProviderID().GetIDValue(), "TavrikDummyEngineEditorAds");

    // A second Init: a new advert adapter with cleared flags and the banner at the bottom, on the same overlay.
    m_base.AdService_Init(nullptr);
    EXPECT_FALSE(m_base.AdService_IsBannerAdAvailable("default"));
    EXPECT_FALSE(m_base.AdService_HasAdPlacementID(EAdType::Reward, "extra"));
    ASSERT_NE(m_base.adsSubAdapter(), nullptr);
    EXPECT_EQ(m_base.adsSubAdapter()->bannerPosition(), EBannerPosition::Bottom);
    m_base.AdService_ShowBanner(Request(EAdType::Banner), true);
    // A second overlay object would draw beside the first, so a new Init has to reuse the one that
    // is there.
    EXPECT_EQ(engine::FindObjectsOfType<Dummy::DummyAdsDisplay>().size(), 1u);
    // Two commands are the banner alone. The panel left open above would have brought eight of its
    // own.
    EXPECT_EQ(Drawn().size(), 2u) << "the panel of the old adapter was ended by the banner";
    EXPECT_NE(engine::GameObject::Find("DummyAdsDisplay"), nullptr);
}

// The advert manager's own road: a rewarded show, its result a frame later, the audio paused meanwhile.
class DummyAdsThroughTheManagerTest : public DummyAdsDisplayTest
{
protected:
    void SetUp() override
    {
        auto& manager = engine::GameObject::Create("AdManager").AddComponent<Brisko::Services::Ads::AdManager>();
        // The hook has to be in the list before Init, as this is how the manager gets to
        // m_adapter.
        manager.AdServiceProviders.push_back(std::make_shared<adstest::CodeHook>(m_adapter));
        Step();
        // The manager is initialised for real and not replaced, so the tests cover its own
        // handling of results and audio.
        manager.Init(Foundation::ServiceInitSettings::NewFromEngineResourcesDir(), nullptr, false, true);
        m_manager = &manager;
    }

    test::TempDataFolder m_data;
    // Apart from the m_base of the base fixture, which also exists here but is not the adapter
    // given to the manager.
    std::shared_ptr<Dummy::TavrikDummyServiceBase> m_adapter = std::make_shared<Dummy::TavrikDummyServiceBase>();
    // Does not own the manager, which is a component of the "AdManager" object made in SetUp.
    Brisko::Services::Ads::AdManager* m_manager = nullptr;
};

TEST_F(DummyAdsThroughTheManagerTest, TheButtonsGiveFinishedSkippedAndFailed)
{
    struct Case
    {
        const char* m_button;
        EAdResultOutcome m_eOutcome;
    };
    // One manager serves all three rounds, so each round also proves that the one before was
    // brought to an end.
    for (const Case& c : {Case{"COMPLETE", EAdResultOutcome::Finished}, Case{"SKIP", EAdResultOutcome::Skipped},
                          Case{"ERROR", EAdResultOutcome::Failed}})
    {
        std::vector<std::string> results;
        ASSERT_TRUE(m_manager->ShowAd_RewardVideo(Request(EAdType::Reward), [&](const Model::AdResultPtr& i_result)
                                                  { results.push_back(Describe(i_result)); }))
            << c.m_button;
        // The pause is in force as soon as the show returns, before any frame has run.
        EXPECT_TRUE(engine::AudioListener::pause());
        Drawn();
        Press(c.m_button);
        // The manager passes the result on a frame after the press; without this step the list
        // would still be empty.
        Step();
        EXPECT_EQ(results, (std::vector<std::string>{std::to_string(static_cast<int>(c.m_eOutcome)) +
                                                     ":TavrikDummyEngineEditorAds:1.0:1.0:'':00"}))
            << c.m_button;
        // The pause has to end with the advert, or the game would stay silent after it.
        EXPECT_FALSE(engine::AudioListener::pause()) << c.m_button;
    }
}

TEST_F(DummyAdsThroughTheManagerTest, ASecondShowEndsTheFirstSoTheManagerStopsWaiting)
{
    std::vector<std::string> results;
    const auto record = [&](const Model::AdResultPtr& i_result) { results.push_back(Describe(i_result)); };
    ASSERT_TRUE(m_manager->ShowAd_RewardVideo(Request(EAdType::Reward), record));
    // No button was pressed in between, so this show has to end the first one itself and the
    // manager still accepts it.
    ASSERT_TRUE(m_manager->ShowAd_RewardVideo(Request(EAdType::Reward), record));
    Drawn();
    Press("COMPLETE");
    Step();
    // The superseded show answers first, as skipped, and the completed one second. Each callback
    // is answered once.
    EXPECT_EQ(results, (std::vector<std::string>{"1:TavrikDummyEngineEditorAds:1.0:1.0:'':00",
                                                 "0:TavrikDummyEngineEditorAds:1.0:1.0:'':00"}));
    // Two shows have begun and both have ended, so no pause may be left over from the first.
    EXPECT_FALSE(engine::AudioListener::pause());
}
} // namespace
