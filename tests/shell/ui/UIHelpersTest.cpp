/*
 * Covers three small interface helpers on a headless engine: a label that hides which text
 * component it drives, a loading spinner, and a mover that shifts a button's children with its
 * picture. The label and spinner tests never step the engine, so their calls must take effect at
 * once. The mover reads the picture during a frame, so its test steps after each change before it
 * looks at positions.
 */
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widgets.h"
#include "shell/localisation/LocaliseText.h"
#include "shell/ui/TextLabelRef.h"
#include "shell/ui/UILoadingSpinner.h"
#include "shell/ui/UI_ButtonSpriteMover.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using Quellmoor::Services::Localisation::LocaliseText;
using Quellmoor::Toolbox::UI::TextLabelRef;
using Quellmoor::Toolbox::UI::UI_ButtonSpriteMover;
using Quellmoor::Toolbox::UI::UILoadingSpinner;

using UIHelpersTest = test::EngineFixture;

TEST_F(UIHelpersTest, TextLabelRefReadsThePlainLabelFirstAndWritesEveryLabel)
{
    engine::GameObject& both = engine::GameObject::Create("Both");
    auto& plain = both.AddComponent<engine::Text>();
    auto& rich = both.AddComponent<engine::RichText>();
    // The two components start with different texts, so the first read shows which one is
    // preferred; the later write has to reach both.
    plain.SetText("plain");
    rich.SetText("rich");
    auto& label = both.AddComponent<TextLabelRef>();
    EXPECT_EQ(label.GetText(), "plain");
    label.SetText("V 1.0");
    label.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(plain.text(), "V 1.0");
    EXPECT_EQ(rich.text(), "V 1.0");
    EXPECT_EQ(rich.color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The component is picked by the type asked for, and a type that is not on the object gives
    // null.
    EXPECT_EQ(label.GetUnderlyingTextLabel<engine::Text>(), &plain);
    EXPECT_EQ(label.GetUnderlyingTextLabel<engine::RichText>(), &rich);
    EXPECT_EQ(label.GetUnderlyingTextLabel<engine::Image>(), nullptr);

    engine::GameObject& richOnly = engine::GameObject::Create("Rich");
    richOnly.AddComponent<engine::RichText>().SetText("only rich");
    EXPECT_EQ(richOnly.AddComponent<TextLabelRef>().GetText(), "only rich");

    // With no text component a read gives no value, the colour falls back to white, and a write
    // does nothing but must not fail.
    auto& none = engine::GameObject::Create("None").AddComponent<TextLabelRef>();
    EXPECT_EQ(none.GetText(), std::nullopt);
    EXPECT_EQ(none.GetColor(), engine::Color::White());
    none.SetText("nowhere");
}

class SpinnerTest : public test::EngineFixture
{
protected:
    SpinnerTest()
    {
        // The animator sits on the root and the two texts on children, so hiding the information
        // line leaves the spinner and its percentage active.
        engine::GameObject& root = engine::GameObject::Create("Spinner");
        m_animator = &root.AddComponent<engine::Animator>();
        m_info = &engine::GameObject::Create("Info", &root).AddComponent<LocaliseText>();
        m_percent = &engine::GameObject::Create("Percent", &root).AddComponent<LocaliseText>();
        m_spinner = &root.AddComponent<UILoadingSpinner>();
        m_spinner->SetInfoText(m_info);
        m_spinner->SetProgressText(m_percent);
        m_spinner->SetAnimator(m_animator);
    }

    // Both at and std::get throw if the percentage has no parameter or one of another type, so a
    // wrong parameter fails the test instead of reading as 0.
    std::int64_t ShownPercent() const { return std::get<std::int64_t>(m_percent->TermParameters().at(0)); }

    test::ConsoleCapture m_console{true};
    engine::Animator* m_animator = nullptr;
    LocaliseText* m_info = nullptr;
    LocaliseText* m_percent = nullptr;
    UILoadingSpinner* m_spinner = nullptr;
};

TEST_F(SpinnerTest, OpensOnceShowsTheInformationAndClosesOnHide)
{
    // The spinner has moved to the scene that outlives scene loads, without a call from the test.
    EXPECT_EQ(m_spinner->gameObject().scene().name(), "DontDestroyOnLoad");
    m_spinner->Show("Downloading");
    // A second Show while open replaces the text but sets no second Open trigger; the history at
    // the end holds one Open and one Close for three Shows and two Hides.
    m_spinner->Show("Unpacking");
    EXPECT_EQ(m_info->Term(), "Unpacking");
    EXPECT_TRUE(m_info->gameObject().activeSelf());
    EXPECT_EQ(m_percent->Term(), "RESULT_BAR_PERCENT");
    EXPECT_EQ(ShownPercent(), 0);
    m_spinner->Show("");
    EXPECT_FALSE(m_info->gameObject().activeSelf()) << "an empty text hides the line";
    m_spinner->Hide();
    m_spinner->Hide();
    EXPECT_EQ(m_animator->triggerHistory(), (std::vector<std::string>{"Open", "Close"}));
    EXPECT_TRUE(m_console.Contains("Percent"));
}

TEST_F(SpinnerTest, ProgressMovesInWholePercentStepsRoundingHalvesToEven)
{
    m_spinner->Show("Downloading");
    struct Case
    {
        float m_fProgress;
        bool m_bForce;
        std::int64_t m_iShown;
    };
    // The rows run in order on one spinner, so each starts from the figure the last one left. 1.5
    // is held to 100 and -1 to 0. The forced rows are exact halves: 0.125 is 12.5 percent and
    // gives 12, 0.375 is 37.5 and gives 38, the even neighbour each time. The row with -1 also
    // shows that an unforced call may lower the figure, here from 38 to 0.
    const Case cases[] = {
        {0.004f, false, 0}, {0.2f, false, 20},  {0.205f, false, 20}, {1.5f, false, 100},
        {0.125f, true, 12}, {0.375f, true, 38}, {-1.0f, false, 0},   {0.5f, false, 50},
    };
    for (const Case& c : cases)
    {
        m_spinner->SetProgress(c.m_fProgress, c.m_bForce);
        EXPECT_EQ(ShownPercent(), c.m_iShown) << c.m_fProgress;
    }
}

TEST_F(UIHelpersTest, ButtonSpriteMoverFollowsTheShownPicture)
{
    const engine::SpriteRef normal = engine::MakeSprite("normal");
    const engine::SpriteRef highlighted = engine::MakeSprite("highlighted");
    const engine::SpriteRef pressed = engine::MakeSprite("pressed");
    engine::GameObject& object = engine::GameObject::Create("Button");
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(normal);
    auto& button = object.AddComponent<engine::Button>();
    button.SetTransition(engine::Button::ETransition::SpriteSwap);
    button.SetSpriteState({highlighted, pressed, nullptr});
    button.SetTargetGraphic(&image);
    engine::Transform& label = engine::GameObject::Create("Label", &object).transform();
    engine::Transform& icon = engine::GameObject::Create("Icon", &object).transform();
    auto& mover = object.AddComponent<UI_ButtonSpriteMover>();
    // Icon is a child of the button too but is left out of the list, which makes it the control
    // for the movement below.
    mover.SetActiveChildren(std::vector<engine::Transform*>{&label});
    mover.SetPressedOffset({0.0f, -4.0f}, true);
    mover.SetHighlightOffset({1.0f, 0.0f}, false);

    Step();
    EXPECT_EQ(label.localPosition().y, 0.0f);
    // Sets the override picture directly, in place of a pointer press; the mover works out its
    // state by matching that picture against the button's sprite state.
    image.SetOverrideSprite(pressed);
    Step();
    EXPECT_EQ(mover.GetButtonState(), UI_ButtonSpriteMover::EButtonState::Pressed);
    EXPECT_EQ(label.localPosition().y, -4.0f);
    EXPECT_EQ(icon.localPosition().y, 0.0f) << "only the listed children move";
    image.SetOverrideSprite(highlighted);
    Step();
    // Going straight from pressed to highlighted gives x 1 and y 0, so an offset counts from the
    // rest position and replaces the last one; if they added up, y would still be -4.
    EXPECT_EQ(label.localPosition().y, 0.0f);
    EXPECT_EQ(label.localPosition().x, 1.0f) << "a state's offset applies whether or not its flag is set";
    image.SetOverrideSprite(nullptr);
    Step();
    EXPECT_EQ(label.localPosition().x, 0.0f);
    EXPECT_EQ(mover.GetButtonState(), UI_ButtonSpriteMover::EButtonState::Default);

    button.SetTransition(engine::Button::ETransition::ColorTint);
    // The same picture that moved the label by -4 before now leaves it at rest.
    image.SetOverrideSprite(pressed);
    Step();
    EXPECT_EQ(label.localPosition().y, 0.0f) << "idle without sprite swap";
}
} // namespace
