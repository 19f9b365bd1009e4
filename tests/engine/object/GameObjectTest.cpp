/*
 * Tests how game objects are searched, arranged and copied, using small components that count
 * their own Awake calls. The look-up tests compare exact pointers and their order, before and
 * after components are added, hidden or destroyed, because an answer given earlier must not go
 * stale. The copying tests use the Awake count to tell a component that merely exists from one
 * that has come alive. Destruction takes full effect only when a frame ends, so those checks call
 * Step first.
 */
#include "engine/object/GameObject.h"

#include "engine/object/Prefab.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class Counter : public engine::Component
{
    ENGINE_COMPONENT(Counter, "Test.Counter")

public:
    int m_value = 0;
    // Tells whether Awake has run and that it ran just once; an inactive object leaves it at 0.
    int m_awakes = 0;

protected:
    void Awake() override { ++m_awakes; }
};

class Other : public engine::Component
{
    ENGINE_COMPONENT(Other, "Test.Other")
};

class GameObjectTest : public test::EngineFixture
{
};

TEST_F(GameObjectTest, FindsComponentsInChildrenParentsAndTheWholeEngine)
{
    auto& root = engine::GameObject::Create("root");
    auto& child = engine::GameObject::Create("child", &root);
    auto& grandchild = engine::GameObject::Create("grandchild", &child);
    auto& hidden = grandchild.AddComponent<Counter>();
    // Done after the component was added, so the grandchild is still active itself but hidden
    // through its parent.
    child.SetActive(false);
    auto& visible = engine::GameObject::Create("other").AddComponent<Counter>();

    // A path look-up ignores the active state: it passes straight through the inactive child.
    EXPECT_EQ(root.FindChild("child/grandchild"), &grandchild);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(true), &hidden);
    // The search starts at the object itself and accepts a component on an inactive one, unlike
    // the downward search above.
    EXPECT_EQ(grandchild.GetComponentInParent<Counter>(), &hidden);
    EXPECT_EQ(engine::FindObjectOfType<Counter>(), &visible);
    // Passing true brings in the hidden component, listed first because its object was created
    // before "other".
    EXPECT_EQ(engine::FindObjectsOfType<Counter>(true), (std::vector<Counter*>{&hidden, &visible}));
    EXPECT_EQ(hidden.TypeName(), "Counter");
    EXPECT_EQ(hidden.FullTypeName(), "Test.Counter");
}

// A second base, so that a look-up by it casts across from Component.
class Tagged
{
public:
    virtual ~Tagged() = default;
};

// Counter comes first among the bases, so the Tagged part normally lies at another address than
// the Component part; a look-up by Tagged must convert the pointer, not just reinterpret it.
class TaggedCounter : public Counter, public Tagged
{
    ENGINE_COMPONENT(TaggedCounter, "Test.TaggedCounter")
};

TEST_F(GameObjectTest, LookUpsByTypeFollowComponentsAsTheyComeAndGo)
{
    auto& first = engine::GameObject::Create("first");
    auto& second = engine::GameObject::Create("second");
    auto& early = second.AddComponent<Counter>();
    // The type's list is made now; what follows must keep it right.
    ASSERT_EQ(engine::FindObjectsOfType<Counter>(), (std::vector<Counter*>{&early}));
    // Asks before "first" has any component, so that an empty answer has been given once and must
    // be replaced later.
    EXPECT_EQ(first.GetComponent<Counter>(), nullptr);

    auto& late = first.AddComponent<TaggedCounter>(); // on the older object: listed first
    auto& next = second.AddComponent<Counter>();      // after the object's own earlier one
    auto& third = engine::GameObject::Create("third").AddComponent<Counter>();
    EXPECT_EQ(first.GetComponent<Counter>(), &late) << "an answer of none is forgotten when a component comes";
    // Ordered by the age of the object, then by the order of adding within it: "late" was added
    // after "early" but sits on the older object.
    EXPECT_EQ(engine::FindObjectsOfType<Counter>(), (std::vector<Counter*>{&late, &early, &next, &third}));
    EXPECT_EQ(engine::FindObjectsOfType<Tagged>(), (std::vector<Tagged*>{&late}));
    EXPECT_EQ(engine::FindObjectOfType<Tagged>(), static_cast<Tagged*>(&late));

    engine::Destroy(early);
    engine::Destroy(first);
    // The answer is "early", although "late" stood ahead of it in the list before its object was
    // destroyed.
    EXPECT_EQ(engine::FindObjectOfType<Counter>(), &early) << "a destroyed component is found until the frame ends";
    EXPECT_EQ(second.GetComponent<Counter>(), &early);
    Step();
    // After the frame both are gone: "early" was destroyed itself, "late" went with its object.
    EXPECT_EQ(engine::FindObjectsOfType<Counter>(), (std::vector<Counter*>{&next, &third}));
    EXPECT_EQ(engine::FindObjectOfType<Tagged>(), nullptr);
    EXPECT_EQ(second.GetComponent<Counter>(), &next);

    third.gameObject().SetActive(false);
    // Hiding an object takes its component out of the plain list at once, with no Step between,
    // while the list that includes inactive ones keeps it.
    EXPECT_EQ(engine::FindObjectsOfType<Counter>(), (std::vector<Counter*>{&next}));
    EXPECT_EQ(engine::FindObjectsOfType<Counter>(true), (std::vector<Counter*>{&next, &third}));

    // A class first met before the Tagged list was made: its later components join that list too, cast across.
    auto& another = third.gameObject().AddComponent<TaggedCounter>();
    EXPECT_EQ(engine::FindObjectsOfType<Tagged>(true), (std::vector<Tagged*>{&another}));
    EXPECT_EQ(engine::FindObjectsOfType<Counter>(true), (std::vector<Counter*>{&next, &third, &another}));
    engine::Destroy(another);
    Step();
    // The one component was in two lists, by Tagged and by Counter, and must leave both.
    EXPECT_TRUE(engine::FindObjectsOfType<Tagged>(true).empty());
    EXPECT_EQ(engine::FindObjectsOfType<Counter>(true), (std::vector<Counter*>{&next, &third}));
}

