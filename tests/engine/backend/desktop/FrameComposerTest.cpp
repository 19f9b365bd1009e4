/*
 * Checks the list of items that FrameComposer builds for a frame, without a window or real art. A
 * test sets up objects, calls Names to track motion and compose, then reads the items' order,
 * rectangles and colours or asks which button lies under a point. Sprites are placed through the
 * camera, while widgets are laid out from their anchors in screen pixels. MotionTracker carries
 * the state of running tweens from one frame to the next, so it has to see a trigger before time
 * moves on.
 */
#include "engine/backend/desktop/DrawList.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
using engine::backend::desktop::DrawItem;
using engine::backend::desktop::FrameComposer;
using engine::backend::desktop::MotionTracker;

// A 1080 x 1920 view with a camera 10 units high at the origin (96 pixels a unit).
class FrameComposerTest : public test::EngineFixture
{
protected:
    // The orthographic size is half the view's height, so 1920 pixels cover 20 units, which gives
    // the 96 pixels a unit that the tests count with.
    FrameComposerTest()
    {
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>().SetOrthographicSize(10.0f);
    }

    engine::SpriteRenderer& Sprite(const char* i_name, engine::Vector3 i_at, int i_order = 0)
    {
        auto& renderer = engine::GameObject::Create(i_name).AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(engine::MakeSprite(i_name));
        renderer.SetSortingOrder(i_order);
        renderer.transform().SetPosition(i_at);
        return renderer;
    }

    // Composes a new frame and returns the item names in drawing order. The items stay in the
    // composer, so tests call this again after a change, sometimes ignoring the result, before
    // they read items(). Tracking comes first because Compose takes its tweens from the tracker.
    std::vector<std::string> Names()
    {
        m_motion.Track(TheEngine());
        std::vector<std::string> names;
        for (const DrawItem& item : m_composer.Compose(TheEngine(), m_motion))
        {
            names.push_back(item.m_sName);
        }
        return names;
    }

    MotionTracker m_motion;
    // The function tells the composer which names have art. A sprite whose name is not in the set
    // is not drawn.
    FrameComposer m_composer{1080, 1920,
                             [](std::string_view i_name)
                             {
                                 // The transparent comparator std::less<> lets contains take a
                                 // string_view without building a string.
                                 static const std::set<std::string, std::less<>> kArt{
                                     "front",     "back",           "hidden", "inactive", "Tile",
                                     "Tile.Same", "Tile.Highlight", "panel",  "button",   "dish_3"};
                                 return kArt.contains(i_name);
                             }};
};

TEST_F(FrameComposerTest, SpritesSitWhereTheCameraPutsThemInSortingOrder)
{
    Sprite("front", {2.0f, 1.0f, 0.0f}, 5);
    Sprite("back", {0.0f, 0.0f, 0.0f}, -1).transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Sprite("hidden", {0.0f, 0.0f, 0.0f}).SetEnabled(false);
    Sprite("inactive", {0.0f, 0.0f, 0.0f}).gameObject().SetActive(false);
    Sprite("no_art", {0.0f, 0.0f, 0.0f});
    // "back" was created later but has the lower sorting order, -1 against 5. The disabled
    // renderer, the inactive object and the sprite without art are left out.
    EXPECT_EQ(Names(), (std::vector<std::string>{"back", "front"}));
    const auto& back = m_composer.items()[0].m_rect;
    // The sprite is one unit wide, so scale 2 makes it 192 pixels. Centred on x = 540, it starts
    // 96 pixels to the left.
    EXPECT_FLOAT_EQ(back.m_fX, 540.0f - 96.0f);
    EXPECT_FLOAT_EQ(back.m_fY, 960.0f - 96.0f);
    EXPECT_FLOAT_EQ(back.m_fWidth, 192.0f);
    const auto& front = m_composer.items()[1].m_rect;
    // Two units to the right are 192 pixels and one unit up is 96, which puts the centre at 732,
    // 864.
    EXPECT_FLOAT_EQ(front.m_fX + front.m_fWidth * 0.5f, 540.0f + 192.0f);
    EXPECT_FLOAT_EQ(front.m_fY + front.m_fHeight * 0.5f, 960.0f - 96.0f); // y grows downwards
}

