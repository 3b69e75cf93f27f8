#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fixtures.hpp"

namespace kw::engine {
namespace {

using test::add_box;

// Bullet's ray against a convex shape is an iterative cast that stops within about 2 cm of the
// surface near an edge, and its normal there leans towards the neighbouring face; the static
// hierarchy computes the exact entry. Hits farther apart than this are a fault; a few normals
// that disagree (rays entering near an edge) and a few grazing hits only one side sees are not.
constexpr float kDistanceTolerance = 0.025f;
constexpr float kNormalTolerance = 0.2f;

// A city block: a ground box, 60 buildings (some turned, a few tilted), street furniture of
// spheres and capsules, trigger zones and bodies on several layers. kind_of(i) chooses each
// body's kind, so that the same city can be answered by the static hierarchy, by Bullet or by
// both at once. User ids are i + 1.
std::vector<BodyId> build_city(PhysicsWorld& world, const std::function<BodyKind(int)>& kind_of) {
    std::vector<BodyId> ids;
    std::mt19937 random(2026);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int i = 0;
    auto add = [&](BodyDesc desc) {
        desc.kind = kind_of(i);
        desc.user = static_cast<std::uint64_t>(++i);
        ids.push_back(world.add_body(desc));
    };
    BodyDesc ground;
    ground.shape.size = {200, 1, 200};
    ground.position = {0, -0.5f, 0};
    add(ground);
    for (int x = 0; x < 10; ++x) {
        for (int z = 0; z < 6; ++z) {
            BodyDesc b;
            b.shape.size = {4 + 10 * unit(random), 3 + 30 * unit(random), 4 + 10 * unit(random)};
            b.position = {-90.0f + 20.0f * static_cast<float>(x), b.shape.size.y / 2 - 0.2f,
                          -50.0f + 20.0f * static_cast<float>(z)};
            const float turn = unit(random);
            if (turn < 0.3f)
                b.rotation = glm::angleAxis(glm::radians(90.0f * unit(random)), glm::vec3(0, 1, 0));
            else if (turn < 0.4f)
                b.rotation = glm::angleAxis(glm::radians(30.0f * unit(random)),
                                            glm::normalize(glm::vec3(unit(random), 0.3f, 1.0f)));
            b.layer = unit(random) < 0.2f ? 3 : 0;
            b.scale = unit(random) < 0.2f ? glm::vec3(1.5f, 0.8f, 1.0f) : glm::vec3(1.0f);
            add(b);
        }
    }
    for (int k = 0; k < 40; ++k) {
        BodyDesc s;
        s.shape.kind = k % 2 == 0 ? ShapeKind::Sphere : ShapeKind::Capsule;
        s.shape.radius = 0.2f + unit(random);
        s.shape.height = 1.0f + 3.0f * unit(random);
        s.shape.center = {0, 0.5f, 0};
        s.position = {-100 + 200 * unit(random), 2 * unit(random), -60 + 120 * unit(random)};
        if (k % 4 == 1)
            s.rotation = glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0));
        s.trigger = k % 5 == 0;
        s.layer = k % 3 == 0 ? 5 : 0;
        add(s);
    }
    for (int k = 0; k < 8; ++k) {
        BodyDesc zone;
        zone.shape.size = {6, 4, 6};
        zone.position = {-80 + 20.0f * static_cast<float>(k), 2, 0};
        zone.trigger = true;
        add(zone);
    }
    return ids;
}

struct RayCase {
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
    std::uint32_t mask;
    bool triggers;
};

// Street-level and rooftop origins (some inside buildings), directions over the whole sphere
// and along the axes, with layer masks and trigger choices mixed in.
std::vector<RayCase> random_rays(int count) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> axis(0.0f, 1.0f);
    const std::uint32_t masks[] = {kAllLayers, ~(1u << 3), 1u << 3, (1u << 5) | 1u, 0u};
    std::vector<RayCase> rays;
    for (int k = 0; k < count; ++k) {
        RayCase r;
        r.origin = {-100 + 200 * unit(random), unit(random) < 0.7f ? 1.6f : 40 * unit(random),
                    -60 + 120 * unit(random)};
        r.direction = glm::normalize(glm::vec3(axis(random), axis(random), axis(random)));
        if (k % 10 == 0)
            r.direction = glm::vec3(0, 0, 0);
        if (k % 10 == 0)
            r.direction[k / 10 % 3] = k % 20 == 0 ? 1.0f : -1.0f;
        r.length = 5 + 250 * unit(random);
        r.mask = masks[k % 11 < 7 ? 0 : k % 5];
        r.triggers = k % 3 == 0;
        rays.push_back(r);
    }
    return rays;
}

struct Agreement {
    int compared = 0;
    int apart = 0;      // same body, distances or points too far apart
    int normals = 0;    // same body and place, normals apart
    int unmatched = 0;  // a body only one side reports
    int inside = 0;     // rays starting inside a body
};

