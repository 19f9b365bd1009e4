/*
 * Checks the engine helpers: number formatting, enable and transform helpers that accept null,
 * routine starting, tag search, and components that remove or preserve their object. Most tests
 * build objects in the engine fixture and call Step to let a frame pass, since destruction and
 * scene loads show their result only after that. Probe is the common component; its step counter
 * shows how far a routine has run.
 */
#include "core/toolbox/engineutils/GeneralEngineHelpers.h"

#include "core/toolbox/engineutils/KeepAliveComponents.h"
#include "core/toolbox/engineutils/RoutineHelper.h"
#include "core/toolbox/engineutils/SceneObjectUtils.h"
#include "engine/object/SceneManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <version>

using namespace Brisko::Toolbox::EngineUtils;
using Quellmoor::Toolbox::EngineUtils::DebugOnly;
using Quellmoor::Toolbox::EngineUtils::SceneObjectUtils;

namespace
{
class Probe : public engine::Component
{
    ENGINE_COMPONENT(Probe, "test.Probe")
public:
    int m_steps = 0;
    engine::Routine Count()
    {
        // The two increments stand on either side of a frame wait, so m_steps reads 0 before the
        // routine starts, 1 once it has started and 2 after the next frame.
        ++m_steps;
        co_await engine::NextFrame();
        ++m_steps;
    }
};

using EngineUtilsTest = test::EngineFixture;
} // namespace

TEST(GeneralEngineHelpers, FormatNumber)
{
    struct Case
    {
        std::int64_t number;
        const char* text;
    };
    // Thousands are cut, not rounded: 123456 gives "123K" and 999999 gives "999K". Millions and
    // billions are rounded to two decimals: 1004999 gives "1.00M" but 1005000 gives "1.01M". The
    // unit is chosen before rounding, so 999999999 becomes "1000.00M" and not "1.00B". Negative
    // numbers are written out in full, whatever their size.
    const Case cases[] = {
        {99999, "99999"},
        {100000, "100K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1.00M"},
        {1500000, "1.50M"},
        {1005000, "1.01M"},
        {1004999, "1.00M"},
        {999999999, "1000.00M"},
        {2000000000, "2.00B"},
        {-5, "-5"},
        {-2000000, "-2000000"},
        {INT64_MAX, "9223372036.85B"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GeneralEngineHelpers::FormatNumber(c.number), c.text) << c.number;
    }
}

TEST_F(EngineUtilsTest, NullSafeEnableHelpers)
{
    engine::GameObject& object = engine::GameObject::Create("o");
    Probe& probe = object.AddComponent<Probe>();

    GeneralEngineHelpers::ToggleEnable(engine::ObjectRef<engine::Component>(&probe));
    EXPECT_FALSE(probe.enabled());
    // Given a component, EnableObject switches the game object that holds it, not the component,
    // as the next check on the object shows.
    GeneralEngineHelpers::EnableObject(engine::ObjectRef<engine::Component>(&probe), false);
    EXPECT_FALSE(GeneralEngineHelpers::IsEnabled(engine::ObjectRef<engine::GameObject>(&object)));
    GeneralEngineHelpers::ToggleEnable(engine::ObjectRef<engine::GameObject>(&object));
    EXPECT_TRUE(object.activeSelf());

    // Null and destroyed arguments do nothing.
    GeneralEngineHelpers::Enable(engine::ObjectRef<engine::GameObject>(), false);
    // The cast picks the overload that takes a pointer to a list, so that a null list is covered
    // as well as a null reference.
    GeneralEngineHelpers::Enable(static_cast<const std::vector<engine::ObjectRef<engine::Component>>*>(nullptr), true);
    // Taken while the probe is alive. After the Step the reference stands for a destroyed
    // component, and the helpers must treat it like null.
    engine::ObjectRef<engine::Component> gone(&probe);
    engine::Destroy(probe);
    Step();
    EXPECT_FALSE(GeneralEngineHelpers::IsEnabled(gone));
    GeneralEngineHelpers::ToggleEnable(gone);
}

TEST_F(EngineUtilsTest, GetTransformAnswersTheLayoutRectangleOnly)
{
    engine::GameObject& plain = engine::GameObject::Create("plain");
    engine::GameObject& panel = engine::GameObject::Create("panel");
    engine::RectTransform& rect = panel.AddComponent<engine::RectTransform>();

    EXPECT_EQ(GeneralEngineHelpers::GetTransform(&panel), &rect);
    // Every object has a transform, but the helper answers only a RectTransform, so null here
    // means the wrong kind and not a missing one.
    EXPECT_EQ(GeneralEngineHelpers::GetTransform(&plain), nullptr) << "the plain transform is not a rectangle";
    EXPECT_EQ(GeneralEngineHelpers::GetTransform(nullptr), nullptr);
    engine::ObjectRef<engine::GameObject> gone(&panel);
    engine::Destroy(panel);
    Step();
    EXPECT_EQ(GeneralEngineHelpers::GetTransform(gone), nullptr);
}

