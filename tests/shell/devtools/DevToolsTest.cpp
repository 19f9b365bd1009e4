/*
 * Checks the developer tools by building their objects in code, driving them through public
 * members, and reading back label texts, slider values and flags. The first test compiles in debug
 * and release builds alike, while the rest need SKILLET_DEV_TOOLS to be non-zero. Widget pointers
 * are wired by hand before a component is used, and some tests then step the engine before they
 * look at the result. The screen and the UI selection are static state shared between tests, so
 * the fixture puts them back when a test ends.
 */
#include "shell/devtools/DevToolsBuild.h"

#include <gtest/gtest.h>

TEST(DevToolsBuild, CompiledIntoDebugBuildsOnly)
{
#if defined(NDEBUG)
    EXPECT_FALSE(Quellmoor::Features::DevToolsNS::kDevToolsCompiledIn);
#else
    EXPECT_TRUE(Quellmoor::Features::DevToolsNS::kDevToolsCompiledIn);
#endif
}

#if SKILLET_DEV_TOOLS

#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UiSelection.h"
#include "shell/devtools/DevTools.h"
#include "support/EngineFixture.h"

namespace
{
using namespace Quellmoor::Features::DevToolsNS;
using namespace Quellmoor::Features::DevToolsNS::DevTweakables;

class DevToolsTest : public test::EngineFixture
{
protected:
    // Both calls undo static state; without them a fake screen size or a selected button would
    // carry over into the next test.
    ~DevToolsTest() override
    {
        engine::Screen::ResetToDefaults();
        engine::UiSelection::SetSelectedGameObject(nullptr);
    }

