/*
 * Checks how the safe area is worked out from the device's notch and the configured banner, and
 * how it reaches the screen. A message selects a configuration, the manager computes a target
 * rectangle at once, and later frames move a displayed copy towards it for the components to read.
 * GetSafeArea(true) answers the target and GetSafeArea(false) the displayed copy. Rectangles are
 * in pixels with y counted from the bottom. The message system, the screen and the root lookup are
 * static, so the fixture resets them around each test.
 */
#include "../localisation/LocalisationTestSupport.h"
#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "shell/safearea/SafeAreaComponents.h"
#include "shell/safearea/SafeAreaManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using namespace Quellmoor::Toolbox::SafeAreaUtils;

// The lower case "top" is deliberate variety: the TopBanner result includes the notch, so the
// spelling is accepted. "Nonsense" stands for a banner name that cannot be read.
constexpr const char* kConfigs = R"(<SafeAreaStructure>
  <Config ConfigID="Default" Safety="None" />
  <Config ConfigID="TopBanner" Safety="top" Banner="Top" />
  <Config ConfigID="BottomAll" Safety="All" Banner="Bottom" />
  <Config ConfigID="A" Safety="All" />
  <Config ConfigID="B" Safety="None" Banner="Bottom" />
  <Config ConfigID="X" Safety="Top" Banner="Nonsense" />
</SafeAreaStructure>)";

class SafeAreaTest : public test::EngineFixture
{
protected:
    SafeAreaTest()
    {
        // Listeners are static and may outlast a test, so they are cleared before the manager is
        // created and again in the destructor.
        InstantMessageSystem::ClearAllListeners();
        engine::Screen::SetSize(1080, 2340);
        // The device area runs from 80 to 80 + 2180 = 2260, which leaves 80 pixels at either end
        // of the 2340 high screen.
        engine::Screen::SetSafeArea({0.0f, 80.0f, 1080.0f, 2180.0f});
        // The file has to be written before the manager is set up, since the configurations come
        // from it.
        m_resources.Write("safeareastructure.xml", kConfigs);
        m_manager = &engine::GameObject::Create("SafeArea").AddComponent<SafeAreaManager>();
        m_manager->PostInit();
        Step();
    }
    ~SafeAreaTest() override
    {
        InstantMessageSystem::ClearAllListeners();
        engine::Screen::ResetToDefaults();
        // One test stores a lambda that holds this fixture, so it must not stay behind in the
        // static member.
        SafeAreaManager::ms_rootObjectLookup = nullptr;
    }

    static void Send(SafeAreaConfigSwitchType i_eType, const std::string& i_id = {})
    {
        // The parameters live on the stack, which works because the message is handled before
        // SendMessage returns.
        SafeAreaMessageParams params(i_eType, i_id);
        EXPECT_TRUE(InstantMessageSystem::SendMessage(SafeAreaMessageConstants::ms_changeSafeArea, &params));
    }
    std::string Current() const
    {
        return m_manager->GetCurrentConfig() != nullptr ? m_manager->GetCurrentConfig()->m_configID : "none";
    }

    test::TempResources m_resources;
    SafeAreaManager* m_manager = nullptr;
};

