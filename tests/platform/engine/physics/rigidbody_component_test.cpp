/*
 * Drives game objects that carry colliders, rigid bodies and character controllers, and checks
 * that the physics world and the transforms agree. Tests assign component fields or move
 * transforms, call run to advance frames of 0.02, then read the result back through transforms,
 * body kinds or ray casts. Changes to fields and transforms are given a frame before they are
 * checked, while impulses and deactivation are also checked at once.
 */
#include <gtest/gtest.h>

#include "physics_scene.hpp"

namespace kw::engine::test {
namespace {

TEST_F(PhysicsScene, ImpulseMovesTheObjectsTransformAtImpulseOverMass) {
    SphereCollider& ball = make<SphereCollider>("Ball", {0, 5, 0});
    Rigidbody& rb = ball.game_object().add_component<Rigidbody>();
    rb.mass = 2.0f;
    rb.use_gravity = false;
    // Straight after adding: the collider is already the rigid body's.
    rb.add_impulse({4, 0, 0});
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);

    run(50);  // one second
    EXPECT_NEAR(ball.transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-3f);
}

TEST_F(PhysicsScene, TorqueImpulseTurnsTheObjectUnlessRotationIsFrozen) {
    // Both boxes live in one scene, 5 apart so that they cannot touch, and are stepped by the same
    // run after the loop.
    for (bool frozen : {false, true}) {
        BoxCollider& b =
            make<BoxCollider>(frozen ? "Frozen" : "Free", {frozen ? 5.0f : 0.0f, 5, 0});
        Rigidbody& rb = b.game_object().add_component<Rigidbody>();
        rb.use_gravity = false;
        rb.freeze_rotation = frozen;
        rb.add_torque_impulse({0, 1, 0});
    }
    run(10);
    const glm::quat free = engine.find("Free")->transform().rotation();
    const glm::quat frozen = engine.find("Frozen")->transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. w is the
    // cosine of half the angle, so below 0.999 means a turn of more than about 5 degrees.
    EXPECT_LT(std::abs(free.w), 0.999f);
    EXPECT_NEAR(std::abs(frozen.w), 1.0f, 1e-5f);
}

TEST_F(PhysicsScene, MovingADynamicObjectByCodeTeleportsItsBodyKeepingItsVelocity) {
    SphereCollider& ball = make<SphereCollider>("Ball", {0, 5, 0});
    Rigidbody& rb = ball.game_object().add_component<Rigidbody>();
    rb.use_gravity = false;
    rb.set_velocity({0, 0, 1});
    run(10);
    // This also puts z back to 0 after the first ten frames, so the next ten at speed 1 end at z =
    // 0.2 and not 0.4. An x that stays at 10 shows that the jump was not turned into velocity.
    ball.transform().set_position({10, 5, 0});
    run(10);
    EXPECT_NEAR(ball.transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().z, 0.2f, 0.02f);
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-3f);
}

// One arrangement of components and the body kind it must give. The rigid body and the controller
// go on the root in every case; on_parent moves only the collider, to a child. The kinematic and
// rigidbody_enabled flags count only when rigidbody is set.
struct KindCase {
    const char* label;
    bool rigidbody;
    bool kinematic;
    bool on_parent;
    bool controller;
    bool rigidbody_enabled;
    BodyKind expected;
};

class BodyKinds : public PhysicsScene, public ::testing::WithParamInterface<KindCase> {};