    // The slider sits on the button's own object and the value text on a child. Both pointers must
    // be set before a Setup call, which fills the slider's range and writes the label.
    DevOptionButton& MakeButton()
    {
        auto& object = engine::GameObject::Create("Option");
        auto& button = object.AddComponent<DevOptionButton>();
        button.m_slider = &object.AddComponent<engine::Slider>();
        button.m_lblValue = &engine::GameObject::Create("Value", &object).AddComponent<engine::Text>();
        return button;
    }
};

TEST_F(DevToolsTest, TweakablesAnswerTheFirstEntryAndShowWritesOnTheirButton)
{
    auto& manager = engine::GameObject::Create("Dev").AddComponent<DevTweakablesManager>();
    // The type appears twice on purpose: reads give 1 from the first entry, and the write of 4
    // leaves the second at 7.
    manager.m_devInts = {{DevTweakType::GameSpeed, 1, 0, 10, {}}, {DevTweakType::GameSpeed, 7, 0, 10, {}}};
    EXPECT_EQ(manager.GetDevInt(DevTweakType::GameSpeed), 1);
    DevOptionButton& button = MakeButton();
    button.SetupIntValue(0, 10, 1);
    // The link is made after the setup wrote "1", so the "4" checked below must come from
    // SetDevInt.
    manager.m_devInts[0].m_button = &button;
    manager.SetDevInt(DevTweakType::GameSpeed, 4);
    EXPECT_EQ(manager.m_devInts[0].m_value, 4);
    EXPECT_EQ(manager.m_devInts[1].m_value, 7);
    EXPECT_EQ(button.m_lblValue->text(), "4");

    // The bool and float lists were never filled, so reads fall back to false and 0.0f.
    EXPECT_FALSE(manager.GetDevBool(DevTweakType::ShowFPS));
    EXPECT_EQ(manager.GetDevFloat(DevTweakType::CoreDebug), 0.0f);
    manager.SetDevBool(DevTweakType::ShowFPS, true);
    EXPECT_FALSE(manager.GetDevBool(DevTweakType::ShowFPS)) << "a missing entry ignores writes";
}

TEST_F(DevToolsTest, SlidersFormatTheirValuesAndClampAnAbsentEnumValue)
{
    DevOptionButton& floats = MakeButton();
    floats.SetupFloatValue(0.0f, 5000.0f, 1234.5f);
    EXPECT_EQ(floats.m_lblValue->text(), "1,234.500");
    // The value goes straight to the slider, bypassing the button, so the label can follow only
    // through the handler that the setup attached.
    floats.GetSlider()->SetValue(2.25f);
    EXPECT_EQ(floats.m_lblValue->text(), "2.250") << "the value-changed handler refreshes the label";

    DevOptionButton& ints = MakeButton();
    ints.SetupIntValue(0, 10, 3);
    ints.GetSlider()->SetValue(4.5f);
    EXPECT_EQ(ints.m_lblValue->text(), "4") << "halves go to the even neighbour";

    // Both lists hold six names, but a trailing "Noof" is not selectable: the first slider stops
    // at 4 ("E"), the second at 5 ("F").
    const DevEnumType withCount = {"A", "B", "C", "D", "E", "Noof"};
    const DevEnumType plain = {"A", "B", "C", "D", "E", "F"};
    DevOptionButton& counted = MakeButton();
    counted.SetupEnumValue(withCount, "C");
    EXPECT_EQ(counted.GetSlider()->maxValue(), 4.0f);
    EXPECT_EQ(counted.m_lblValue->text(), "C");
    DevOptionButton& all = MakeButton();
    all.SetupEnumValue(plain, "F");
    EXPECT_EQ(all.GetSlider()->maxValue(), 5.0f);
    EXPECT_EQ(all.m_lblValue->text(), "F");
    // An unknown name selects index 0 instead of keeping "F".
    all.SetEnumValue("Missing");
    EXPECT_EQ(all.GetSlider()->value(), 0.0f);
    EXPECT_EQ(all.m_lblValue->text(), "A");
}

TEST_F(DevToolsTest, TheStringPromptLabelsTheSelectedButton)
{
    auto& prompt = engine::GameObject::Create("Input").AddComponent<DevInput::DevInputManager>();
    auto& root = engine::GameObject::Create("InputRoot");
    prompt.m_inputFieldRoot = &root;
    prompt.m_inputField = &root.AddComponent<engine::InputField>();
    Step();
    EXPECT_FALSE(prompt.IsCurrentlyWaitingForUserInput());

    std::vector<std::string> answers;
    prompt.PromptUserForStringInput("Level", [&answers](const std::string& i_s) { answers.push_back(i_s); });
    EXPECT_FALSE(prompt.IsCurrentlyWaitingForUserInput()) << "nothing selected: no prompt";

    auto& button = engine::GameObject::Create("SetLevel");
    auto& label = engine::GameObject::Create("Label", &button).AddComponent<engine::Text>();
    engine::UiSelection::SetSelectedGameObject(&button);
    // The answers checked below hold a single "42", which also shows that the refused call above
    // did not leave its handler behind.
    prompt.PromptUserForStringInput("Level", [&answers](const std::string& i_s) { answers.push_back(i_s); });
    EXPECT_TRUE(prompt.IsCurrentlyWaitingForUserInput());
    prompt.m_inputField->EndEdit("42");
    // The text is the selected object's name plus the input, "SetLevel" + "42"; the "Level" passed
    // to the prompt does not appear in it.
    EXPECT_EQ(label.text(), "SetLevel42");
    EXPECT_EQ(answers, std::vector<std::string>{"42"});
    EXPECT_FALSE(prompt.IsCurrentlyWaitingForUserInput());
    prompt.m_inputField->EndEdit("43");
    EXPECT_EQ(answers.size(), 1u) << "the handler went with the edit";
}

TEST_F(DevToolsTest, TheSafeAreaInspectorWritesTheScreenAndAnchors)
{
    engine::Screen::SetSize(1080, 2340);
    // The rectangle is x, y, width, height: it starts at 80 and ends at 80 + 2180 = 2260 of 2340.
    engine::Screen::SetSafeArea({0.0f, 80.0f, 1080.0f, 2180.0f});
    auto& inspector = engine::GameObject::Create("Safe").AddComponent<DevInfo::DevSafeArea>();
    inspector.m_safeArea = &engine::GameObject::Create("Rect");
    inspector.m_screenSizeText = &engine::GameObject::Create("Size").AddComponent<engine::Text>();
    inspector.m_screenSafeAreaText = &engine::GameObject::Create("Area").AddComponent<engine::Text>();
    Step();
    EXPECT_EQ(inspector.m_screenSizeText->text(), "Screen Width: 1080\nScreen Height:2340");
    EXPECT_EQ(inspector.m_screenSafeAreaText->text(),
              "Screen Safe Area: (1080.0, 2180.0)\nScreen Safe Position: (0.0, 80.0)");
    // Entries 1 and 3 are the lower and upper vertical edges as fractions of the screen height.
    EXPECT_FLOAT_EQ(inspector.Anchors()[1], 80.0f / 2340.0f);
    EXPECT_FLOAT_EQ(inspector.Anchors()[3], 2260.0f / 2340.0f);
    inspector.ApplySafeArea();
    EXPECT_FALSE(inspector.m_safeArea->activeSelf());
}

TEST_F(DevToolsTest, TheDevToolsSceneHoldsTheRootAndItsManagers)
{
    // The scene has to be registered before it can be loaded by name.
    DevTools::RegisterScene();
    engine::SceneManager::LoadScene("DevTools", engine::LoadSceneMode::Additive);
    StepFrames(2);
    const auto roots = engine::FindObjectsOfType<DevTools>();
    // A fatal check, because the lines below index the first root.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(roots[0]->m_devTweakablesMang);
    EXPECT_TRUE(roots[0]->m_devInputMang);
}

} // namespace

#endif