TEST_F(EngineUtilsTest, StartRoutineRefusesNullAndInactiveOwners)
{
    test::ConsoleCapture console(true);
    engine::GameObject& object = engine::GameObject::Create("Owner");
    Probe& probe = object.AddComponent<Probe>();

    // The routine is created even though the owner is null; the refusal is reported as an error,
    // while an inactive owner below gives a warning.
    EXPECT_FALSE(RoutineHelper::StartRoutine(nullptr, probe.Count()));
    EXPECT_EQ(console.Lines(engine::ELogType::Error),
              (std::vector<std::string>{"[RoutineHelper]: Starting routine on nil object"}));

    object.SetActive(false);
    EXPECT_FALSE(RoutineHelper::StartRoutine(&probe, probe.Count()));
    // Calling Count only creates the coroutine. Its body has not begun, so a refused start leaves
    // no side effects behind.
    EXPECT_EQ(probe.m_steps, 0);
    const auto warnings = console.Lines(engine::ELogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("SceneObject: Owner - Script: test.Probe - Could not start routine "), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find(" on object inactive in hierarchy."), std::string::npos) << warnings[0];
#if defined(__cpp_lib_source_location)
    // The routine is named by its function, as the compiler spells it.
    EXPECT_NE(warnings[0].find("Probe::Count()"), std::string::npos) << warnings[0];
#endif

    object.SetActive(true);
    EXPECT_TRUE(RoutineHelper::StartRoutine(&probe, probe.Count()));
    // Starting runs the routine at once up to its first wait, so the first increment is there
    // before any Step.
    EXPECT_EQ(probe.m_steps, 1);
    Step();
    EXPECT_EQ(probe.m_steps, 2);
}

TEST_F(EngineUtilsTest, FindObjectsWithTagIsPreOrderBelowTheParent)
{
    engine::GameObject& parent = engine::GameObject::Create("P");
    // The parent carries the tag too, yet it is missing from the expected result: the search
    // covers what lies below it, not the parent itself.
    parent.SetTag("T");
    engine::GameObject& a = engine::GameObject::Create("A", &parent);
    engine::GameObject& a1 = engine::GameObject::Create("A1", &a);
    engine::GameObject::Create("U", &a);
    engine::GameObject& b = engine::GameObject::Create("B", &parent);
    for (engine::GameObject* tagged : {&a, &a1, &b})
    {
        tagged->SetTag("T");
    }
    // A1 comes before B because the children of A are visited before its sibling. "U" is left out
    // since it was never tagged.
    EXPECT_EQ(SceneObjectUtils::FindObjectsWithTag(&parent.transform(), "T"),
              (std::vector<engine::GameObject*>{&a, &a1, &b}));
    EXPECT_TRUE(SceneObjectUtils::FindObjectsWithTag(nullptr, "T").empty());
}

TEST_F(EngineUtilsTest, DebugOnlyObjectsRemoveThemselves)
{
    engine::GameObject& object = engine::GameObject::Create("debug");
    engine::ObjectRef<engine::GameObject> ref(&object);
    object.AddComponent<DebugOnly>();
    Step();
    // The object is gone after one frame without any Destroy call here, so adding the component
    // was enough.
    EXPECT_EQ(ref, nullptr);
}

TEST_F(EngineUtilsTest, KeepAliveSurvivesASceneLoadedThroughSceneLoader)
{
    using Quellmoor::Toolbox::EngineUtils::KeepAlive;
    using Quellmoor::Toolbox::EngineUtils::EngineSceneUtils::SceneLoader;

    engine::SceneManager::RegisterScene("First", [](engine::Scene) { engine::GameObject::Create("plain"); });
    engine::SceneManager::RegisterScene("Second", [](engine::Scene) { engine::GameObject::Create("second"); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("First"));
    Step();

    // Found after the Step that follows the load. This object belongs to "First" and is the
    // counterpart of "kept": it should vanish with its scene.
    engine::ObjectRef<engine::GameObject> plain(engine::GameObject::Find("plain"));
    engine::GameObject& kept = engine::GameObject::Create("kept");
    kept.AddComponent<KeepAlive>();
    // The loader sits on the kept object, so the component that asks for the change also has to
    // live through it.
    SceneLoader& loader = kept.AddComponent<SceneLoader>();
    engine::ObjectRef<engine::GameObject> keptRef(&kept);

    loader.LoadNewScene("Second");
    // The change of scene is given two frames before the results are read.
    StepFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(plain, nullptr);
    EXPECT_NE(keptRef, nullptr);
}