// The body's kind follows the components around the collider, whatever order they came in.
TEST_P(BodyKinds, FollowRigidBodyKinematicFlagAndController) {
    const KindCase& c = GetParam();
    GameObject& root = engine.create_object("Root");
    GameObject& holder = c.on_parent ? engine.create_object("Child", &root) : root;
    // The collider is added before the components that decide its kind, so its body has to take up
    // what arrives later.
    BoxCollider& collider = holder.add_component<BoxCollider>();
    if (c.rigidbody) {
        Rigidbody& rb = root.add_component<Rigidbody>();
        rb.is_kinematic = c.kinematic;
        rb.set_enabled(c.rigidbody_enabled);
    }
    if (c.controller)
        root.add_component<CharacterController>().center = {0, 3, 0};
    run(1);
    EXPECT_EQ(physics->world().kind(collider.body()), c.expected);
    EXPECT_EQ(collider.is_static(), c.expected == BodyKind::Static);
    // A disabled rigid body counts as none: the collider reports no attachment and its body is
    // static.
    EXPECT_EQ(collider.attached_rigidbody() != nullptr, c.rigidbody && c.rigidbody_enabled);
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyKinds,
    ::testing::Values(
        KindCase{"plain", false, false, false, false, true, BodyKind::Static},
        KindCase{"rigid_body", true, false, false, false, true, BodyKind::Dynamic},
        KindCase{"kinematic", true, true, false, false, true, BodyKind::Kinematic},
        KindCase{"disabled_rigid_body", true, false, false, false, false, BodyKind::Static},
        KindCase{"rigid_body_on_parent", true, false, true, false, true, BodyKind::Dynamic},
        KindCase{"controller_on_parent", false, false, true, true, true, BodyKind::Kinematic}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// A collider synced every frame keeps what it found up its parents only while that still holds.
TEST_F(PhysicsScene, AMovingCollidersKindFollowsReparentingAndComponentsComingAndGoing) {
    GameObject& carrier = engine.create_object("Carrier");
    carrier.transform().set_position({0, 20, 0});
    GameObject& crate = engine.create_object("Crate");
    BoxCollider& box = crate.add_component<BoxCollider>();
    // Each call nudges the crate by 0.1 so that its collider has a move to sync in that frame,
    // then reads the kind of its body. The calls therefore depend on their order, each seeing the
    // hierarchy as the lines before left it.
    auto kind = [&] {
        crate.transform().set_position(crate.transform().position() + glm::vec3(0.1f, 0, 0));
        run(1);
        return physics->world().kind(box.body());
    };
    ASSERT_EQ(kind(), BodyKind::Static);

    Rigidbody& rb = carrier.add_component<Rigidbody>();
    rb.use_gravity = false;
    EXPECT_EQ(kind(), BodyKind::Static) << "a rigid body elsewhere changes nothing";
    crate.transform().set_parent(&carrier.transform());
    EXPECT_EQ(kind(), BodyKind::Dynamic) << "moved under the rigid body: its collider";
    rb.is_kinematic = true;
    EXPECT_EQ(kind(), BodyKind::Kinematic);
    // Only the component is destroyed; the carrier stays the crate's parent and gets a controller
    // next.
    engine.destroy(rb);
    EXPECT_EQ(kind(), BodyKind::Static) << "a rigid body going away";
    carrier.add_component<CharacterController>().center = {0, 3, 0};
    EXPECT_EQ(kind(), BodyKind::Kinematic);
    // The carrier keeps its controller, so only the broken parent link can make the crate static
    // again.
    crate.transform().set_parent(nullptr);
    EXPECT_EQ(kind(), BodyKind::Static);
}

TEST_F(PhysicsScene, KinematicBodyFollowsItsTransformAndTurnsDynamicWhenReleased) {
    floor();
    BoxCollider& crate = make<BoxCollider>("Crate", {0, 3, 0});
    Rigidbody& rb = crate.game_object().add_component<Rigidbody>();
    rb.is_kinematic = true;
    run(20);
    // Gravity was left on for this body, so an unchanged height shows that a kinematic body
    // ignores it.
    EXPECT_NEAR(crate.transform().position().y, 3.0f, 1e-5f);
    crate.transform().set_position({2, 4, 0});
    run(1);
    const auto hit = physics->raycast({2, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, &rb);
    // The ray comes down from y = 10 onto a crate centred at 4, whose top face is at 4 + 0.5 =
    // 4.5.
    EXPECT_NEAR(hit->point.y, 4.5f, 1e-3f);

    rb.is_kinematic = false;
    run(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    // The earlier move from x = 0 to 2 must not be left behind as sideways speed once the body is
    // released.
    EXPECT_NEAR(crate.transform().position().x, 2.0f, 0.05f);
}

TEST_F(PhysicsScene, DisablingTheColliderTakesItsBodyOutAndEnablingBringsItBack) {
    BoxCollider& wall = box("Wall", {0, 1, 5}, {4, 2, 1});
    run(1);
    ASSERT_TRUE(physics->raycast({0, 1, 0}, {0, 0, 1}, 10.0f).has_value());
    wall.game_object().set_active(false);
    // No frame runs between the deactivation and this check: the body must be gone at once. The
    // wall is the only collider here, so the count drops to zero.
    EXPECT_EQ(physics->world().body_count(), 0u);
    EXPECT_FALSE(physics->raycast({0, 1, 0}, {0, 0, 1}, 10.0f).has_value());
    wall.game_object().set_active(true);
    wall.size = {4, 2, 3};
    run(1);
    const auto hit = physics->raycast({0, 1, 0}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    // The wall is centred at z = 5 and now 3 deep, so its near face is at 5 - 1.5 = 3.5; the old
    // depth of 1 would give 4.5.
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f) << "a size changed by code is picked up";
    // Coming back must leave one body, not a second beside the first.
    EXPECT_EQ(physics->world().body_count(), 1u);
}

}  // namespace
}  // namespace kw::engine::test
