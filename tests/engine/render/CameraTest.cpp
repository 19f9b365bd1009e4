/*
 * Checks the conversion between screen pixels and world points for an orthographic camera, and
 * that the main camera is found by its tag. Both cameras share one position, pixel size and
 * orthographic size, so the expected points can be worked out by hand.
 */
#include "engine/render/Camera.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace engine
{
// Placed in the namespace of Vector3, where GoogleTest's argument-dependent lookup finds it for
// failure messages.
void PrintTo(const Vector3& i_v, std::ostream* o_stream)
{
    *o_stream << '(' << i_v.x << ", " << i_v.y << ", " << i_v.z << ')';
}
} // namespace engine

namespace
{

class CameraTest : public test::EngineFixture
{
protected:
    engine::Camera& MakeCamera(const char* i_tag)
    {
        auto& object = engine::GameObject::Create("camera");
        object.SetTag(i_tag);
        object.transform().SetPosition({2.0f, 3.0f, -10.0f});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetPixelSize(1000, 2000);
        camera.SetOrthographicSize(4.0f);
        return camera;
    }
};

TEST_F(CameraTest, MapsScreenPixelsToTheOrthographicViewAndBack)
{
    // Created first, so main() cannot pass by returning the first camera made.
    MakeCamera("Untagged");
    engine::Camera& camera = MakeCamera("MainCamera");

    // The view is 8 units over 2000 pixels, or 250 pixels per unit. The middle pixel gives the
    // camera's own x and y, and a depth of 10 from z -10 gives z 0.
    const engine::Vector3 centre = camera.ScreenToWorldPoint({500.0f, 1000.0f, 10.0f});
    const engine::Vector3 corner = camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    // x is 500 + (4 - 2) * 250 = 1000, y is 1000 + (5 - 3) * 250 = 1500, and the depth is 0 -
    // (-10) = 10.
    const engine::Vector3 back = camera.WorldToScreenPoint({4.0f, 5.0f, 0.0f});

    EXPECT_EQ(engine::Camera::main(), &camera);
    EXPECT_EQ(centre, engine::Vector3(2.0f, 3.0f, 0.0f));
    EXPECT_EQ(corner, engine::Vector3(0.0f, -1.0f, -10.0f)); // 8 units high, 4 wide
    EXPECT_EQ(back, engine::Vector3(1000.0f, 1500.0f, 10.0f));
}

} // namespace
