/*
 * Checks when a button press reaches its listeners and that copying a button does not copy them.
 * Presses are made by calling Press directly, without touches or a canvas.
 */
#include "engine/ui/Widgets.h"

#include "engine/object/GameObject.h"
#include "engine/object/Prefab.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

class WidgetsTest : public test::EngineFixture
{
};

TEST_F(WidgetsTest, APressReachesOnClickOnlyWhileTheButtonIsInteractable)
{
    auto& panel = engine::GameObject::Create("panel");
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& button = engine::GameObject::Create("button", &panel).AddComponent<engine::Button>();
    int clicks = 0;
    auto subscription = button.onClick().Subscribe([&clicks] { ++clicks; });

    // The first row has everything on, and each later row turns off a single condition, so a
    // failure points to the one that was ignored.
    const struct
    {
        bool m_bButton;
        bool m_bGroup;
        bool m_bActive;
        bool m_bExpected;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const auto& c : cases)
    {
        button.SetInteractable(c.m_bButton);
        group.SetInteractable(c.m_bGroup);
        // The parent is switched off, not the button, so this also checks that inactivity reaches
        // children.
        panel.SetActive(c.m_bActive);
        // The counter runs on across the rows, so the difference is compared.
        const int before = clicks;
        EXPECT_EQ(button.Press(), c.m_bExpected);
        EXPECT_EQ(clicks - before, c.m_bExpected ? 1 : 0);
    }
}

TEST_F(WidgetsTest, ACopiedButtonStartsWithoutTheOriginalsListeners)
{
    auto& button = engine::GameObject::Create("button").AddComponent<engine::Button>();
    int clicks = 0;
    auto subscription = button.onClick().Subscribe([&clicks] { ++clicks; });

    const engine::ObjectRef<engine::Button> copy = engine::Instantiate(button);
    // The listener is attached to the original, so pressing the copy must leave the count at zero.
    copy->Press();

    EXPECT_EQ(clicks, 0);
}

} // namespace
