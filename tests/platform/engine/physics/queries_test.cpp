/*
 * Checks what PhysicsWorld queries find: ray casts, sphere casts, line tests and sphere overlaps,
 * and how adding, moving, disabling or removing bodies changes the answers. No world here is ever
 * stepped, so each query has to see the bodies as the last call left them. Expected distances
 * follow from the shapes' sizes and positions. Cases that differ only in their numbers run as
 * parameterised suites.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "fixtures.hpp"

namespace kw::engine {
namespace {

using test::add_box;
using test::add_sphere;

TEST(RayCastAll, ReportsEveryBoxOnTheRayWithItsEntryDistanceInOrder) {
    PhysicsWorld world;
    // Added out of order so that sorting is what puts them right.
    const BodyId far = add_box(world, {0, 0, 20}, {2, 2, 2}, 0, BodyKind::Static, false, 3);
    const BodyId near = add_box(world, {0, 0, 5}, {2, 2, 2}, 0, BodyKind::Static, false, 1);
    const BodyId mid = add_box(world, {0, 0, 10}, {2, 2, 4}, 0, BodyKind::Static, false, 2);

    const auto hits = world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 100.0f);

    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].body, near);
    EXPECT_EQ(hits[1].body, mid);
    EXPECT_EQ(hits[2].body, far);
    EXPECT_EQ(hits[1].user, 2u);
    // Distances run to the near face, not the centre: 5 - 1 = 4, 10 - 2 = 8 for the box that is 4
    // m deep, and 20 - 1 = 19.
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 8.0f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 19.0f, 1e-3f);
    for (const Hit& hit : hits) {
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        // Holds because the ray starts at the origin and runs along +Z.
        EXPECT_NEAR(hit.point.z, hit.distance, 1e-3f);
    }
}

TEST(RayCastAll, StopsAtMaxDistanceAndNormalisesTheDirection) {
    PhysicsWorld world;
    add_box(world, {0, 0, 5}, {2, 2, 2});
    add_box(world, {0, 0, 20}, {2, 2, 2});

    // The direction has length 7. Were it used unscaled, the limit of 10 would reach 70 m and let
    // in the second box at 19 m.
    const auto hits = world.ray_cast_all({0, 0, 0}, {0, 0, 7}, 10.0f);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-3f);
    // A zero direction cannot be normalised; the answer is no hits.
    EXPECT_TRUE(world.ray_cast_all({0, 0, 0}, {0, 0, 0}, 10.0f).empty());
}

TEST(RayCastAll, FindsRotatedAndScaledShapes) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.shape.kind = ShapeKind::Box;
    desc.shape.size = {1, 1, 1};
    // Scale multiplies the shape's size, turning the 1 m cube into a 2 m one.
    desc.scale = {2, 2, 2};
    desc.position = {0, 0, 10};
    desc.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    world.add_body(desc);

    const auto hit = world.ray_cast({0, 0, 0}, {0, 0, 1}, 100.0f);

    // The expected distance is about 8.59. Ignoring the rotation would give 9.0 and ignoring the
    // scale 9.29, both far outside the tolerance.
    ASSERT_TRUE(hit);
    // A 2 m cube turned 45° shows its edge, sqrt(2) m in front of its centre.
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 0.05f);
}

struct MaskCase {
    // Becomes the suffix of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    std::uint32_t mask;
    bool hit;
};

class RayLayerMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RayLayerMask, ConsidersABodyOnlyWhenItsLayerBitIsSet) {
    PhysicsWorld world;
    add_box(world, {0, 0, 5}, {2, 2, 2}, 9);
    const MaskCase& c = GetParam();
    // The same mask goes through all four kinds of query, which must agree. The box lies in the
    // way of each, so only the mask can cause a miss.
    EXPECT_EQ(!world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f, c.mask).empty(), c.hit);
    EXPECT_EQ(!world.sphere_cast_all({0, 0, 0}, 0.3f, {0, 0, 1}, 50.0f, c.mask).empty(), c.hit);
    EXPECT_EQ(world.line_test({0, 0, 0}, {0, 0, 10}, c.mask).has_value(), c.hit);
    EXPECT_EQ(!world.overlap_sphere({0, 0, 5}, 0.5f, c.mask).empty(), c.hit);
}

// The box is on layer 9, so bit 9 decides; the neighbouring bit 8 would expose a shift that is off
// by one.
INSTANTIATE_TEST_SUITE_P(Masks, RayLayerMask,
                         ::testing::Values(MaskCase{"all", kAllLayers, true},
                                           MaskCase{"only_its_layer", 1u << 9, true},
                                           MaskCase{"all_but_its_layer", ~(1u << 9), false},
                                           MaskCase{"neighbour_layer", 1u << 8, false},
                                           MaskCase{"none", 0u, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RayLayerMask, FollowsALayerChange) {
    PhysicsWorld world;
    const BodyId box = add_box(world, {0, 0, 5}, {2, 2, 2}, 0);
    // Layer 31 is the top bit of the 32-bit mask, hence the unsigned 1u in the shift below.
    world.set_layer(box, 31);
    EXPECT_TRUE(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f, 1u).empty());
    EXPECT_EQ(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f, 1u << 31).size(), 1u);
}

TEST(Queries, SkipTriggersUnlessAskedAndNeverSeeDisabledBodies) {
    PhysicsWorld world;
    const BodyId zone = add_box(world, {0, 0, 5}, {2, 2, 2}, 0, BodyKind::Static, true);
    const BodyId wall = add_box(world, {0, 0, 10}, {2, 2, 2});

    auto hits = world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, wall);
    // The last argument lets triggers in, so the zone counts along with the wall.
    EXPECT_EQ(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers, true).size(), 2u);
    EXPECT_EQ(world.sphere_cast_all({0, 0, 0}, 0.2f, {0, 0, 1}, 50.0f).size(), 1u);
    // The line ends at z = 7, past the zone (4 to 6) but short of the wall's face at 9, so only
    // the trigger could block it.
    EXPECT_FALSE(world.line_test({0, 0, 0}, {0, 0, 7}));
    EXPECT_TRUE(world.line_test({0, 0, 0}, {0, 0, 7}, kAllLayers, true));

    // With the wall off only the trigger is left on the ray, and the default query skips it.
    world.set_enabled(wall, false);
    EXPECT_TRUE(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f).empty());
    world.set_enabled(wall, true);
    // Once solid, the zone is found without asking for triggers.
    world.set_trigger(zone, false);
    EXPECT_EQ(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f).size(), 2u);
}

TEST(Queries, StartInsideACapsuleReportsItAtDistanceZero) {
    PhysicsWorld world;
    BodyDesc soldier;
    soldier.shape.kind = ShapeKind::Capsule;
    soldier.shape.center = {0, 1, 0};
    soldier.shape.radius = 0.4f;
    soldier.shape.height = 1.8f;
    soldier.kind = BodyKind::Kinematic;
    soldier.user = 42;
    const BodyId self = world.add_body(soldier);
    const BodyId target = add_box(world, {0, 1.5f, 10}, {1, 1, 1});
    // On the capsule's axis, 0.5 m above its centre, so every cast below starts inside it.
    const glm::vec3 eye{0, 1.5f, 0};
    const glm::vec3 forward{0, 0, 1};

    // Rays and sphere casts share one rule for a start inside a body: distance zero, the start as
    // the point, and the reversed direction as the normal. The body does not hide what lies beyond
    // it, so a caller casting from within its own capsule gets itself first and the target second.
    for (const auto& hits : {world.sphere_cast_all(eye, 0.1f, forward, 50.0f),
                             world.ray_cast_all(eye, forward, 50.0f)}) {
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0].body, self);
        EXPECT_EQ(hits[0].user, 42u);
        EXPECT_EQ(hits[0].distance, 0.0f);
        EXPECT_EQ(hits[0].point, eye);
        EXPECT_EQ(hits[0].normal, -forward);
        EXPECT_EQ(hits[1].body, target);
    }
    // The distance is how far the sphere's centre travels: the box's face at 9.5 less the radius
    // of 0.1.
    EXPECT_NEAR(world.sphere_cast_all(eye, 0.1f, forward, 50.0f)[1].distance, 9.4f, 1e-2f);
    // A line test returns a single hit, and it does not pass over the body it starts in.
    const auto first = world.line_test(eye, {0, 1.5f, 20});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, self);
}

TEST(Queries, SphereCastStartingAgainstASurfaceCountsTheOverlap) {
    PhysicsWorld world;
    const BodyId ball = add_sphere(world, {0, 0, 0}, 1.0f);
    // The cast sphere pokes 0.1 m into the ball while its centre is outside.
    const auto hits = world.sphere_cast_all({0, 0, -1.4f}, 0.5f, {0, 0, -1}, 10.0f);
    // The cast moves away from the ball, so only the overlap at the start can count: the centres
    // are 1.4 m apart, less than 1.0 + 0.5.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, ball);
    EXPECT_EQ(hits[0].distance, 0.0f);
    // The ray starts 0.4 m outside the ball and leads away from it.
    EXPECT_TRUE(world.ray_cast_all({0, 0, -1.4f}, {0, 0, -1}, 10.0f).empty());
}

TEST(SphereCastAll, HitsWhatARayBetweenThemMisses) {
    PhysicsWorld world;
    // Two posts beside the ray's path, 0.6 m off its line.
    add_box(world, {0.8f, 0, 5}, {0.4f, 3, 0.4f});
    add_box(world, {-0.8f, 0, 8}, {0.4f, 3, 0.4f});

    EXPECT_TRUE(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 20.0f).empty());
    // A radius of 0.7 reaches past the 0.6 m gap on both sides.
    const auto hits = world.sphere_cast_all({0, 0, 0}, 0.7f, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // The point lies on the post's surface, at 0.8 - 0.2 = 0.6, not on the path of the sphere's
    // centre.
    EXPECT_NEAR(hits[0].point.x, 0.6f, 0.02f);
}

struct LineCase {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    bool blocked;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, TellsWhetherABodyLiesBetweenTwoPoints) {
    PhysicsWorld world;
    add_box(world, {0, 1, 5}, {4, 2, 1});  // a low wall across the street
    const LineCase& c = GetParam();
    const auto hit = world.line_test(c.from, c.to);
    EXPECT_EQ(hit.has_value(), c.blocked);
    // Leaves out the case that starts at the wall's centre, where the distance is not expected to
    // be above zero.
    if (hit && glm::length(c.from - glm::vec3(0, 1, 5)) > 1.0f) {
        EXPECT_GT(hit->distance, 0.0f);
        EXPECT_LE(hit->distance, glm::length(c.to - c.from));
    }
}

// The wall spans x = -2 to 2, y = 0 to 2 and z = 4.5 to 5.5. So y = 3 clears it by 1 m, x = 3
// passes 1 m beside it, and a line ending at z = 4.4 stops 0.1 m short. The last case has no
// length and must report nothing rather than fail.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(LineCase{"through_the_wall", {0, 1, 0}, {0, 1, 10}, true},
                      LineCase{"over_the_wall", {0, 3, 0}, {0, 3, 10}, false},
                      LineCase{"stops_short", {0, 1, 0}, {0, 1, 4.4f}, false},
                      LineCase{"ends_inside", {0, 1, 0}, {0, 1, 5}, true},
                      LineCase{"starts_inside", {0, 1, 5}, {0, 1, 20}, true},
                      LineCase{"beside_it", {3, 1, 0}, {3, 1, 10}, false},
                      LineCase{"a_single_point_in_the_open", {0, 1, 0}, {0, 1, 0}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(OverlapSphere, FindsBodiesItTouchesButNotThoseJustOutOfReach) {
    PhysicsWorld world;
    const BodyId box = add_box(world, {2, 0, 0}, {1, 1, 1});     // face at x = 1.5
    const BodyId ball = add_sphere(world, {0, 0, -2.2f}, 1.0f);  // surface at 1.2 m
    // Its bounding box is in reach, its nearest corner (0.98, 0.98, 0.98) is 1.7 m away.
    add_box(world, {1.48f, 1.48f, 1.48f}, {1, 1, 1});

    const auto ids = world.overlap_sphere({0, 0, 0}, 1.6f);
    ASSERT_EQ(ids.size(), 2u);
    // The ball is nearer (1.2 m against 1.5 m) yet comes second, so the ids are not sorted by
    // distance; here they match the order of adding.
    EXPECT_EQ(ids[0], box);
    EXPECT_EQ(ids[1], ball);
    EXPECT_TRUE(world.overlap_sphere({0, 0, 0}, 1.0f).empty());
}

TEST(Bodies, StaleIdsAreIgnoredAndSlotsAreReused) {
    PhysicsWorld world;
    const BodyId first = add_box(world, {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(world.remove_body(first));
    EXPECT_FALSE(world.remove_body(first));
    const BodyId second = add_box(world, {0, 0, 9}, {1, 1, 1});
    // The slot is reused but the ids still differ, so the index alone does not identify a body and
    // an old id cannot reach the newcomer.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.contains(first));

    // Both calls use the stale id and must do nothing. Resolved by index alone, they would move
    // the second box to z = 100 and switch it off.
    world.set_pose(first, {0, 0, 100}, glm::quat(1, 0, 0, 0));
    world.set_enabled(first, false);
    EXPECT_EQ(world.pose(second).position, glm::vec3(0, 0, 9));
    EXPECT_EQ(world.body_count(), 1u);
    const auto hits = world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, second);
}

TEST(Bodies, MovedBodiesAreFoundAtTheirNewPlaceBeforeAnyStep) {
    PhysicsWorld world;
    const BodyId mover = add_box(world, {0, 0, 5}, {1, 1, 1}, 0, BodyKind::Kinematic);
    world.set_pose(mover, {10, 0, 5}, glm::quat(1, 0, 0, 0));
    // No step has run since set_pose, so the move itself must bring the queries up to date,
    // clearing the old place as well as filling the new one.
    EXPECT_TRUE(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f).empty());
    EXPECT_EQ(world.ray_cast_all({10, 0, 0}, {0, 0, 1}, 50.0f).size(), 1u);
}

TEST(Bodies, ShapeOffsetIsAppliedInTheBodyFrameAndPoseIsTheOrigin) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.shape.kind = ShapeKind::Sphere;
    desc.shape.radius = 0.5f;
    desc.shape.center = {0, 0, 2};
    desc.position = {0, 0, 10};
    desc.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // +Z turns to +X
    const BodyId id = world.add_body(desc);

    // The turn carries the offset from +Z to +X, putting the sphere at (2, 0, 10). Had the
    // rotation been ignored it would sit at (0, 0, 12), and this ray would hit it.
    EXPECT_TRUE(world.ray_cast_all({0, 0, 0}, {0, 0, 1}, 50.0f).empty());
    const auto hit = world.ray_cast({2, 0, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit);
    // 10 less the radius of 0.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    // The pose gives back the body's origin at (0, 0, 10), without the shape's offset.
    EXPECT_NEAR(glm::length(world.pose(id).position - desc.position), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace kw::engine