TEST_F(GameObjectTest, SetParentKeepsTheWorldPositionWhenAsked)
{
    auto& parent = engine::GameObject::Create("parent");
    parent.transform().SetPosition({10.0f, 0.0f});
    parent.transform().SetLocalEulerZ(90.0f);
    parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    auto& object = engine::GameObject::Create("object");
    object.transform().SetPosition({10.0f, 4.0f});

    // The object lies (0,4) from the parent; turned back by 90 degrees and halved, that makes a
    // local position of (2,0), which leaves the world position at (10,4).
    object.SetParent(&parent, true);
    const engine::Vector3 kept = object.transform().position();
    object.SetParent(nullptr, true);
    object.transform().SetLocalPosition({1.0f, 0.0f});
    // With false the local (1,0) is kept instead, so the object moves in the world.
    object.SetParent(&parent, false);

    // A tolerance is needed because turning by 90 degrees in floating point leaves small rounding
    // errors.
    EXPECT_NEAR(kept.x, 10.0f, 1e-5f);
    EXPECT_NEAR(kept.y, 4.0f, 1e-5f);
    const engine::Vector3 moved = object.transform().position(); // (1,0) scaled by 2, turned 90 degrees
    EXPECT_NEAR(moved.x, 10.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-5f);
}

TEST_F(GameObjectTest, SiblingOrderAndRefusedCycles)
{
    auto& root = engine::GameObject::Create("root");
    auto& a = engine::GameObject::Create("a", &root);
    auto& b = engine::GameObject::Create("b", &root);

    // Set up before the refused call, so that the error it logs can be counted.
    test::ConsoleCapture console(true);
    // Turns the children from a, b into b, a, which gives a the index 1.
    a.SetAsLastSibling();
    // Would make root a child of its own child; the call is refused, logs one error and leaves
    // root without a parent.
    root.SetParent(&a);

    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(console.Count(engine::ELogType::Error), 1u);
}

TEST_F(GameObjectTest, InstantiatePrefabAwakesAfterTheBuilderSetValues)
{
    const engine::Prefab prefab("Dish",
                                [](engine::GameObject& io_root)
                                {
                                    auto& counter = io_root.AddComponent<Counter>();
                                    // Adding a component inside a prefab builder does not awake it
                                    // yet, so values set next are in place when Awake runs.
                                    EXPECT_EQ(counter.m_awakes, 0);
                                    counter.m_value = 7;
                                    engine::GameObject::Create("cover", &io_root);
                                });
    auto& parent = engine::GameObject::Create("board");

    // Asks for the Counter on the new root and returns a reference to it; by then the builder has
    // finished and Awake has run once.
    const engine::ObjectRef<Counter> dish = engine::Instantiate<Counter>(prefab, &parent);

    ASSERT_TRUE(dish);
    EXPECT_EQ(dish->name(), "Dish(Clone)");
    EXPECT_EQ(dish->m_awakes, 1);
    EXPECT_EQ(dish->gameObject().parent(), &parent);
    EXPECT_NE(dish->gameObject().FindChild("cover"), nullptr);
}

TEST_F(GameObjectTest, InstantiateTemplateCopiesValuesHierarchyAndActiveState)
{
    auto& original = engine::GameObject::Create("Popup");
    // Switched off before any component is added, so the template's own Counter never awakes in
    // this test.
    original.SetActive(false);
    original.SetTag("UI");
    original.AddComponent<Counter>().m_value = 3;
    original.AddComponent<Other>();
    engine::GameObject::Create("label", &original).SetActive(false);

    // Given a component, the call copies its whole object with children and returns the matching
    // component of the copy.
    const engine::ObjectRef<Counter> copy = engine::Instantiate(*original.GetComponent<Counter>());

    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), original.GetComponent<Counter>());
    EXPECT_EQ(copy->m_value, 3);
    EXPECT_EQ(copy->m_awakes, 0); // the copy is inactive like its template
    EXPECT_EQ(copy->gameObject().tag(), "UI");
    EXPECT_NE(copy->gameObject().GetComponent<Other>(), nullptr);
    copy->gameObject().SetActive(true);
    EXPECT_EQ(copy->m_awakes, 1);
    // The label was switched off itself, not through its parent, so activating the root must leave
    // that flag alone.
    EXPECT_FALSE(copy->gameObject().FindChild("label")->activeSelf());
}

} // namespace
