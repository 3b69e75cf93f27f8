/*
 * Checks how dynamic bodies answer impulses, gravity, mass changes and contact with static and
 * kinematic bodies. Each case builds its own world, sets it up, advances it in steps of 0.02 s, so
 * that 50 steps make one second, and reads back poses and velocities. Where only the effect of an
 * impulse matters, gravity is set to zero first so that falling does not mix into the result.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "fixtures.hpp"

namespace kw::engine {
namespace {

using test::add_box;
using test::add_floor;

BodyId add_crate(PhysicsWorld& world, glm::vec3 at, float mass) {
    BodyDesc desc;
    desc.shape.kind = ShapeKind::Box;
    desc.shape.size = {1, 1, 1};
    desc.kind = BodyKind::Dynamic;
    desc.mass = mass;
    desc.position = at;
    return world.add_body(desc);
}

// The size of the turn away from the identity rotation, whatever its axis, so it cannot tell one
// direction of spin from the other.
float turned_degrees(const Pose& pose) {
    return glm::degrees(glm::angle(pose.rotation));
}

TEST(RigidBody, ImpulseChangesVelocityByImpulseOverMass) {
    PhysicsWorld world;
    world.set_gravity({0, 0, 0});
    const BodyId crate = add_crate(world, {0, 5, 0}, 4.0f);
    world.apply_impulse(crate, {8, 0, 0});
    // Read before any step, as the impulse changes velocity at once: 8 / 4 = 2 m/s. Over the 50
    // steps below, one second, that carries the crate 2 m.
    EXPECT_NEAR(world.velocity(crate).x, 2.0f, 1e-4f);
    for (int i = 0; i < 50; ++i) {
        world.step(0.02f);
    }
    EXPECT_NEAR(world.pose(crate).position.x, 2.0f, 0.01f);
    EXPECT_NEAR(turned_degrees(world.pose(crate)), 0.0f, 0.01f);
}

TEST(RigidBody, OffCentreImpulseSpinsUnlessRotationIsFrozen) {
    for (const bool frozen : {false, true}) {
        PhysicsWorld world;
        world.set_gravity({0, 0, 0});
        const BodyId crate = add_crate(world, {0, 5, 0}, 1.0f);
        world.freeze_rotation(crate, frozen);
        // The point is on the crate's +x face, 0.5 m from its centre, which gives a spin impulse
        // of -0.5 about y. The torque impulse of +1 below outweighs it, so the two leave +0.5 and
        // do not cancel.
        world.apply_impulse(crate, {0, 0, 1}, {0.5f, 5, 0});
        world.apply_torque_impulse(crate, {0, 1, 0});
        for (int i = 0; i < 10; ++i) {
            world.step(0.02f);
        }
        // Holds in both cases: freezing stops the turning but leaves the push of 1 / 1 = 1 m/s
        // whole.
        EXPECT_NEAR(world.velocity(crate).z, 1.0f, 1e-3f);
        if (frozen) {
            EXPECT_NEAR(turned_degrees(world.pose(crate)), 0.0f, 1e-3f);
            EXPECT_EQ(world.angular_velocity(crate), glm::vec3(0.0f));
        } else {
            EXPECT_GT(turned_degrees(world.pose(crate)), 5.0f);
        }
    }
}

TEST(RigidBody, GravityCanBeSwitchedOffPerBodyAndSurvivesAWorldGravityChange) {
    PhysicsWorld world;
    const BodyId floating = add_crate(world, {0, 10, 0}, 1.0f);
    const BodyId falling = add_crate(world, {5, 10, 0}, 1.0f);
    world.use_gravity(floating, false);
    // Comes after gravity was switched off for one body, to show that a new world gravity does not
    // switch it back on. The other body gains 20 * 0.02 = 0.4 m/s a step, 20 m/s after 50.
    world.set_gravity({0, -20, 0});
    for (int i = 0; i < 50; ++i) {
        world.step(0.02f);
    }
    EXPECT_FLOAT_EQ(world.pose(floating).position.y, 10.0f);
    EXPECT_NEAR(world.velocity(falling).y, -20.0f, 0.05f);

    world.use_gravity(floating, true);
    world.step(0.02f);
    EXPECT_LT(world.velocity(floating).y, -0.3f);
}

TEST(RigidBody, MassChangesTheEffectOfAnImpulse) {
    PhysicsWorld world;
    world.set_gravity({0, 0, 0});
    const BodyId crate = add_crate(world, {0, 0, 0}, 1.0f);
    world.set_mass(crate, 10.0f);
    EXPECT_FLOAT_EQ(world.mass(crate), 10.0f);
    // 5 / 10 = 0.5 m/s; the mass the crate was created with would give 5.
    world.apply_impulse(crate, {0, 0, 5});
    EXPECT_NEAR(world.velocity(crate).z, 0.5f, 1e-4f);
}

TEST(RigidBody, RestingBodyWakesWhenPushedAndStaticBodiesIgnoreImpulses) {
    PhysicsWorld world;
    add_floor(world);
    const BodyId wall = add_box(world, {10, 1, 0}, {1, 2, 1});
    const BodyId crate = add_crate(world, {0, 0.5f, 0}, 1.0f);
    for (int i = 0; i < 300; ++i) {
        world.step(0.02f);  // long enough for Bullet to put it to sleep
    }
    world.apply_impulse(crate, {3, 0, 0});
    world.apply_impulse(wall, {3, 0, 0});
    world.step(0.02f);
    // One step at 3 m/s covers at most 0.06 m, so the bound leaves room for friction, while a
    // crate still asleep would not move at all.
    EXPECT_GT(world.pose(crate).position.x, 0.02f);
    EXPECT_EQ(world.pose(wall).position, glm::vec3(10, 1, 0));
    EXPECT_EQ(world.velocity(wall), glm::vec3(0.0f));
}

TEST(RigidBody, KinematicBodyMovedEachStepPushesADynamicOne) {
    PhysicsWorld world;
    add_floor(world);
    const BodyId paddle = add_box(world, {-1.0f, 0.5f, 0}, {0.5f, 1, 2}, 0, BodyKind::Kinematic);
    const BodyId crate = add_crate(world, {0.5f, 0.5f, 0}, 1.0f);
    for (int i = 1; i <= 50; ++i) {
        // The pose is set before each step, 0.04 m further on. The paddle's centre ends at x = 1
        // and its front face at 1.25, so a crate of half width 0.5 kept ahead of it ends near 1.75
        // or beyond.
        world.set_pose(paddle, {-1.0f + 0.04f * static_cast<float>(i), 0.5f, 0},
                       glm::quat(1, 0, 0, 0));
        world.step(0.02f);
    }
    EXPECT_GT(world.pose(crate).position.x, 1.4f);
}

}  // namespace
}  // namespace kw::engine