TEST_F(SafeAreaTest, StartsFullScreenAndATopBannerBelowTheNotchCutsTheTop)
{
    EXPECT_EQ(m_manager->GetSafeArea(true), (SafeRect{0, 0, 1080, 2340}));
    EXPECT_EQ(m_manager->GetTopDangerArea(false).m_fHeight, 0.0f);
    EXPECT_EQ(m_manager->GetBottomDangerArea(false).m_fHeight, 0.0f);

    Send(SafeAreaConfigSwitchType::Set, "TopBanner");
    // The top edge is 2260 less a banner band of 50, so 2210, and the danger area takes the other
    // 130 pixels up to 2340.
    EXPECT_EQ(m_manager->GetSafeArea(true), (SafeRect{0, 0, 1080, 2210}));
    EXPECT_EQ(m_manager->GetTopDangerArea(true), (SafeRect{0, 2210, 1080, 130}));
    EXPECT_EQ(m_manager->GetBottomDangerArea(true), (SafeRect{0, 0, 1080, 0}));
    Step(); // no lerp speed: the displayed copy snaps
    EXPECT_EQ(m_manager->GetSafeArea(false), (SafeRect{0, 0, 1080, 2210}));
    EXPECT_EQ(m_manager->GetTopDangerArea(false), (SafeRect{0, 2210, 1080, 130}));

    Send(SafeAreaConfigSwitchType::Set, "BottomAll"); // device area stretched to the top, raised by the band
    // The bottom rises to 80 + 50 = 130. The top stretches to 130 + 2210 = 2340, as no banner sits
    // under the notch.
    EXPECT_EQ(m_manager->GetSafeArea(true), (SafeRect{0, 130, 1080, 2210}));
    m_manager->SetIgnoreNotchWhenNoTopBanner(false);
    // Changing the setting alone is followed by an explicit update, because no message is sent
    // here to bring one about.
    m_manager->UpdateSafeArea();
    // With the notch respected again the top falls back to 2260, which leaves 2260 - 130 = 2130.
    EXPECT_EQ(m_manager->GetSafeArea(true), (SafeRect{0, 130, 1080, 2130}));
}

TEST_F(SafeAreaTest, PushPopAndResetWalkTheConfigurationStack)
{
    Send(SafeAreaConfigSwitchType::Push, "X"); // nothing current: nothing pushed
    EXPECT_TRUE(m_manager->GetConfigStack().empty());
    EXPECT_EQ(m_manager->GetCurrentBanner(), SafeAreaBanner::None); // unknown name reads None
    Send(SafeAreaConfigSwitchType::Push, "A");
    Send(SafeAreaConfigSwitchType::Push, "B");
    // A push stores the configuration being left, not the new one, so "B" is current and absent
    // from the stack.
    EXPECT_EQ(m_manager->GetConfigStack(), (std::vector<std::string>{"X", "A"}));
    Send(SafeAreaConfigSwitchType::Pop);
    EXPECT_EQ(Current(), "A");
    Send(SafeAreaConfigSwitchType::Pop);
    EXPECT_EQ(Current(), "X");
    Send(SafeAreaConfigSwitchType::Pop); // empty stack
    EXPECT_EQ(Current(), "Default");
    // This push stores "Default", so the reset that follows has an entry to clear.
    Send(SafeAreaConfigSwitchType::Push, "A");
    Send(SafeAreaConfigSwitchType::Reset, "B");
    EXPECT_TRUE(m_manager->GetConfigStack().empty());
    EXPECT_EQ(Current(), "B");
    Send(SafeAreaConfigSwitchType::Set, "Missing"); // asserted, unchanged
    EXPECT_EQ(Current(), "B");

    engine::Screen::SetSafeArea({0.0f, 300.0f, 1080.0f, 1000.0f});
    Send(SafeAreaConfigSwitchType::Set, "B"); // already current: nothing recomputed
    // The band of 50 is the only cut: 50 + 2290 = 2340, the full height.
    EXPECT_EQ(m_manager->GetSafeArea(true), (SafeRect{0, 50, 1080, 2290}));

    // Parameters of the plain base type can arrive under the same message, so the manager has to
    // check the type before reading a configuration from them.
    InstantMessageSystem::Parameters foreign;
    EXPECT_TRUE(InstantMessageSystem::SendMessage(SafeAreaMessageConstants::ms_changeSafeArea, &foreign));
    EXPECT_EQ(Current(), "B");
}

