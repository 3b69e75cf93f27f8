/*
 * Moves a CapsuleMover through small physics worlds built in code from a floor, boxes and tilted
 * ramps, and compares where it ends with positions worked out from the geometry. Most tests go
 * through Walker, which turns a walking velocity into one move per time step and adds the downward
 * part itself. The mover's position is that of its feet. Moving does not need the world to be
 * stepped; the tests that step it do so for trigger events or for a dynamic body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "fixtures.hpp"
#include "platform/engine/physics/capsule_mover.hpp"

namespace kw::engine {
namespace {

using test::add_box;
using test::add_floor;

// Fifty steps make a second, so walk({3, 0, 0}, 50) asks for 3 m.
constexpr float kStep = 0.02f;
// The gap the mover keeps from surfaces. At rest its feet are 0.02 m above the floor, and beside a
// wall its axis is 0.5 + 0.02 m from the face.
constexpr float kSkin = 0.02f;

// Drives a mover the way a movement component would: walking velocity plus gravity.
struct Walker {
    explicit Walker(CapsuleMover& m) : mover(m) {}

    // Held by reference, so the mover has to outlive its Walker.
    CapsuleMover& mover;
    float fall_speed = 0.0f;
    // Result of the latest move only; a test that asks whether something happened at any time must
    // collect it step by step.
    MoveResult last;

    // Uses only x and z of the velocity; a y value is ignored because the fall speed takes its
    // place.
    void walk(glm::vec3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            // On the ground the speed is reset to 1 m/s, which presses the capsule down 0.02 m a
            // step so that the ground is found again. In the air it grows by about 0.196 m/s a
            // step.
            fall_speed = mover.grounded() ? 1.0f : fall_speed + 9.81f * kStep;
            last = mover.move(glm::vec3(velocity.x, -fall_speed, velocity.z) * kStep);
        }
    }
};

// The other fields keep their defaults, which the tests rely on: a radius of 0.5 m and a height of
// 2 m.
MoverDesc desc_at(glm::vec3 position) {
    MoverDesc desc;
    desc.position = position;
    desc.skin_width = kSkin;
    return desc;
}

TEST(CapsuleMover, SettlesOnTheFloorAndStaysGrounded) {
    PhysicsWorld world;
    add_floor(world);
    CapsuleMover mover(world, desc_at({0, 0.5f, 0}));
    Walker walker(mover);
    // The feet start 0.5 m up. Thirty steps of free fall would cover about 1.8 m, so the landing
    // is well within them.
    walker.walk({0, 0, 0}, 30);
    EXPECT_TRUE(walker.last.grounded);
    EXPECT_TRUE(walker.last.below);
    EXPECT_NEAR(mover.position().y, kSkin, 0.005f);
    EXPECT_NEAR(walker.last.ground_normal.y, 1.0f, 1e-3f);
    walker.walk({3, 0, 0}, 50);
    EXPECT_TRUE(walker.last.grounded);
    EXPECT_NEAR(mover.position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(mover.position().y, kSkin, 0.005f);
}

TEST(CapsuleMover, DiagonalMoveIntoAWallKeepsTheParallelPart) {
    PhysicsWorld world;
    add_floor(world);
    // The box is 1 m thick around x = 2.5. The walker asks for 6 m along both axes, so x is cut
    // short at 2 - 0.5 - 0.02 = 1.48 while z must arrive in full.
    add_box(world, {2.5f, 1.5f, 0}, {1, 3, 40});  // wall face at x = 2
    CapsuleMover mover(world, desc_at({0, kSkin, 0}));
    Walker walker(mover);
    walker.walk({0, 0, 0}, 2);

    bool touched_side = false;
    for (int i = 0; i < 100; ++i) {
        walker.walk({3, 0, 3}, 1);
        // Gathered over the steps because last is overwritten by each move.
        touched_side = touched_side || walker.last.sides;
    }
    EXPECT_TRUE(touched_side);
    EXPECT_NEAR(mover.position().x, 2.0f - 0.5f - kSkin, 0.01f);
    EXPECT_NEAR(mover.position().z, 6.0f, 0.01f) << "sliding loses none of the parallel motion";
    EXPECT_TRUE(walker.last.grounded);
}

TEST(CapsuleMover, IntoACornerStopsWithoutPassingEitherWall) {
    PhysicsWorld world;
    add_floor(world);
    add_box(world, {2.5f, 1.5f, 0}, {1, 3, 10});
    add_box(world, {0, 1.5f, 2.5f}, {10, 3, 1});
    CapsuleMover mover(world, desc_at({0, kSkin, 0}));
    Walker walker(mover);
    // The walls' inner faces are at x = 2 and z = 2, and the walk asks for 6 m and 4 m. Motion
    // turned aside by one wall must not be carried through the other, so both axes end at 2 - 0.5
    // - 0.02 = 1.48.
    walker.walk({3, 0, 2}, 100);
    EXPECT_NEAR(mover.position().x, 1.48f, 0.01f);
    EXPECT_NEAR(mover.position().z, 1.48f, 0.01f);
}

TEST(CapsuleMover, StandsOnABoxAndFallsWhenWalkingOffIt) {
    PhysicsWorld world;
    add_floor(world);
    add_box(world, {0, 0.5f, 0}, {4, 1, 4});  // top at y = 1, edge at x = 2
    CapsuleMover mover(world, desc_at({0, 1.3f, 0}));
    Walker walker(mover);
    walker.walk({0, 0, 0}, 20);
    EXPECT_TRUE(walker.last.grounded);
    EXPECT_NEAR(mover.position().y, 1.0f + kSkin, 0.005f);

    // Zero means that the capsule has not left the box yet. It starts at x = 0 and walks towards
    // +x, so a recorded position is above zero.
    float left_ground_at = 0.0f;
    for (int i = 0; i < 100 && left_ground_at == 0.0f; ++i) {
        walker.walk({2, 0, 0}, 1);
        if (!walker.last.grounded) {
            left_ground_at = mover.position().x;
        }
    }
    // Off once the capsule's rounded bottom is past the edge.
    EXPECT_GT(left_ground_at, 2.0f);
    // At x = 2.5 even the side of the capsule is clear of the edge, so by then nothing can hold it
    // up.
    EXPECT_LT(left_ground_at, 2.6f);
    // One more second is ample for the 1 m drop to the floor.
    walker.walk({2, 0, 0}, 50);
    EXPECT_TRUE(walker.last.grounded);
    EXPECT_NEAR(mover.position().y, kSkin, 0.005f);
}

struct StepCase {
    const char* name;
    // Height of the ledge's top above the floor, in metres.
    float ledge;
    bool climbs;
};

class CapsuleMoverStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CapsuleMoverStep, ClimbsLedgesUpToTheStepHeightOnly) {
    const StepCase& c = GetParam();
    PhysicsWorld world;
    add_floor(world);
    // Centred at half its height, so that the box stands on the floor. It reaches from z = 2 to z
    // = 6.
    add_box(world, {0, c.ledge / 2.0f, 4}, {4, c.ledge, 4});  // near face at z = 2
    MoverDesc desc = desc_at({0, kSkin, 0});
    desc.step_height = 0.3f;
    CapsuleMover mover(world, desc);
    Walker walker(mover);
    // Two seconds at 2 m/s. A walker that climbs must be at z = 4 with no forward motion lost to
    // the step.
    walker.walk({0, 0, 2}, 100);

    if (c.climbs) {
        EXPECT_NEAR(mover.position().z, 4.0f, 0.01f);
        EXPECT_NEAR(mover.position().y, c.ledge + kSkin, 0.01f);
        EXPECT_TRUE(walker.last.grounded);
    } else {
        // Against the face; the rounded bottom may tuck a little under the ledge's edge.
        EXPECT_GT(mover.position().z, 2.0f - 0.5f - kSkin - 0.01f);
        // At the 0.35 m ledge the edge is 0.33 m above the feet, where the rounded bottom is about
        // 0.47 m wide to each side. The axis can therefore come to about 1.53, past the 1.48 of a
        // full-width contact.
        EXPECT_LT(mover.position().z, 1.55f);
        EXPECT_NEAR(mover.position().y, kSkin, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ledges, CapsuleMoverStep,
                         ::testing::Values(StepCase{"kerb", 0.15f, true},
                                           StepCase{"stair", 0.28f, true},
                                           StepCase{"just_too_tall", 0.35f, false},
                                           StepCase{"crate", 1.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CapsuleMover, ClimbsAFlightOfStairsAndComesBackDown) {
    PhysicsWorld world;
    add_floor(world);
    // Five solid blocks, each 0.2 m higher and 0.4 m further on than the last. The first starts at
    // z = 2.2 and the fifth ends at z = 4.2, where the landing begins at the same height.
    for (int i = 1; i <= 5; ++i) {
        const float top = 0.2f * static_cast<float>(i);
        add_box(world, {0, top / 2.0f, 2.0f + 0.4f * static_cast<float>(i)}, {3, top, 0.4f});
    }
    add_box(world, {0, 0.5f, 5.2f}, {3, 1, 2});  // landing, top at 1 m
    CapsuleMover mover(world, desc_at({0, kSkin, 0}));
    Walker walker(mover);
    walker.walk({0, 0, 2}, 135);  // 5.4 m, onto the landing
    EXPECT_NEAR(mover.position().z, 5.4f, 0.01f);
    EXPECT_NEAR(mover.position().y, 1.0f + kSkin, 0.01f);
    // The same distance back ends at z = 0 on the floor, so the capsule must follow each tread
    // down.
    walker.walk({0, 0, -2}, 135);
    EXPECT_NEAR(mover.position().y, kSkin, 0.01f);
    EXPECT_TRUE(walker.last.grounded);
}

// A ramp rising along +Z from z = 3 on the floor.
void add_ramp(PhysicsWorld& world, float degrees) {
    const float angle = glm::radians(degrees);
    // The angle is negative because a positive turn about X would tip +Z downwards.
    const glm::quat tilt = glm::angleAxis(-angle, glm::vec3(1, 0, 0));
    const glm::vec3 along = tilt * glm::vec3(0, 0, 1);
    const glm::vec3 up = tilt * glm::vec3(0, 1, 0);
    BodyDesc ramp;
    ramp.shape.size = {4, 1, 20};
    ramp.rotation = tilt;
    // From the foot of the ramp the centre lies half the length (10 m) up the slope and half the
    // thickness (0.5 m) below the surface. The top face thus starts at y = 0, z = 3, and its
    // height at any z on it is (z - 3) * tan(angle).
    ramp.position = glm::vec3(0, 0, 3) + along * 10.0f - up * 0.5f;
    world.add_body(ramp);
}

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class CapsuleMoverSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CapsuleMoverSlope, WalksUpSlopesWithinTheLimitOnly) {
    const SlopeCase& c = GetParam();
    PhysicsWorld world;
    add_floor(world);
    add_ramp(world, c.degrees);
    MoverDesc desc = desc_at({0, kSkin, 0});
    // In degrees. The cases leave at least 5 degrees on either side, so none depends on rounding
    // at the limit.
    desc.slope_limit = 45.0f;
    CapsuleMover mover(world, desc);
    Walker walker(mover);
    walker.walk({0, 0, 3}, 100);  // 6 m towards and onto the ramp

    if (c.climbs) {
        // The rounded bottom rests on the surface, a little above it at the axis.
        const float angle = glm::radians(c.degrees);
        const float surface = (mover.position().z - 3.0f) * std::tan(angle);
        // A ball resting on a slope touches it beside its lowest point, so under the axis the
        // surface is r / cos - r lower, and the skin, measured along the normal, adds skin / cos.
        // At 40 degrees that is 0.153 + 0.026 = 0.179 m.
        const float lift = 0.5f * (1.0f / std::cos(angle) - 1.0f) + kSkin / std::cos(angle);
        EXPECT_GT(mover.position().z, 5.0f);
        EXPECT_NEAR(mover.position().y, surface + lift, 0.02f);
        EXPECT_TRUE(walker.last.grounded);
    } else {
        // A slope beyond the limit acts as a wall: the feet stay near the floor, the axis does not
        // reach the foot of the ramp and the contact counts as a side.
        EXPECT_LT(mover.position().y, 0.1f);
        EXPECT_LT(mover.position().z, 3.0f);
        EXPECT_TRUE(walker.last.sides);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, CapsuleMoverSlope,
                         ::testing::Values(SlopeCase{"gentle", 20.0f, true},
                                           SlopeCase{"steep_but_walkable", 40.0f, true},
                                           SlopeCase{"too_steep", 50.0f, false},
                                           SlopeCase{"cliff", 70.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CapsuleMover, SlidesDownASlopeTooSteepToStandOn) {
    PhysicsWorld world;
    add_floor(world);
    add_ramp(world, 55.0f);
    // Dropped onto the slope 2 m up.
    CapsuleMover mover(world, desc_at({0, 2.2f, 3.0f + 2.0f / std::tan(glm::radians(55.0f))}));
    Walker walker(mover);
    // No walking speed is given, so the way from z = 4.4 to below 3 can only come from the
    // downward motion being turned along the slope.
    walker.walk({0, 0, 0}, 150);
    EXPECT_LT(mover.position().y, 0.05f);
    EXPECT_LT(mover.position().z, 3.0f);
    EXPECT_TRUE(walker.last.grounded);
}

TEST(CapsuleMover, KeepsToTheGroundWalkingDownAWalkableSlope) {
    PhysicsWorld world;
    add_floor(world);
    add_ramp(world, 25.0f);
    const float top_z = 3.0f + 4.0f / std::tan(glm::radians(25.0f));  // 4 m up the ramp
    CapsuleMover mover(world, desc_at({0, 4.2f, top_z}));
    Walker walker(mover);
    walker.walk({0, 0, 0}, 30);
    ASSERT_TRUE(walker.last.grounded);
    // Each step goes 0.08 m forward, over which the slope drops 0.037 m, more than the 0.02 m
    // Walker presses down. The mover has to follow the ground itself to stay on it. The 4.8 m
    // walked end at about z = 6.8, still on the ramp.
    for (int i = 0; i < 60; ++i) {
        walker.walk({0, 0, -4}, 1);
        ASSERT_TRUE(walker.last.grounded) << "airborne at step " << i;
    }
}

TEST(CapsuleMover, SetHeightKeepsTheFeetInPlace) {
    PhysicsWorld world;
    add_floor(world);
    CapsuleMover mover(world, desc_at({0, kSkin, 0}));
    Walker walker(mover);
    walker.walk({0, 0, 0}, 5);
    const glm::vec3 feet = mover.position();

    mover.set_height(1.0f);
    // Exact equality: changing the height must not touch the feet, not even by rounding.
    EXPECT_EQ(mover.position(), feet);
    // The centre is measured from the feet, not from the world's origin: half of 1 m, without the
    // 0.02 m the feet are up.
    EXPECT_FLOAT_EQ(mover.center().y, 0.5f);
    // A ray from above shows that the body in the world has shrunk too, not just the mover's own
    // figures.
    const auto top = world.ray_cast({0, 3, 0}, {0, -1, 0}, 5.0f);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->body, mover.body());
    EXPECT_NEAR(top->point.y, feet.y + 1.0f, 1e-3f);
    walker.walk({0, 0, 0}, 5);
    EXPECT_NEAR(mover.position().y, feet.y, 1e-3f);

    // The capsule is 2 * 0.5 = 1 m wide, so a request for 0.2 m ends at 1 m.
    mover.set_height(0.2f);
    EXPECT_FLOAT_EQ(mover.height(), 1.0f) << "never shorter than its width";
}

TEST(CapsuleMover, JumpIntoALowCeilingStopsUnderIt) {
    PhysicsWorld world;
    add_floor(world);
    add_box(world, {0, 2.75f, 0}, {4, 0.5f, 4});  // underside at y = 2.5
    CapsuleMover mover(world, desc_at({0, kSkin, 0}));
    // Moved directly instead of through Walker, so that no gravity is mixed in. The 2 m capsule
    // under a ceiling at 2.5 m can lift its feet to 2.5 - 2 - 0.02 = 0.48.
    const MoveResult jump = mover.move({0, 1.0f, 0});
    EXPECT_TRUE(jump.above);
    EXPECT_FALSE(jump.grounded);
    EXPECT_NEAR(mover.position().y, 0.5f - kSkin, 0.01f);
}

TEST(CapsuleMover, WalksThroughTriggersWhichStillSeeIt) {
    PhysicsWorld world;
    add_floor(world);
    const BodyId water = add_box(world, {0, 1, 5}, {4, 2, 2}, 0, BodyKind::Static, true);
    MoverDesc desc = desc_at({0, kSkin, 0});
    desc.user = 99;
    CapsuleMover mover(world, desc);
    Walker walker(mover);
    std::vector<ContactEvent> events;
    for (int i = 0; i < 100; ++i) {
        walker.walk({0, 0, 5}, 1);
        // Trigger events come out of the world's step, so it has to run after each move.
        world.step(kStep);
        for (const ContactEvent& e : world.take_events()) {
            events.push_back(e);
        }
    }
    // The full 100 * 0.1 m: the trigger, which spans z = 4 to 6, takes nothing from the motion.
    EXPECT_NEAR(mover.position().z, 10.0f, 1e-3f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ContactKind::TriggerEnter);
    EXPECT_EQ(events[0].a, water);
    EXPECT_EQ(events[0].user_b, 99u);
    EXPECT_EQ(events[1].kind, ContactKind::TriggerExit);
}

TEST(CapsuleMover, PushesNothingAndIsHitByCasts) {
    PhysicsWorld world;
    add_floor(world);
    BodyDesc crate;
    crate.shape.size = {0.5f, 0.5f, 0.5f};
    crate.kind = BodyKind::Dynamic;
    crate.position = {0, 0.25f, 0.2f};
    const BodyId box = world.add_body(crate);
    CapsuleMover mover(world, desc_at({0, kSkin, 0}));  // starts overlapping the crate
    for (int i = 0; i < 20; ++i) {
        world.step(kStep);
    }
    // Twenty steps of overlap must not shift the dynamic crate by more than 1 cm.
    EXPECT_NEAR(world.pose(box).position.z, 0.2f, 0.01f);

    // At 1.5 m the ray passes over the crate, whose top is at 0.5 m, and meets the capsule's side
    // at x = -0.5, which is 4.5 m from the start.
    const auto hit = world.ray_cast({-5, 1.5f, 0}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, mover.body());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST(CapsuleMover, IsPushedOutOfABodyItWasLeftInside) {
    PhysicsWorld world;
    add_floor(world);
    add_box(world, {1, 1, 0}, {1, 2, 1});               // face at x = 0.5
    CapsuleMover mover(world, desc_at({0, kSkin, 0}));  // 0.5 m radius: 0.5 m inside
    // With a zero move, any change of position comes from the push out alone, which must stay
    // under 5 cm.
    mover.move({0, 0, 0});
    EXPECT_LE(mover.position().x, 0.0f + 1e-3f);
    EXPECT_GT(mover.position().x, -0.05f);
}

}  // namespace
}  // namespace kw::engine
