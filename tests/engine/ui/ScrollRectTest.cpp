#include "engine/ui/ScrollRect.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// A 400 by 300 viewport at the screen's centre over a list of rows 100 high, 10 apart, 10 in from each end.
class ScrollRectTest : public test::EngineFixture
{
protected:
    ScrollRectTest()
    {
        m_canvas.AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        m_viewport.AddComponent<engine::RectTransform>().SetSizeDelta({400.0f, 300.0f});
        m_viewport.AddComponent<engine::RectMask>();
        m_scroll = &m_viewport.AddComponent<engine::ScrollRect>();
        m_content.AddComponent<engine::RectTransform>().SetSizeDelta({400.0f, 0.0f});
        m_rows = &m_content.AddComponent<engine::VerticalLayoutGroup>();
        m_rows->SetSpacing(10.0f);
        m_rows->SetPadding(10.0f);
    }

    engine::GameObject& AddRow(const std::string& i_name)
    {
        engine::GameObject& row = engine::GameObject::Create(i_name, &m_content);
        row.AddComponent<engine::RectTransform>().SetSizeDelta({300.0f, 100.0f});
        m_presses.push_back(
            row.AddComponent<engine::Button>().onClick().Subscribe([this, i_name] { m_pressed += i_name; }));
        return row;
    }

    void Drag(engine::Vector2 i_from, engine::Vector2 i_to)
    {
        m_runner.TouchBegin(i_from);
        Step();
        m_runner.TouchMove(i_to);
        Step();
        m_runner.TouchEnd();
        Step();
    }

    float ContentHeight() const
    {
        return engine::RectTransformUtility::Size(*m_content.GetComponent<engine::RectTransform>()).y;
    }

    engine::GameObject& m_canvas = engine::GameObject::Create("Canvas");
    engine::GameObject& m_viewport = engine::GameObject::Create("Viewport", &m_canvas);
    engine::GameObject& m_content = engine::GameObject::Create("Content", &m_viewport);
    engine::ScrollRect* m_scroll = nullptr;
    engine::VerticalLayoutGroup* m_rows = nullptr;
    std::string m_pressed;
    std::vector<engine::Subscription> m_presses;
};

TEST_F(ScrollRectTest, TheLayoutStacksTheShownRowsFromTheTopWhateverTheContentsPivot)
{
    for (const char* name : {"a", "b", "hidden", "c"})
    {
        AddRow(name);
    }
    m_content.FindChild("hidden")->SetActive(false);
    m_content.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
    m_rows->Arrange();
    EXPECT_FLOAT_EQ(ContentHeight(), 10.0f + 3 * 100.0f + 2 * 10.0f + 10.0f);
    // Centres from the content's centre: 340 high, the first row's top 10 under its top.
    EXPECT_FLOAT_EQ(m_content.FindChild("a")->transform().localPosition().y, 170.0f - 10.0f - 50.0f);
    EXPECT_FLOAT_EQ(m_content.FindChild("b")->transform().localPosition().y, 170.0f - 120.0f - 50.0f);
    EXPECT_FLOAT_EQ(m_content.FindChild("c")->transform().localPosition().y, 170.0f - 230.0f - 50.0f);
    EXPECT_FLOAT_EQ(m_content.FindChild("a")->transform().localPosition().x, 0.0f);
}

TEST_F(ScrollRectTest, AFingerDragScrollsWithinTheRangeAndPressesNothing)
{
    for (int i = 0; i < 6; ++i)
    {
        AddRow(std::to_string(i));
    }
    m_content.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    m_scroll->SetContent(m_content.GetComponent<engine::RectTransform>());
    Step();
    // 670 high in a 300 viewport; the last row lies below it and takes no touch there.
    EXPECT_FLOAT_EQ(m_scroll->ScrollRange(), 370.0f);
    const engine::Vector2 last{540.0f, 960.0f + 150.0f - 560.0f - 50.0f};
    EXPECT_EQ(engine::EventSystem::ButtonAt(last), nullptr);

    // Up by 185 from on a row: half the range, and no press.
    Drag({540.0f, 960.0f}, {540.0f, 1145.0f});
    EXPECT_FLOAT_EQ(m_scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_EQ(m_pressed, "");
    // Further than the range stops at the bottom; the last row is then in view and a tap presses it.
    Drag({540.0f, 900.0f}, {540.0f, 1500.0f});
    EXPECT_FLOAT_EQ(m_scroll->verticalNormalizedPosition(), 0.0f);
    m_runner.Tap({540.0f, last.y + 370.0f});
    EXPECT_EQ(m_pressed, "5");

    // A drag that begins outside the viewport, or while vertical scrolling is off, moves nothing.
    Drag({540.0f, 1500.0f}, {540.0f, 1000.0f});
    EXPECT_FLOAT_EQ(m_scroll->verticalNormalizedPosition(), 0.0f);
    m_scroll->SetVertical(false);
    Drag({540.0f, 1000.0f}, {540.0f, 800.0f});
    EXPECT_FLOAT_EQ(m_scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ContentThatFitsStaysAtTheTop)
{
    AddRow("only");
    m_content.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    m_scroll->SetContent(m_content.GetComponent<engine::RectTransform>());
    Step();
    EXPECT_FLOAT_EQ(m_scroll->ScrollRange(), 0.0f);
    m_scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(m_content.transform().localPosition().y, 150.0f);
    Drag({540.0f, 960.0f}, {540.0f, 1100.0f});
    EXPECT_FLOAT_EQ(m_content.transform().localPosition().y, 150.0f);
}

} // namespace
