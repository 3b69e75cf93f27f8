/*
 * Physics worlds are built from a few bodies, stepped at a fixed rate, and checked through the
 * contact events they emit. Enter and exit events queue up inside the world while it steps and
 * leave through take_events(), so a count taken after a run covers the steps since the previous
 * drain. Triggers and solid contacts are reported as separate kinds. The expected values follow
 * from the sizes and start heights set in the tests, so changing one of those means working out
 * the step counts and tolerances again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.hpp"

namespace kw::engine {
namespace {

using test::add_box;
using test::add_floor;
using test::add_sphere;

// Fifty steps make one simulated second, so 150 steps cover 3 s.
constexpr float kStep = 0.02f;

// Drains the events after the last step, so the result says what happened and in which order, but
// not at which step.
std::vector<ContactEvent> run(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) {
        world.step(kStep);
    }
    return world.take_events();
}

long count(const std::vector<ContactEvent>& events, ContactKind kind) {
    return std::count_if(events.begin(), events.end(),
                         [&](const ContactEvent& e) { return e.kind == kind; });
}

// The shape's centre sits 1 above the body's position, so a body at y = 0 has its capsule centred
// at y = 1.
BodyId add_capsule(PhysicsWorld& world, glm::vec3 position, BodyKind kind, std::uint64_t user) {
    BodyDesc desc;
    desc.shape.kind = ShapeKind::Capsule;
    desc.shape.center = {0, 1, 0};
    desc.kind = kind;
    desc.position = position;
    desc.user = user;
    return world.add_body(desc);
}

TEST(TriggerEvents, KinematicCapsuleWalkingThroughATriggerEntersOnceAndExitsOnce) {
    PhysicsWorld world;
    add_floor(world);
    const BodyId zone = add_box(world, {0, 1, 5}, {4, 2, 2}, 0, BodyKind::Static, true, 7);
    const BodyId player = add_capsule(world, {0, 0, 0}, BodyKind::Kinematic, 1);

    std::vector<ContactEvent> all;
    std::vector<int> entered_at;
    // The walk covers z = 0 to z = 10 in moves of 0.1. The zone spans z = 4 to 6, so with radius
    // 0.5 the capsule is clear again past z = 6.5, about i = 65, long before the loop ends.
    for (int i = 0; i <= 100; ++i) {
        world.set_pose(player, {0, 0, 0.1f * static_cast<float>(i)}, glm::quat(1, 0, 0, 0));
        world.step(kStep);
        // Draining after every step ties an event to its step index, which run() could not do.
        for (const ContactEvent& e : world.take_events()) {
            if (e.kind == ContactKind::TriggerEnter) {
                entered_at.push_back(i);
            }
            all.push_back(e);
        }
    }

    ASSERT_EQ(all.size(), 2u) << "the floor and the walk produce nothing else";
    EXPECT_EQ(all[0].kind, ContactKind::TriggerEnter);
    EXPECT_EQ(all[1].kind, ContactKind::TriggerExit);
    for (const ContactEvent& e : all) {
        // The trigger is expected as side a and the visitor as side b, on enter and exit alike.
        EXPECT_EQ(e.a, zone);
        EXPECT_EQ(e.b, player);
        EXPECT_EQ(e.user_a, 7u);
        EXPECT_EQ(e.user_b, 1u);
    }
    // The capsule (radius 0.5) reaches the zone's near face at z = 4 from z = 3.5 on.
    ASSERT_EQ(entered_at.size(), 1u);
    EXPECT_NEAR(entered_at[0], 35, 1);
}

// The zone fills y = 0 to 2 above the floor. The crate comes to rest with its centre at 0.25,
// still inside the zone, which is why one enter and no exit is expected.
TEST(TriggerEvents, DynamicBodyFallsThroughATriggerUnpushedAndLandsOnTheFloor) {
    PhysicsWorld world;
    const BodyId floor = add_floor(world);
    const BodyId zone = add_box(world, {0, 1, 0}, {4, 2, 4}, 0, BodyKind::Static, true);
    const BodyId crate = add_box(world, {0, 4, 0}, {0.5f, 0.5f, 0.5f}, 0, BodyKind::Dynamic);

    const auto events = run(world, 150);

    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ContactKind::TriggerEnter);
    EXPECT_EQ(events[0].a, zone);
    EXPECT_EQ(events[0].b, crate);
    EXPECT_EQ(count(events, ContactKind::TriggerEnter), 1);
    EXPECT_EQ(count(events, ContactKind::TriggerExit), 0);
    EXPECT_EQ(count(events, ContactKind::CollisionEnter), 1);
    EXPECT_NEAR(world.pose(crate).position.y, 0.25f, 0.02f) << "the trigger held nothing up";
    const auto landing = std::find_if(events.begin(), events.end(), [](const ContactEvent& e) {
        return e.kind == ContactKind::CollisionEnter;
    });
    // For a solid contact the test accepts the two bodies in either order, unlike the trigger
    // event above.
    EXPECT_TRUE((landing->a == floor && landing->b == crate) ||
                (landing->a == crate && landing->b == floor));
}

TEST(CollisionEvents, LandingReportsPointNormalAndApproachSpeedOnce) {
    PhysicsWorld world;
    add_floor(world);
    // Falls 1.25 m before touching: about 4.95 m/s on impact.
    const BodyId ball = add_sphere(world, {0, 1.75f, 0}, 0.5f, BodyKind::Dynamic, 5);

    const auto events = run(world, 200);

    ASSERT_EQ(count(events, ContactKind::CollisionEnter), 1);
    EXPECT_EQ(count(events, ContactKind::CollisionExit), 0) << "resting contact must not flicker";
    const ContactEvent& e = events[0];
    // The normal has to point towards body a: up when a is the ball, down when a is the floor.
    const glm::vec3 towards_a = e.a == ball ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0);
    EXPECT_NEAR(glm::dot(e.normal, towards_a), 1.0f, 1e-3f);
    EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
    // One step of gravity adds about 0.2 m/s, so the tolerance has to leave room for more than a
    // step of error.
    EXPECT_NEAR(e.relative_speed, 4.95f, 0.3f);
    EXPECT_EQ(e.a == ball ? e.user_a : e.user_b, 5u);
}

TEST(CollisionEvents, StaticAndKinematicSolidsReportNothingToEachOther) {
    PhysicsWorld world;
    add_floor(world);
    add_box(world, {0, 1, 0}, {2, 2, 2});
    const BodyId pusher = add_capsule(world, {0, 0, 0}, BodyKind::Kinematic, 1);
    // The box covers x = -1 to 1, so the capsule's centre is inside it both before and after this
    // move. The overlap is real and still has to stay silent.
    world.set_pose(pusher, {0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(run(world, 5).empty());
}

TEST(CollisionEvents, LeavingReportsAnExitAndRemovalEndsContactsSilently) {
    PhysicsWorld world;
    add_floor(world);
    const BodyId crate = add_box(world, {0, 0.5f, 0}, {1, 1, 1}, 0, BodyKind::Dynamic);
    // Spans y = -0.5 to 2.5, so the resting crate lies wholly inside and begins both kinds of
    // contact in the first run.
    const BodyId zone = add_box(world, {0, 1, 0}, {3, 3, 3}, 0, BodyKind::Static, true);
    auto events = run(world, 10);
    EXPECT_EQ(count(events, ContactKind::CollisionEnter), 1);
    EXPECT_EQ(count(events, ContactKind::TriggerEnter), 1);

    // At 8 m/s the crate rises about 3.26 m in the 0.8 s of the next run. Its underside then
    // stands above the zone's top at 2.5, so both contacts have ended and it has not yet fallen
    // back.
    world.set_velocity(crate, {0, 8, 0});
    events = run(world, 40);
    EXPECT_EQ(count(events, ContactKind::CollisionExit), 1);
    EXPECT_EQ(count(events, ContactKind::TriggerExit), 1);

    events = run(world, 150);
    EXPECT_EQ(count(events, ContactKind::CollisionEnter), 1);
    EXPECT_EQ(count(events, ContactKind::TriggerEnter), 1);
    // The crate is back on the floor and in the zone here, so both contacts are live when the zone
    // is removed and the crate disabled. Neither may produce an exit.
    world.remove_body(zone);
    world.set_enabled(crate, false);
    EXPECT_TRUE(run(world, 5).empty());
    world.set_enabled(crate, true);
    events = run(world, 5);
    EXPECT_EQ(count(events, ContactKind::CollisionEnter), 1) << "a re-enabled body touches anew";
}

TEST(CollisionEvents, TurningATriggerSolidSwitchesTheKindOfContact) {
    PhysicsWorld world;
    const BodyId zone = add_box(world, {0, 0, 0}, {4, 1, 4}, 0, BodyKind::Static, true);
    BodyDesc desc;
    desc.shape.kind = ShapeKind::Box;
    desc.shape.size = {1, 1, 1};
    desc.kind = BodyKind::Dynamic;
    desc.position = {0, 0.2f, 0};
    const BodyId crate = world.add_body(desc);
    // Without gravity the crate stays put, overlapping the zone from y = -0.3 to 0.5, so the later
    // events can come only from the switch and not from movement.
    world.use_gravity(crate, false);
    EXPECT_EQ(count(run(world, 2), ContactKind::TriggerEnter), 1);

    world.set_trigger(zone, false);
    const auto events = run(world, 2);
    EXPECT_EQ(count(events, ContactKind::TriggerExit), 1);
    EXPECT_EQ(count(events, ContactKind::CollisionEnter), 1);
}

}  // namespace
}  // namespace kw::engine
