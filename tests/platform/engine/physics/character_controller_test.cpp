/*
 * Checks the CharacterController component inside an engine with physics, from collision flags and
 * ground state to height changes and the transform it shares with its object. The fixture leaves
 * the player standing on a floor at the origin, already settled. Tests call move directly, outside
 * a frame, and run a frame where a change made by other means has to reach the physics world.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "physics_scene.hpp"

namespace kw::engine::test {
namespace {

class Controller : public PhysicsScene {
protected:
    void SetUp() override {
        floor();
        GameObject& o = engine.create_object("Player");
        o.set_layer(9);
        body = &o.add_component<CharacterController>();
        run(1);
        // A small move down settles the capsule, so that tests begin with it on the floor.
        body->move({0, -0.1f, 0});
    }
    glm::vec3 position() const { return body->transform().position(); }

    CharacterController* body = nullptr;
};

TEST_F(Controller, SlidesAlongAWallKeepingTheParallelPartOfTheMove) {
    box("Wall", {0, 1, 2}, {20, 2, 1});  // its near face at z = 1.5
    run(1);
    CollisionFlags flags;
    // Thirty moves of 0.1 m. Along x all 3 m count, while z ends by the 0.5 m radius in front of
    // the face, at about 1.0.
    for (int i = 0; i < 30; ++i)
        flags = body->move({0.1f, -0.05f, 0.1f});
    EXPECT_TRUE(flags.sides);
    EXPECT_TRUE(flags.below);
    EXPECT_FALSE(flags.above);
    EXPECT_NEAR(position().x, 3.0f, 0.05f) << "the sideways part goes on";
    EXPECT_LT(position().z, 1.5f - 0.5f + 1e-3f);
    EXPECT_GT(position().z, 0.9f);
    EXPECT_TRUE(body->is_grounded());
}

TEST_F(Controller, StandsOnABoxAndIsGroundedOnIt) {
    box("Crate", {0, 0.5f, 3}, {2, 1, 2});
    run(1);
    body->teleport({0, 1.5f, 3});
    EXPECT_FALSE(body->is_grounded()) << "airborne until the next move";
    CollisionFlags flags;
    for (int i = 0; i < 20; ++i)
        flags = body->move({0, -0.1f, 0});
    EXPECT_TRUE(flags.below);
    EXPECT_TRUE(body->is_grounded());
    EXPECT_NEAR(position().y, 1.0f, 0.03f);
}

TEST_F(Controller, FollowsATransformPlacedByCodeAndReportsVelocityOfTheLastMove) {
    // Written straight to the transform, so the next move must start from here and not from where
    // the controller last was.
    body->transform().set_position({5, 0, 5});
    body->move({0, 0, 0.2f});  // outside a frame: delta time is the last frame's, 0.02 s
    EXPECT_NEAR(glm::distance(position(), glm::vec3(5, 0, 5.2f)), 0.0f, 0.03f);
    // 0.2 m in 0.02 s is 10 m/s.
    EXPECT_NEAR(body->velocity().z, 10.0f, 0.05f);
    // Queries see the capsule where it went, on the object's layer.
    const auto hit = physics->raycast({5, 1, 0}, {0, 0, 1}, 10.0f, layer_mask(9));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, body);
    // The front of the capsule: 5.2 less the radius of 0.5.
    EXPECT_NEAR(hit->point.z, 4.7f, 0.03f);
}

TEST_F(Controller, CrouchingKeepsTheFeetAndLetsShotsPassOverTheHead) {
    body->set_height(1.0f);
    EXPECT_FLOAT_EQ(body->height, 1.0f);
    EXPECT_NEAR(body->center.get().y, 0.5f, 1e-5f);
    // Both rays are cast without running a frame, so set_height must change the physics shape at
    // once. Writing the field, as below, is picked up by the next frame.
    EXPECT_FALSE(physics->raycast({0, 1.5f, -5}, {0, 0, 1}, 10.0f).has_value());
    EXPECT_TRUE(physics->raycast({0, 0.7f, -5}, {0, 0, 1}, 10.0f).has_value());
    body->move({0, -0.1f, 0});
    EXPECT_NEAR(position().y, 0.0f, 0.03f);

    body->height = 2.0f;  // standing up by field, as a scene or a script would
    run(1);
    EXPECT_TRUE(physics->raycast({0, 1.5f, -5}, {0, 0, 1}, 10.0f).has_value());
}

TEST_F(PhysicsScene, ControllerWithoutAPhysicsSystemMovesFreely) {
    Engine bare{EngineConfig{KESTREL_FIXTURE_DIR, 1}};
    auto& body = bare.create_object("Player").add_component<CharacterController>();
    // With nothing to collide with, the whole move is applied and no flag is set, not even for a
    // move downwards.
    EXPECT_TRUE(body.move({1, -1, 0}).none());
    EXPECT_EQ(body.transform().position(), glm::vec3(1, -1, 0));
    EXPECT_FALSE(body.is_grounded());
}

}  // namespace
}  // namespace kw::engine::test