TEST_F(FrameComposerTest, ASpritelessRendererShowsItsLayerArtAndItsActiveMarks)
{
    // The layer's name picks the art for a renderer without a sprite.
    engine::LayerMask::SetLayerName(9, "Tile");
    auto& tile = engine::GameObject::Create("Tile_0_0");
    tile.SetLayer(9);
    tile.AddComponent<engine::SpriteRenderer>();
    // An active child adds the picture named layer, dot, child name, here "Tile.Same". The
    // inactive Highlight adds none.
    engine::GameObject::Create("Same", &tile);
    engine::GameObject::Create("Highlight", &tile).SetActive(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tile", "Tile.Same"}));
}

TEST_F(FrameComposerTest, CanvasesLayOutByAnchorsFadeByGroupsAndHitTheTopmostButton)
{
    auto& canvas = engine::GameObject::Create("Canvas");
    auto& panel = engine::GameObject::Create("Panel", &canvas);
    auto& layout = panel.AddComponent<engine::RectTransform>();
    layout.SetAnchorMin({0.0f, 0.5f}); // the upper half, 20 pixels in on each side
    layout.SetAnchorMax({1.0f, 1.0f});
    layout.SetSizeDelta({-40.0f, -40.0f});
    // Its pivot (the centre) at the centre of the upper half: 480 above the screen's centre.
    panel.transform().SetLocalPosition({0.0f, 480.0f, 0.0f});
    panel.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("panel"));
    panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& label = engine::GameObject::Create("Label", &panel).AddComponent<engine::Text>();
    label.SetText("Gold");
    auto& lower = engine::GameObject::Create("Lower", &panel).AddComponent<engine::Button>();
    auto& upper = engine::GameObject::Create("Upper", &panel).AddComponent<engine::Button>();
    engine::GameObject::Create("Gone", &panel).AddComponent<engine::Image>().gameObject().SetActive(false);

    // The parent comes before its children, and the children follow in the order they were
    // created. The inactive "Gone" is missing.
    EXPECT_EQ(Names(), (std::vector<std::string>{"panel", "Gold", "button", "button"}));
    const DrawItem& image = m_composer.items()[0];
    // The anchors span 1080 x 960 pixels, and the size delta takes 40 off both, leaving 1040 x
    // 920. With the centre 480 pixels from the top, the upper edge is at 480 - 460 = 20.
    EXPECT_FLOAT_EQ(image.m_rect.m_fX, 20.0f);
    EXPECT_FLOAT_EQ(image.m_rect.m_fY, 20.0f);
    EXPECT_FLOAT_EQ(image.m_rect.m_fWidth, 1040.0f);
    EXPECT_FLOAT_EQ(image.m_rect.m_fHeight, 920.0f);
    // The group's alpha reaches the image on the same object.
    EXPECT_FLOAT_EQ(image.m_color.a, 0.5f);
    EXPECT_EQ(m_composer.items()[1].m_eKind, DrawItem::EKind::Text);

    // Both buttons take the default 100 x 100 in the panel's middle: the later one is on top.
    EXPECT_EQ(m_composer.ButtonAt(540.0f, 480.0f), &upper);
    upper.SetInteractable(false);
    // The blocked upper button still covers the lower one, so the press reaches neither. The
    // answer changes without a new Names call, because ButtonAt looks at the button's present
    // state.
    EXPECT_EQ(m_composer.ButtonAt(540.0f, 480.0f), nullptr);
    EXPECT_EQ(m_composer.ButtonAt(5.0f, 5.0f), nullptr);
    (void)lower;

    // A pressed button's picture is drawn darkened, one that takes no press more so; nothing is added over it.
    upper.SetInteractable(true);
    m_composer.SetPressedButton(&upper);
    // Names must run again for the new tint to show in items(). A count of 4 also proves that no
    // overlay item was added.
    ASSERT_EQ(Names().size(), 4u);
    // The upper button is drawn last, so it is the back item.
    const float pressed = m_composer.items().back().m_color.r;
    EXPECT_LT(pressed, 1.0f);
    m_composer.SetPressedButton(nullptr);
    upper.SetInteractable(false);
    ASSERT_EQ(Names().size(), 4u);
    // Not interactable is darker than pressed, and the last check below returns to full
    // brightness.
    EXPECT_LT(m_composer.items().back().m_color.r, pressed);
    upper.SetInteractable(true);
    ASSERT_EQ(Names().size(), 4u);
    EXPECT_FLOAT_EQ(m_composer.items().back().m_color.r, 1.0f);
}

