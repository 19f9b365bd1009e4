/*
 * Checks how canvases map rectangles to the screen and how touches find buttons. The fixture
 * builds a canvas and an event system, and its buttons append their names to m_presses, so a test
 * can compare both which buttons fired and in what order. Overlay rectangles are measured in
 * pixels on a 1080 by 1920 screen, while those of a camera canvas are projected through the camera
 * first.
 */
#include "engine/ui/Canvas.h"

#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class CanvasTest : public test::EngineFixture
{
protected:
    CanvasTest()
    {
        // m_canvas already exists here, because member initializers run before the constructor
        // body.
        m_canvas.AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }

    engine::Button& AddButton(engine::GameObject& io_parent, const std::string& i_name, engine::Vector3 i_at,
                              engine::Vector2 i_size)
    {
        engine::GameObject& object = engine::GameObject::Create(i_name, &io_parent);
        object.transform().SetLocalPosition(i_at);
        object.AddComponent<engine::RectTransform>().SetSizeDelta(i_size);
        engine::Button& button = object.AddComponent<engine::Button>();
        // The name is captured by value, since i_name is a reference that may be gone when the
        // button is pressed. The subscription is stored with the fixture, beyond the end of this
        // call.
        m_subscriptions.push_back(button.onClick().Subscribe([this, i_name] { m_presses.push_back(i_name); }));
        return button;
    }

    engine::GameObject& m_canvas = engine::GameObject::Create("Canvas");
    std::vector<std::string> m_presses;
    std::vector<engine::Subscription> m_subscriptions;
};

TEST_F(CanvasTest, AnOverlayCanvasCoversTheScreenInPixels)
{
    const auto* rect = m_canvas.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(
        engine::RectTransformUtility::Size(*rect),
        (engine::Vector2{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())}));
    // The canvas sits at the middle of the screen, half of 1080 by 1920.
    EXPECT_EQ(m_canvas.transform().position(), (engine::Vector3{540.0f, 960.0f, 0.0f}));

    // A stretched child spans its parent plus its size; the pivot places the rectangle around the position.
    engine::GameObject& bar = engine::GameObject::Create("Bar", &m_canvas);
    auto& barRect = bar.AddComponent<engine::RectTransform>();
    barRect.SetAnchorMin({0.0f, 0.5f});
    barRect.SetAnchorMax({1.0f, 0.5f});
    barRect.SetSizeDelta({-80.0f, 50.0f});
    barRect.SetPivot({0.0f, 0.0f});
    // The anchors span the full width, so 1080 - 80 = 1000. Vertically they coincide and add
    // nothing, which leaves the 50 of the size delta.
    EXPECT_EQ(engine::RectTransformUtility::Size(barRect), (engine::Vector2{1000.0f, 50.0f}));
    // With the pivot at the lower left corner, the bar runs from (540, 960) to (1540, 1010). The
    // first point is 10 inside its right edge, the second 10 outside its left edge.
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(barRect, {1530.0f, 1000.0f}, nullptr));
    EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(barRect, {530.0f, 1000.0f}, nullptr));
    EXPECT_EQ(engine::RectTransformUtility::ScreenCentre(barRect), (engine::Vector2{1040.0f, 985.0f}));

    engine::Vector2 local;
    // Local points count from the canvas centre, so the screen's lower left corner becomes minus
    // half the size.
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {0.0f, 0.0f}, nullptr, local));
    EXPECT_EQ(local, (engine::Vector2{-540.0f, -960.0f}));
}

TEST_F(CanvasTest, ACameraCanvasIsSeenThroughItsCamera)
{
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& canvas = *m_canvas.GetComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::Canvas::ERenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    // Puts the canvas 10 units in front of the camera, which looks along positive z.
    m_canvas.transform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(canvas.EventCamera(), &camera);

    engine::GameObject& board = engine::GameObject::Create("Board", &m_canvas);
    auto& rect = board.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({2.0f, 2.0f});
    // The world origin lies straight ahead of the camera and so lands on the screen centre.
    const engine::Vector2 centre = engine::RectTransformUtility::WorldToScreenPoint(&camera, {});
    EXPECT_EQ(centre, (engine::Vector2{540.0f, 960.0f}));
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(rect, centre, &camera));
    EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(rect, {0.0f, 0.0f}, &camera));
    // Behind the camera nothing is seen.
    m_canvas.transform().SetPosition({0.0f, 0.0f, -20.0f});
    // The canvas is now 10 units behind the camera. The same screen point that hit before must
    // miss, even though it still lies on the line through the board.
    EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(rect, centre, &camera));
}

TEST_F(CanvasTest, ATapPressesTheTopmostButtonUnderTheFingerWhenItEndsOverIt)
{
    // All three are centred on y 960. "Under" spans x 340 to 740, "Over" 440 to 640 and "Aside"
    // 790 to 890, so the taps below can pick each one out.
    AddButton(m_canvas, "Under", {}, {400.0f, 400.0f});
    engine::GameObject& panel = engine::GameObject::Create("Panel", &m_canvas);
    engine::Button& over = AddButton(panel, "Over", {}, {200.0f, 200.0f});
    AddButton(m_canvas, "Aside", {300.0f, 0.0f}, {100.0f, 100.0f});
    Step();

    m_runner.Tap({540.0f, 960.0f}); // both under the finger: the one drawn last
    m_runner.Tap({690.0f, 960.0f}); // outside "Over", inside "Under"
    m_runner.Tap({840.0f, 960.0f});
    m_runner.Tap({10.0f, 10.0f}); // nothing there
    EXPECT_EQ(m_presses, (std::vector<std::string>{"Over", "Under", "Aside"}));

    // Released elsewhere, hidden, not interactable, behind a group that lets rays through or on a disabled
    // canvas: no press.
    m_presses.clear();
    // The touch begins on "Over" and ends on "Aside", and neither may fire.
    m_runner.TouchBegin({540.0f, 960.0f});
    Step();
    m_runner.TouchMove({840.0f, 960.0f});
    Step();
    m_runner.TouchEnd();
    Step();
    over.SetInteractable(false);
    // A button that is not interactable still takes the touch, so "Under" gets no press through
    // it.
    m_runner.Tap({540.0f, 960.0f});
    // Restored so that the next tap depends on the group alone.
    over.SetInteractable(true);
    panel.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    // This tap passes through the group and gives the one "Under" expected at the end.
    m_runner.Tap({540.0f, 960.0f});
    m_canvas.GetComponent<engine::Canvas>()->SetEnabled(false); // a switched-off canvas takes no touch
    // The same point pressed "Under" earlier, so the disabled canvas is what stops it.
    m_runner.Tap({690.0f, 960.0f});
    EXPECT_EQ(m_presses, (std::vector<std::string>{"Under"}));
}

} // namespace
