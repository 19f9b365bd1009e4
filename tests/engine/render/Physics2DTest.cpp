/*
 * Checks which box colliders a 2D cast reports and in what order. Boxes are placed on named
 * layers, a cast is made, and the hits are turned into object names for comparison. A cast without
 * a direction tests a single point and sorts by z, while a directed one sorts by distance.
 */
#include "engine/render/Physics2D.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class Physics2DTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        // Box looks its layer up by name, so the names must be set before a test creates one.
        engine::LayerMask::SetLayerName(8, "Element");
        engine::LayerMask::SetLayerName(9, "Tile");
    }

    static engine::BoxCollider2D& Box(const char* i_name, const char* i_layer, engine::Vector3 i_position)
    {
        auto& object = engine::GameObject::Create(i_name);
        object.SetLayer(engine::LayerMask::NameToLayer(i_layer));
        object.transform().SetPosition(i_position);
        return object.AddComponent<engine::BoxCollider2D>();
    }

    static std::vector<std::string> Names(const std::vector<engine::RaycastHit2D>& i_hits)
    {
        std::vector<std::string> names;
        for (const auto& hit : i_hits)
        {
            names.push_back(hit.m_collider->name());
        }
        return names;
    }
};

TEST_F(Physics2DTest, APointCastFindsTheMaskedLayerNearestInZFirst)
{
    Box("far", "Element", {0.0f, 0.0f, 1.0f});
    Box("near", "Element", {0.2f, 0.0f, -1.0f});
    Box("tile", "Tile", {0.0f, 0.0f, 0.0f});
    Box("elsewhere", "Element", {5.0f, 0.0f, 0.0f});
    Box("hidden", "Element", {0.0f, 0.0f, 0.0f}).gameObject().SetActive(false);

    // The point lies inside near and far, and z -1 comes before z 1. Of the others, tile is on a
    // layer outside the mask, elsewhere does not cover the point, and hidden is inactive.
    const auto hits =
        engine::Physics2D::RaycastAll({0.1f, 0.1f}, {0.0f, 0.0f}, 100.0f, engine::LayerMask::GetMask({"Element"}));

    EXPECT_EQ(Names(hits), (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(
        engine::Physics2D::Raycast({0.1f, 0.1f}, {}, 100.0f, engine::LayerMask::GetMask({"Tile"})).m_collider->name(),
        "tile");
    EXPECT_FALSE(engine::Physics2D::Raycast({9.0f, 9.0f}, {}, 100.0f));
}

TEST_F(Physics2DTest, ADirectedCastOrdersByDistanceWithinItsLength)
{
    // Created out of distance order, so the expected result cannot come from creation order.
    Box("second", "Element", {4.0f, 0.0f});
    Box("first", "Element", {2.0f, 0.0f});
    Box("beyond", "Element", {9.0f, 0.0f});

    const auto hits = engine::Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f);

    EXPECT_EQ(Names(hits), (std::vector<std::string>{"first", "second"}));
    // The distance runs to the box's near side: the centre is at 2 and the half width is 0.5,
    // which gives 1.5. By the same measure, beyond starts at 8.5, outside the length of 6.
    EXPECT_FLOAT_EQ(hits[0].m_fDistance, 1.5f);
}

} // namespace
