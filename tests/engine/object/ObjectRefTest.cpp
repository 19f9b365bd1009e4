/*
 * Checks when an ObjectRef begins to read null and what it compares equal to. A typical test
 * creates an object, keeps one or more references to it, asks for a destroy or an unload, and then
 * steps the frame loop, because the request takes effect only there. After the step, a destroyed
 * object is examined through its references, since a plain C++ reference to it may dangle.
 */
#include "engine/object/ObjectRef.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

class Marker : public engine::Component
{
    ENGINE_COMPONENT(Marker, "Test.Marker")
};

class ObjectRefTest : public test::EngineFixture
{
};

TEST_F(ObjectRefTest, ReadsNullOnceTheDestroyIsFlushedAtTheEndOfTheFrame)
{
    auto& object = engine::GameObject::Create("x");
    const engine::ObjectRef<Marker> marker(object.AddComponent<Marker>());
    const engine::ObjectRef<engine::GameObject> ref(object);
    // Converted from the Marker reference, so it names the same component through its base type
    // and must turn null together with it.
    const engine::ObjectRef<engine::Component> asBase = marker;

    engine::Destroy(ref);
    // Destroy only marks the object. Until the step runs, the reference still resolves, and the
    // pending mark already shows on the object's component.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(marker->IsDestroyPendingOrDead());
    Step();

    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(marker, nullptr);
    EXPECT_EQ(asBase, nullptr);
    EXPECT_EQ(marker.As<Marker>(), nullptr);
}

TEST_F(ObjectRefTest, DestroyingAComponentLeavesItsObject)
{
    auto& object = engine::GameObject::Create("x");
    const engine::ObjectRef<Marker> marker(object.AddComponent<Marker>());

    engine::Destroy(marker);
    Step();

    EXPECT_EQ(marker, nullptr);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(object.componentCount(), 0u);
}

TEST_F(ObjectRefTest, ReadsNullAfterItsSceneUnloads)
{
    engine::ObjectRef<Marker> inA;
    // The loader runs inside OpenScene, while inA is in scope. Capturing it is how the test gets
    // hold of a component that belongs to scene A.
    engine::SceneManager::RegisterScene("A", [&inA](engine::Scene)
                                        { inA = engine::GameObject::Create("a").AddComponent<Marker>(); });
    engine::SceneManager::RegisterScene("B", [](engine::Scene) { engine::GameObject::Create("b"); });
    m_runner.OpenScene("A");
    // A second scene has to be open, because unloading the last one is refused.
    m_runner.OpenScene("B", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(inA);

    const engine::AsyncOperation unload = engine::SceneManager::UnloadSceneAsync("A");
    Step();

    EXPECT_TRUE(unload.isDone());
    EXPECT_EQ(inA, nullptr);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("A").IsValid());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "B");
}

TEST_F(ObjectRefTest, ComparesByIdentityAcrossTypesAndNullAfterDestruction)
{
    auto& object = engine::GameObject::Create("x");
    const engine::ObjectRef<Marker> a(object.AddComponent<Marker>());
    const engine::ObjectRef<Marker> b = a;
    const engine::ObjectRef<engine::Component> base = a;
    const engine::ObjectRef<Marker> other(engine::GameObject::Create("y").AddComponent<Marker>());

    EXPECT_TRUE(a == b);
    EXPECT_TRUE(base == a);
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(a == a.Get());

    engine::Destroy(a);
    // Two different components are destroyed, so the comparison after the step is between
    // references that were unequal while both were alive.
    engine::Destroy(other);
    Step();
    EXPECT_TRUE(a == other); // both read null, as the engine's null does
    EXPECT_TRUE(nullptr == a);
}

TEST_F(ObjectRefTest, AHandleNeverResolvesToALaterObjectInTheSameSlot)
{
    auto& first = engine::GameObject::Create("first");
    const engine::ObjectRef<engine::GameObject> old(first);
    engine::Destroy(first);
    Step();

    const engine::ObjectRef<engine::GameObject> later(engine::GameObject::Create("later"));

    EXPECT_EQ(old, nullptr);
    // The old reference keeps its handle value after the destroy. That value must differ from the
    // new object's, or a reused slot would bring the old reference back to life.
    EXPECT_NE(old.Handle(), later.Handle());
}

TEST_F(ObjectRefTest, DelayedDestroyWaitsGameTime)
{
    const engine::ObjectRef<engine::GameObject> ref(engine::GameObject::Create("x"));
    engine::Destroy(ref, 0.25f);

    // 0.2 s of game time is short of the 0.25 s delay; the next 0.1 s brings the total to 0.3 s
    // and passes it.
    m_runner.StepSeconds(0.2f, 0.05f);
    EXPECT_TRUE(ref);
    m_runner.StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(ref, nullptr);
}

} // namespace