void compare(const Hit& ours, const Hit& bullet, Agreement& agreement, const std::string& where) {
    if (ours.user != bullet.user) {
        ++agreement.unmatched;
        return;
    }
    ++agreement.compared;
    agreement.inside += bullet.distance == 0.0f ? 1 : 0;
    if (std::abs(ours.distance - bullet.distance) > kDistanceTolerance ||
        glm::distance(ours.point, bullet.point) > kDistanceTolerance) {
        ++agreement.apart;
        ADD_FAILURE() << where << ": distance " << ours.distance << " against " << bullet.distance;
    }
    agreement.normals += glm::distance(ours.normal, bullet.normal) > kNormalTolerance ? 1 : 0;
}

void compare(const std::optional<Hit>& ours, const std::optional<Hit>& bullet, Agreement& agreement,
             const std::string& where) {
    if (ours && bullet)
        compare(*ours, *bullet, agreement, where);
    else if (ours || bullet)
        ++agreement.unmatched;
}

// Both lists pair up by body, nearest first; a body only one of them holds is unmatched.
void compare(const std::vector<Hit>& ours, const std::vector<Hit>& bullet, Agreement& agreement,
             const std::string& where) {
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < ours.size() && b < bullet.size()) {
        if (ours[a].user == bullet[b].user) {
            compare(ours[a++], bullet[b++], agreement, where);
        } else {
            ++agreement.unmatched;
            (ours[a].distance < bullet[b].distance ? a : b)++;
        }
    }
    agreement.unmatched += static_cast<int>(ours.size() - a + bullet.size() - b);
}

// The nearest hit, every hit and the line test of `ours` against Bullet's on the same city.
void expect_same_answers(const PhysicsWorld& ours, const PhysicsWorld& bullet) {
    Agreement agreement;
    for (const RayCase& r : random_rays(3000)) {
        const std::string where = "ray from (" + std::to_string(r.origin.x) + ", " +
                                  std::to_string(r.origin.y) + ", " + std::to_string(r.origin.z) +
                                  ")";
        compare(ours.ray_cast(r.origin, r.direction, r.length, r.mask, r.triggers),
                bullet.ray_cast(r.origin, r.direction, r.length, r.mask, r.triggers), agreement,
                where);
        compare(ours.ray_cast_all(r.origin, r.direction, r.length, r.mask, r.triggers),
                bullet.ray_cast_all(r.origin, r.direction, r.length, r.mask, r.triggers), agreement,
                where);
        const glm::vec3 end = r.origin + r.direction * r.length;
        compare(ours.line_test(r.origin, end, r.mask, r.triggers),
                bullet.line_test(r.origin, end, r.mask, r.triggers), agreement, where);
    }
    EXPECT_EQ(agreement.apart, 0);
    EXPECT_LE(agreement.normals, agreement.compared / 100);
    EXPECT_LE(agreement.unmatched, agreement.compared / 1000);
    // The rays are worth their name: they hit a lot, and some start inside.
    EXPECT_GT(agreement.compared, 6000);
    EXPECT_GT(agreement.inside, 60);
}

BodyKind all_kinematic(int) {
    return BodyKind::Kinematic;
}

TEST(StaticHierarchy, AnswersACityOfRandomRaysAsBulletDoes) {
    PhysicsWorld bullet;
    build_city(bullet, all_kinematic);
    PhysicsWorld ours;
    build_city(ours, [](int) { return BodyKind::Static; });
    expect_same_answers(ours, bullet);
    // Half of the city left to Bullet: the two answers merge by distance.
    PhysicsWorld mixed;
    build_city(mixed, [](int i) { return i % 2 == 0 ? BodyKind::Static : BodyKind::Kinematic; });
    expect_same_answers(mixed, bullet);
    // Static bodies moved by code leave the hierarchy for Bullet.
    PhysicsWorld moved;
    const auto ids = build_city(moved, [](int) { return BodyKind::Static; });
    for (std::size_t i = 0; i < ids.size(); i += 3)
        moved.set_pose(ids[i], moved.pose(ids[i]).position, moved.pose(ids[i]).rotation);
    expect_same_answers(moved, bullet);
}

