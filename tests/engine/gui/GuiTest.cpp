/*
 * Checks the immediate-mode GUI by running OnGUI callbacks through engine frames and reading the
 * commands they record. A test hands its drawing code to a GuiScript, steps the engine or injects
 * touches, then inspects the commands of the last pass. Button also answers whether it was
 * pressed, which depends on the touch state of the frame and on the pass.
 */
#include "engine/gui/Gui.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::GUI;
using engine::GuiCommand;
using engine::Rect;

class GuiScript : public engine::Component
{
    ENGINE_COMPONENT(GuiScript, "Tests.GuiScript")

public:
    std::function<void()> m_onGui;

protected:
    void OnGUI() override
    {
        if (m_onGui)
        {
            m_onGui();
        }
    }
};

class GuiTest : public test::EngineFixture
{
protected:
    // One pass per frame makes the number of OnGUI calls equal the number of frames; a test that
    // needs another count sets it itself.
    GuiTest() { TheEngine().SetGuiPassesPerFrame(1); }

    // The callback often captures a test's locals by reference, so they must outlive the last step
    // that runs it.
    GuiScript& AddScript(std::function<void()> i_onGui)
    {
        auto& script = engine::GameObject::Create("Gui").AddComponent<GuiScript>();
        script.m_onGui = std::move(i_onGui);
        return script;
    }

    const std::vector<GuiCommand>& Commands() { return TheEngine().gui().commands(); }
};

TEST_F(GuiTest, APassRecordsTexturesLabelsAndButtonsWithTheColourAndStyleOfTheCall)
{
    engine::Texture2D texture(1, 1);
    texture.SetPixel(0, 0, {0.5f, 0.0f, 0.0f, 1.0f});
    texture.Apply();
    texture.SetPixel(0, 0, {0.0f, 0.0f, 1.0f, 1.0f}); // not applied: not drawn
    int frames = 0;
    AddScript(
        [&]
        {
            ++frames;
            GUI::DrawTexture({0, 0, 100, 50}, texture);
            GUI::SetColor({0, 0, 0, 1});
            // Colour and font size are copied into a command when it is recorded. Setting them
            // back below therefore doesn't alter the label, which keeps its 40 and its black.
            GUI::skin().label.fontSize = 40;
            GUI::Label({1, 2, 3, 4}, "Hello");
            GUI::skin().label.fontSize = 14;
            GUI::SetColor(engine::Color::White());
            EXPECT_FALSE(GUI::Button({5, 6, 7, 8}, "OK"));
        });
    Step();
    Step();

    EXPECT_EQ(frames, 2);
    // Two frames recorded three commands each, and keeping both would give 6.
    ASSERT_EQ(Commands().size(), 3u); // the last pass only
    EXPECT_EQ(Commands()[0].m_eKind, GuiCommand::EKind::Texture);
    EXPECT_EQ(Commands()[0].m_rect, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(Commands()[0].m_texturePixels, (std::vector<engine::Color>{{0.5f, 0.0f, 0.0f, 1.0f}}));
    EXPECT_EQ(Commands()[0].m_iTextureWidth, 1);
    EXPECT_EQ(Commands()[1].m_eKind, GuiCommand::EKind::Label);
    EXPECT_EQ(Commands()[1].m_sText, "Hello");
    EXPECT_EQ(Commands()[1].m_color, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(Commands()[1].m_style, (engine::GUIStyle{40, engine::TextAnchor::UpperLeft}));
    EXPECT_EQ(Commands()[2].m_eKind, GuiCommand::EKind::Button);
    EXPECT_EQ(Commands()[2].m_sText, "OK");
    EXPECT_EQ(Commands()[2].m_style, (engine::GUIStyle{14, engine::TextAnchor::MiddleCenter}));
    EXPECT_EQ(Commands()[2].m_color, engine::Color::White());
}

TEST_F(GuiTest, NothingIsRecordedOutsideAPassNorOnDisabledComponents)
{
    GUI::Label({0, 0, 1, 1}, "outside");
    EXPECT_FALSE(GUI::Button({0, 0, 1, 1}, "outside"));
    GuiScript& disabled = AddScript([] { GUI::Label({0, 0, 1, 1}, "disabled"); });
    disabled.SetEnabled(false);
    Step();
    EXPECT_TRUE(Commands().empty());

    // With no passes, OnGUI is not run even for an enabled component.
    TheEngine().SetGuiPassesPerFrame(0);
    disabled.SetEnabled(true);
    Step();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(GuiTest, AButtonIsPressedWhenTheTouchWentDownAndUpInsideIt)
{
    // The button spans x 100..300 and, from the top, y 100..200: from the bottom of the 1920 screen 1720..1820.
    struct Case
    {
        const char* m_name;
        engine::Vector2 m_down;
        engine::Vector2 m_up;
        bool m_bCancel;
        int m_presses;
    };
    // In the first case y 1800 is 120 from the top, inside 100..200, while the 1700 of the second
    // is 220 and misses. The third lifts at x 350, beyond the right edge at 300.
    const std::vector<Case> cases = {
        {"inside", {150, 1800}, {250, 1750}, false, 1},
        {"down outside", {150, 1700}, {150, 1800}, false, 0},
        {"up outside", {150, 1800}, {350, 1800}, false, 0},
        {"cancelled", {150, 1800}, {150, 1800}, true, 0},
    };
    int presses = 0;
    AddScript(
        [&]
        {
            // The second button covers the same area, but the first has already used up the press.
            presses += GUI::Button({100, 100, 200, 100}, "A") ? 1 : 0;
            EXPECT_FALSE(GUI::Button({100, 100, 200, 100}, "over A")) << "one press per touch";
        });
    for (const Case& c : cases)
    {
        presses = 0;
        // An injected touch takes effect in the next step, so each change gets a frame of its own.
        m_runner.TouchBegin(c.m_down);
        Step();
        m_runner.TouchMove(c.m_up);
        Step();
        if (c.m_bCancel)
        {
            m_runner.TouchCancel();
        }
        else
        {
            m_runner.TouchEnd();
        }
        Step();
        // One more frame shows that a press is not answered again later, since presses adds up
        // over all the frames.
        Step();
        EXPECT_EQ(presses, c.m_presses) << c.m_name;
    }
}

TEST_F(GuiTest, SeveralPassesAFrameAnswerThePressOnlyInTheFirst)
{
    TheEngine().SetGuiPassesPerFrame(2);
    int calls = 0;
    std::vector<bool> answers;
    AddScript(
        [&]
        {
            ++calls;
            GUI::SetColor({0, 0, 0, 1});
            // The button fills the 1080 by 1920 screen, so the tap hits it whichever edge y is
            // counted from.
            answers.push_back(GUI::Button({0, 0, 1080, 1920}, "All"));
        });
    m_runner.Tap({500, 500});
    // The tap runs two frames, down and up, with two passes each, which makes 4 calls. The press
    // is answered in the third, the first pass of the frame in which the touch ends.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false}));
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].m_color, (engine::Color{0, 0, 0, 1})) << "each pass starts white, then sets black";
}
} // namespace