TEST_F(FrameComposerTest, ASwitchedOffCanvasIsNeitherDrawnNorPressedAndScalingKeepsThePivot)
{
    auto& canvas = engine::GameObject::Create("Canvas");
    auto& switched = canvas.AddComponent<engine::Canvas>();
    auto& bar = engine::GameObject::Create("Bar", &canvas);
    auto& layout = bar.AddComponent<engine::RectTransform>();
    layout.SetSizeDelta({600.0f, 50.0f});
    layout.SetPivot({0.0f, 0.5f});
    bar.transform().SetLocalPosition({-300.0f, 0.0f, 0.0f}); // its left edge at the screen's centre - 300
    bar.transform().SetLocalScale({0.25f, 1.0f, 1.0f});
    bar.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("button"));
    auto& press = engine::GameObject::Create("Press", &canvas).AddComponent<engine::Button>();

    EXPECT_EQ(Names(), (std::vector<std::string>{"button", "button"}));
    // The width is 600 x 0.25 = 150 pixels. The pivot sits on the left edge at 540 - 300 = 240 and
    // does not move with the scale. The height of 50 is centred on 960, so the top is at 935.
    const auto& drawn = m_composer.items()[0].m_rect;
    EXPECT_FLOAT_EQ(drawn.m_fX, 240.0f); // grows from its left edge, not from its middle
    EXPECT_FLOAT_EQ(drawn.m_fWidth, 150.0f);
    EXPECT_FLOAT_EQ(drawn.m_fY, 960.0f - 25.0f);
    EXPECT_EQ(m_composer.ButtonAt(540.0f, 960.0f), &press);

    // Disabling the Canvas component on the root removes both widgets below it, while their
    // objects stay active.
    switched.SetEnabled(false);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(m_composer.ButtonAt(540.0f, 960.0f), nullptr);
}

// A root is laid out as a canvas while any widget lies below it, however deep, as widgets come and go.
TEST_F(FrameComposerTest, ARootIsACanvasWhileAWidgetLiesBelowIt)
{
    // Three plain objects without a widget draw nothing. The Text added two levels down is what
    // turns the root into a canvas.
    auto& holder = engine::GameObject::Create("Holder");
    auto& middle = engine::GameObject::Create("Middle", &holder);
    auto& deep = engine::GameObject::Create("Deep", &middle);
    EXPECT_TRUE(Names().empty());
    deep.AddComponent<engine::Text>().SetText("Deep");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Deep"}));
    // Here the root carries the widget itself, which counts as well, and its canvas is drawn after
    // the older one.
    engine::GameObject::Create("Later").AddComponent<engine::Button>();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Deep", "button"}));
    engine::Destroy(deep); // gone at once from the frame, and from the engine at the frame's end
    EXPECT_EQ(Names(), (std::vector<std::string>{"button"}));
    // Once the object is really gone from the engine, the frame must look the same as it did just
    // after the Destroy call.
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"button"}));
}

TEST_F(FrameComposerTest, TriggersPlayTweensOnTheGameClock)
{
    auto& dish = Sprite("dish_3", {0.0f, 0.0f, 0.0f});
    auto& animator = dish.gameObject().AddComponent<engine::Animator>();
    // Composes a frame at rest, which gives the width to compare with.
    Names();
    const float still = m_composer.items()[0].m_rect.m_fWidth;
    animator.SetTrigger("merge");
    // Lets the tracker see the trigger at the present game time; the tween is then measured from
    // here.
    Names();
    Step(MotionTracker::kTweenSeconds / 2.0f);
    Names();
    // Half-way through the merge tween the dish is drawn larger.
    EXPECT_GT(m_composer.items()[0].m_rect.m_fWidth, still);
    // Half a tween and a whole one make 1.5 lengths, safely past the end, so the width is back to
    // its resting value.
    Step(MotionTracker::kTweenSeconds);
    Names();
    EXPECT_FLOAT_EQ(m_composer.items()[0].m_rect.m_fWidth, still);

    // An uncovered picture stays hidden once its tween is over.
    animator.SetTrigger("uncover");
    Names();
    Step(MotionTracker::kTweenSeconds * 2.0f);
    Names();
    // The item is still in the list, only fully transparent, unlike a disabled renderer, which is
    // left out.
    EXPECT_FLOAT_EQ(m_composer.items()[0].m_color.a, 0.0f);
}
} // namespace