// A batch gives exactly what one line test after another gives, whatever the number of threads:
// static and kinematic bodies mixed, lines starting inside bodies, points and lines of no length.
TEST(LineTests, AnswerABatchAsSingleLineTestsWhateverTheThreads) {
    PhysicsWorld world;
    build_city(world, [](int i) { return i % 3 == 0 ? BodyKind::Kinematic : BodyKind::Static; });
    std::vector<LineQuery> queries;
    for (const RayCase& r : random_rays(1000))
        queries.push_back({r.origin, r.origin + r.direction * r.length, r.mask, r.triggers});
    queries.push_back({{0, -0.5f, 0}, {0, -0.5f, 0}});  // a point inside the ground
    queries.push_back({{0, 50, 0}, {0, 50, 0}});        // a point in the open
    queries.push_back({{0, 1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1, 0}});
    std::vector<std::optional<Hit>> single;
    for (const LineQuery& q : queries)
        single.push_back(world.line_test(q.from, q.to, q.mask, q.include_triggers));

    for (const unsigned threads : {1u, 2u, 8u}) {
        world.set_query_threads(threads);
        std::vector<std::optional<Hit>> batch(queries.size());
        world.line_tests(queries, batch);
        for (std::size_t i = 0; i < queries.size(); ++i) {
            ASSERT_EQ(batch[i].has_value(), single[i].has_value()) << i << " on " << threads;
            if (!batch[i])
                continue;
            EXPECT_EQ(batch[i]->body, single[i]->body) << i << " on " << threads;
            EXPECT_EQ(batch[i]->distance, single[i]->distance) << i << " on " << threads;
            EXPECT_EQ(batch[i]->point, single[i]->point) << i << " on " << threads;
            EXPECT_EQ(batch[i]->normal, single[i]->normal) << i << " on " << threads;
        }
    }
    EXPECT_TRUE(single[1000]);
    EXPECT_FALSE(single[1001]);
    EXPECT_FALSE(single[1002]);
}

// A batch of all-hits casts, rays and swept spheres of several sizes, gives exactly what one
// cast after another gives, whatever the number of threads: every hit, its distance, point and
// normal. The swept spheres walk Bullet's broadphase as its own sweep does, but on a stack of
// each thread's own.
TEST(Casts, AnswerABatchAsSingleCastsWhateverTheThreads) {
    PhysicsWorld world;
    build_city(world, [](int i) { return i % 3 == 0 ? BodyKind::Kinematic : BodyKind::Static; });
    const float radii[] = {0.0f, 0.05f, 0.3f, 1.0f};
    std::vector<CastQuery> queries;
    int k = 0;
    for (const RayCase& r : random_rays(600)) {
        const float radius = radii[k++ % 4];
        queries.push_back({r.origin, r.direction, radius > 0.0f ? r.length / 4 : r.length, radius,
                           r.mask, r.triggers});
    }
    queries.push_back({{0, 1, 0}, {0, 0, 0}, 10.0f, 0.5f});  // no direction
    queries.push_back({{0, 1, 0}, {1, 0, 0}, 0.0f, 0.5f});   // no length: what it starts in
    std::vector<std::vector<Hit>> single;
    std::size_t hits = 0;
    for (const CastQuery& q : queries) {
        single.push_back(world.sphere_cast_all(q.origin, q.radius, q.direction, q.max_distance,
                                               q.mask, q.include_triggers));
        hits += single.back().size();
    }
    EXPECT_GT(hits, queries.size() / 2) << "too few casts meet anything to compare";

    for (const unsigned threads : {1u, 2u, 8u}) {
        world.set_query_threads(threads);
        std::vector<std::vector<Hit>> batch(queries.size());
        world.casts_all(queries, batch);
        for (std::size_t i = 0; i < queries.size(); ++i) {
            ASSERT_EQ(batch[i].size(), single[i].size()) << i << " on " << threads;
            for (std::size_t j = 0; j < batch[i].size(); ++j) {
                EXPECT_EQ(batch[i][j].body, single[i][j].body) << i << " on " << threads;
                EXPECT_EQ(batch[i][j].distance, single[i][j].distance) << i << " on " << threads;
                EXPECT_EQ(batch[i][j].point, single[i][j].point) << i << " on " << threads;
                EXPECT_EQ(batch[i][j].normal, single[i][j].normal) << i << " on " << threads;
            }
        }
    }
}

TEST(StaticHierarchy, FollowsStaticBodiesMovedRemovedOrChangedBetweenQueries) {
    PhysicsWorld world;
    const BodyId wall = add_box(world, {0, 0, 10}, {4, 4, 1});
    const BodyId far = add_box(world, {0, 0, 20}, {4, 4, 1}, 0, BodyKind::Static, false, 7);
    auto first = [&] { return world.ray_cast({0, 0, 0}, {0, 0, 1}, 100.0f); };
    ASSERT_TRUE(first());
    EXPECT_EQ(first()->body, wall);

    world.set_pose(wall, {0, 0, 5}, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(first()->distance, 4.5f, 1e-5f);
    world.set_pose(wall, {0, 0, 5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(first()->distance, 3.0f, 1e-5f);
    world.set_enabled(wall, false);
    EXPECT_EQ(first()->body, far);
    world.set_enabled(wall, true);
    world.set_layer(wall, 4);
    EXPECT_EQ(world.ray_cast({0, 0, 0}, {0, 0, 1}, 100.0f, ~(1u << 4))->body, far);
    world.set_trigger(wall, true);
    EXPECT_EQ(first()->body, far);
    world.remove_body(wall);
    const BodyId reused = add_box(world, {0, 0, 15}, {4, 4, 1}, 0, BodyKind::Static, false, 9);
    EXPECT_EQ(first()->body, reused);
    EXPECT_EQ(first()->user, 9u);
    world.remove_body(reused);
    world.remove_body(far);
    EXPECT_FALSE(first());
}

}  // namespace
}  // namespace kw::engine