TEST_F(SafeAreaTest, TheDisplayedRectangleMovesAtTheLerpSpeedInGameTime)
{
    m_manager->SetLerpSpeed(100.0f);
    Send(SafeAreaConfigSwitchType::Set, "TopBanner"); // top edge 2340 -> 2210, 130 px
    StepFrames(5, 0.1f);
    // Five frames of 0.1 s at 100 pixels a second cover 50 of the 130 pixels, so 2340 has come
    // down to 2290.
    EXPECT_NEAR(m_manager->GetSafeArea(false).m_fHeight, 2290.0f, 0.01f);
    EXPECT_NEAR(m_manager->GetTopDangerArea(false).m_fHeight, 50.0f, 0.01f);

    engine::Time::SetTimeScale(0.0f); // paused game time: nothing moves
    StepFrames(5, 0.1f);
    EXPECT_NEAR(m_manager->GetSafeArea(false).m_fHeight, 2290.0f, 0.01f);
    engine::Time::SetTimeScale(1.0f);
    // The 80 pixels left need 8 frames; the other 12 show that the edge stops at the target
    // without overshooting.
    StepFrames(20, 0.1f);
    EXPECT_EQ(m_manager->GetSafeArea(false), (SafeRect{0, 0, 1080, 2210}));

    engine::Screen::SetSafeArea({0.0f, 100.0f, 1080.0f, 2140.0f});
    Send(SafeAreaConfigSwitchType::ScreenResChange);
    Step();
    // The new device top is 100 + 2140 = 2240, less 50 for the band. At the lerp speed the 20
    // pixels would take 0.2 s, so arriving after one step shows the jump.
    EXPECT_EQ(m_manager->GetSafeArea(false), (SafeRect{0, 0, 1080, 2190})); // snapped
}

TEST_F(SafeAreaTest, ComponentsAnchorToTheRectangles)
{
    engine::GameObject& panelObject = engine::GameObject::Create("Panel");
    auto& panelRect = panelObject.AddComponent<engine::RectTransform>();
    panelObject.AddComponent<SafeAreaPanel>();
    // The panel follows the device area, 80 to 2260, and has its anchors as soon as it is added,
    // with no frame run.
    EXPECT_FLOAT_EQ(panelRect.anchorMin().y, 80.0f / 2340.0f);
    EXPECT_FLOAT_EQ(panelRect.anchorMax().y, 2260.0f / 2340.0f);

    engine::GameObject& resized = engine::GameObject::Create("Resized");
    auto& resizedRect = resized.AddComponent<engine::RectTransform>();
    resized.AddComponent<SafeAreaResizer>(); // no root object: does nothing
    engine::GameObject& top = engine::GameObject::Create("Top");
    auto& topRect = top.AddComponent<engine::RectTransform>();
    engine::GameObject& bottom = engine::GameObject::Create("Bottom");
    auto& bottomRect = bottom.AddComponent<engine::RectTransform>();
    auto& renderer = engine::GameObject::Create("Renderer").AddComponent<SafeAreaRenderer>();
    renderer.SetRects(&topRect, &bottomRect, nullptr);
    Step();
    // The anchor still has its starting value, which shows that the resizer left it alone.
    EXPECT_FLOAT_EQ(resizedRect.anchorMin().x, 0.5f);
    EXPECT_TRUE(top.activeSelf());

    SafeAreaManager::ms_rootObjectLookup = [this] { return m_manager; };
    Send(SafeAreaConfigSwitchType::Set, "TopBanner");
    // Two frames let the displayed copy snap and the components read it, whichever of them updates
    // first.
    StepFrames(2);
    EXPECT_FLOAT_EQ(resizedRect.anchorMax().y, 2210.0f / 2340.0f);
    EXPECT_FLOAT_EQ(resizedRect.anchorMin().x, 0.0f);
    EXPECT_TRUE(top.activeSelf());
    EXPECT_FLOAT_EQ(topRect.anchorMin().y, 2210.0f / 2340.0f);
    EXPECT_FALSE(bottom.activeSelf()); // zero-height strip hidden
}
} // namespace
