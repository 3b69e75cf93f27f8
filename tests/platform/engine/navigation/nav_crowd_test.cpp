/*
 * Checks how agents in a NavCrowd plan, walk, stop, avoid each other and are looked up by id. The
 * tests build a mesh, add agents, set destinations and step the crowd through run(), then compare
 * positions, speeds and path state with bounds loose enough for steering. A destination is only
 * taken in by set_destination; the path appears during later updates. Later tests cover the limit
 * on agents, ids after removal and the steering quality chosen by distance from a focus.
 */
#include "platform/engine/navigation/nav_crowd.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/navigation/nav_fixtures.hpp"

namespace kw::engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Steps the crowd until done() or the time runs out; returns the seconds simulated.
float run(
    NavCrowd& crowd, float seconds, const std::function<bool()>& done = [] { return false; },
    const std::function<void()>& each_step = [] {}) {
    // The condition is tested before each step, so a condition that already holds costs no update.
    // The time limit keeps an agent that never arrives from hanging the test.
    float t = 0.0f;
    while (t < seconds && !done()) {
        crowd.update(kStep);
        each_step();
        t += kStep;
    }
    return t;
}

// The size is the whole side length around the origin: a floor of 20 ends at 10 on either side,
// which the bounds in the tests below rely on.
NavMesh open_floor(float size) {
    const std::vector<NavBox> boxes = {testing::floor_box(size)};
    return NavMesh::build(boxes, NavSettings{}).mesh;
}

TEST(NavCrowd, AgentWalksAroundTheWallAndArrives) {
    const NavMesh mesh = testing::wall_scene();
    NavCrowd crowd(mesh);
    const AgentParams params;
    const int id = crowd.add_agent({-5, 0, 0}, params);
    ASSERT_TRUE(crowd.is_on_mesh(id));
    const glm::vec3 target(5, 0, 0);
    ASSERT_TRUE(crowd.set_destination(id, target));
    // Until an update has planned the path, its length is unknown and reported as infinite, so it
    // cannot be mistaken for an arrival.
    EXPECT_TRUE(crowd.path_pending(id));
    EXPECT_TRUE(std::isinf(crowd.remaining_distance(id)));

    // Negative means not taken yet; the callback stores the first distance reported once there is
    // a path.
    float first_remaining = -1.0f;
    bool entered_wall = false;
    float top_speed = 0.0f;
    run(
        crowd, 30.0f, [&] { return crowd.arrived(id); },
        [&] {
            if (first_remaining < 0.0f && crowd.has_path(id)) {
                first_remaining = crowd.remaining_distance(id);
            }
            const glm::vec3 p = crowd.position(id);
            // Tests the agent's centre against the wall's block, 0.25 to either side in x and 6 in
            // z.
            entered_wall |= std::abs(p.x) < 0.25f && std::abs(p.z) < 6.0f;
            top_speed = std::max(top_speed, glm::length(crowd.velocity(id)));
        });

    EXPECT_TRUE(crowd.arrived(id));
    EXPECT_LT(glm::distance(crowd.position(id), target), params.radius);
    // Exactly zero once arrived, even though the agent may stand up to a radius away from the
    // target.
    EXPECT_EQ(crowd.remaining_distance(id), 0.0f);
    EXPECT_TRUE(crowd.has_path(id));
    EXPECT_FALSE(entered_wall);
    // The straight line is only 10 long. Passing the wall's end at z = 6 takes at least 2 * sqrt(5
    // * 5 + 6 * 6), about 15.6.
    EXPECT_GT(first_remaining, 15.0f) << "the remaining distance follows the way round the wall";
    EXPECT_LE(top_speed, params.max_speed + 0.01f);
    // Without a lower bound, an agent that crept all the way would pass as well.
    EXPECT_GT(top_speed, params.max_speed * 0.8f);
}

TEST(NavCrowd, AgentOffTheMeshNeverMoves) {
    const NavMesh floor = open_floor(20.0f);
    const struct {
        const char* name;
        NavMesh mesh;
        glm::vec3 start;
    } cases[] = {
        {"far beside the floor", floor, {40, 0, 40}},
        {"high above the floor", floor, {0, 10, 0}},
        {"on an empty mesh", NavMesh(), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        NavCrowd crowd(c.mesh);
        const int id = crowd.add_agent(c.start, AgentParams{});
        // An agent off the mesh still gets a valid id; it just cannot be sent anywhere.
        ASSERT_NE(id, NavCrowd::kNoAgent) << c.name;
        EXPECT_FALSE(crowd.is_on_mesh(id)) << c.name;
        EXPECT_FALSE(crowd.set_destination(id, {1, 0, 1})) << c.name;
        run(crowd, 1.0f);
        // Compared exactly, because the start must be kept as given and not moved towards the
        // mesh.
        EXPECT_EQ(crowd.position(id), c.start) << c.name;
        EXPECT_EQ(crowd.velocity(id), glm::vec3(0.0f)) << c.name;
        EXPECT_FALSE(crowd.has_path(id)) << c.name;
        EXPECT_TRUE(std::isinf(crowd.remaining_distance(id))) << c.name;
    }
}

TEST(NavCrowd, DestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    const NavMesh mesh = open_floor(20.0f);
    NavCrowd crowd(mesh);
    const int id = crowd.add_agent({-5, 0, 3}, AgentParams{});
    // The floor ends at x = 10, so the request is 20 beyond the edge and 5 above it, and is still
    // accepted.
    ASSERT_TRUE(crowd.set_destination(id, {30, 5, 3}));

    run(crowd, 20.0f, [&] { return crowd.arrived(id); });

    ASSERT_TRUE(crowd.arrived(id));
    const glm::vec3 p = crowd.position(id);
    // The agent's centre stays a little inside the edge, so it ends between 9 and 10.
    EXPECT_GT(p.x, 9.0f);
    EXPECT_LT(p.x, 10.0f);
    EXPECT_NEAR(p.z, 3.0f, 0.3f);
    ASSERT_TRUE(crowd.destination(id).has_value());
    // The destination reported is the point reached on the mesh, not the one asked for, which
    // would be over 20 away.
    EXPECT_LT(glm::distance(*crowd.destination(id), p), 0.5f);
}

TEST(NavCrowd, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    const NavMesh mesh = open_floor(30.0f);
    NavCrowd crowd(mesh);
    AgentParams params;
    params.stopping_distance = 2.0f;
    const glm::vec3 target(10, 0, 0);
    const int id = crowd.add_agent({-10, 0, 0}, params);
    ASSERT_TRUE(crowd.set_destination(id, target));

    run(crowd, 20.0f, [&] { return crowd.arrived(id); });
    ASSERT_TRUE(crowd.arrived(id));
    // Zero although some 2 units are left: the distance counts as done once the agent is within
    // its stopping distance.
    EXPECT_EQ(crowd.remaining_distance(id), 0.0f);
    run(crowd, 2.0f);  // braking after arrival
    const float short_by = glm::distance(crowd.position(id), target);
    // Arrival is reported while the agent still moves, so braking may carry it on from 2 units to
    // nearer the target, but not onto it.
    EXPECT_GT(short_by, 1.0f);
    EXPECT_LT(short_by, 2.2f);
    EXPECT_LT(glm::length(crowd.velocity(id)), 0.05f);
}

TEST(NavCrowd, StopHaltsTheAgentAndResumeCarriesOn) {
    const NavMesh mesh = open_floor(30.0f);
    NavCrowd crowd(mesh);
    const glm::vec3 target(10, 0, 0);
    const int id = crowd.add_agent({-10, 0, 0}, AgentParams{});
    ASSERT_TRUE(crowd.set_destination(id, target));
    run(crowd, 1.5f);
    const float moving_left = crowd.remaining_distance(id);
    // Makes sure that the agent is really under way, or stopping it would prove nothing.
    ASSERT_GT(glm::length(crowd.velocity(id)), 1.0f);

    crowd.stop(id);
    run(crowd, 1.0f);  // time to brake
    // Taken after the braking second, so the next two seconds measure drift alone.
    const glm::vec3 halted = crowd.position(id);
    run(crowd, 2.0f);
    EXPECT_LT(glm::distance(crowd.position(id), halted), 0.01f);
    EXPECT_LT(glm::length(crowd.velocity(id)), 0.01f);
    EXPECT_TRUE(crowd.is_stopped(id));
    // Stopping is a pause: path, destination and remaining distance are kept, which is what lets
    // resume carry on without a new destination.
    EXPECT_TRUE(crowd.has_path(id));
    EXPECT_LT(crowd.remaining_distance(id), moving_left);
    EXPECT_GT(crowd.remaining_distance(id), 1.0f);
    ASSERT_TRUE(crowd.destination(id).has_value());
    EXPECT_LT(glm::distance(*crowd.destination(id), target), 0.3f);

    crowd.resume(id);
    run(crowd, 20.0f, [&] { return crowd.arrived(id); });
    EXPECT_TRUE(crowd.arrived(id));
    EXPECT_LT(glm::distance(crowd.position(id), target), 0.5f);
}

// Both walk the same line in opposite directions, so neither can arrive without one giving way.
TEST(NavCrowd, TwoAgentsWalkingHeadOnPassEachOtherAndBothArrive) {
    const NavMesh mesh = open_floor(20.0f);
    NavCrowd crowd(mesh);
    const AgentParams params;
    const glm::vec3 west(-6, 0, 0);
    const glm::vec3 east(6, 0, 0);
    const int a = crowd.add_agent(west, params);
    const int b = crowd.add_agent(east, params);
    ASSERT_TRUE(crowd.set_destination(a, east));
    ASSERT_TRUE(crowd.set_destination(b, west));

    // Starts above any distance possible on this floor, so the first step replaces it.
    float closest = 1e9f;
    run(
        crowd, 30.0f, [&] { return crowd.arrived(a) && crowd.arrived(b); },
        [&] { closest = std::min(closest, glm::distance(crowd.position(a), crowd.position(b))); });

    EXPECT_TRUE(crowd.arrived(a));
    EXPECT_TRUE(crowd.arrived(b));
    EXPECT_LT(glm::distance(crowd.position(a), east), params.radius);
    EXPECT_LT(glm::distance(crowd.position(b), west), params.radius);
    // Touching circles would be 2 radii apart; 1.6 allows a slight overlap while passing but not a
    // walk through each other.
    EXPECT_GT(closest, 1.6f * params.radius) << "they sidestep rather than push through";
}

TEST(NavCrowd, AgentCrossesALargeTiledMesh) {
    // Long enough that the crowd plans the way in pieces.
    const NavMesh mesh = open_floor(160.0f);
    NavCrowd crowd(mesh);
    AgentParams params;
    // The way is about 205 long, sqrt(150 * 150 + 140 * 140), so at 6 per second it takes some 34
    // s, well within the 120 allowed.
    params.max_speed = 6.0f;
    const glm::vec3 target(75, 0, 70);
    const int id = crowd.add_agent({-75, 0, -70}, params);
    ASSERT_TRUE(crowd.set_destination(id, target));

    run(crowd, 120.0f, [&] { return crowd.arrived(id); });

    EXPECT_TRUE(crowd.arrived(id));
    EXPECT_LT(glm::distance(crowd.position(id), target), params.radius);
}

TEST(NavCrowd, TeleportKeepsTheDestinationAndRemovedAgentsAreGone) {
    const NavMesh mesh = open_floor(20.0f);
    NavCrowd crowd(mesh, 2);
    const glm::vec3 target(5, 0, 5);
    const int id = crowd.add_agent({-5, 0, -5}, AgentParams{});
    ASSERT_TRUE(crowd.set_destination(id, target));
    run(crowd, 0.5f);

    // False means that the new place is off the mesh, but the agent is moved there all the same.
    EXPECT_FALSE(crowd.teleport(id, {50, 0, 0}));
    EXPECT_FALSE(crowd.is_on_mesh(id));
    EXPECT_EQ(crowd.position(id), glm::vec3(50, 0, 0));
    EXPECT_TRUE(crowd.teleport(id, {-8, 0.5f, 0}));
    EXPECT_TRUE(crowd.is_on_mesh(id));
    EXPECT_NEAR(crowd.position(id).y, 0.0f, 0.25f) << "placed on the mesh below";
    // No new destination is set after the teleports, so arriving shows that the old one outlived
    // even the time off the mesh.
    run(crowd, 20.0f, [&] { return crowd.arrived(id); });
    EXPECT_LT(glm::distance(crowd.position(id), target), 0.5f);

    // Takes the second of the two places, so the next agent is refused until this one is removed.
    const int other = crowd.add_agent({0, 0, 0}, AgentParams{});
    EXPECT_EQ(crowd.add_agent({1, 0, 0}, AgentParams{}), NavCrowd::kNoAgent) << "crowd is full";
    crowd.remove_agent(other);
    EXPECT_FALSE(crowd.is_on_mesh(other));
    EXPECT_FALSE(crowd.set_destination(other, target));
    const int third = crowd.add_agent({1, 0, 0}, AgentParams{});
    EXPECT_NE(third, NavCrowd::kNoAgent);
    EXPECT_NE(third, other) << "ids are not reused";
}

TEST(NavCrowd, IdsOfRemovedAgentsStayDeadWhileTheirPlacesAreReused) {
    const NavMesh mesh = open_floor(20.0f);
    // The keeper holds one of the two places for good, so the agents of all 50 rounds have to go
    // through the other.
    NavCrowd crowd(mesh, 2);
    const int keeper = crowd.add_agent({-5, 0, 0}, AgentParams{});
    std::vector<int> gone;
    for (int i = 0; i < 50; ++i) {
        const int id = crowd.add_agent({static_cast<float>(i % 5), 0, 3}, AgentParams{});
        ASSERT_NE(id, NavCrowd::kNoAgent) << "round " << i;
        // Compares with all earlier ids and not just the last, which would miss ids that come
        // round again after a few removals.
        for (int old : gone)
            ASSERT_NE(id, old) << "round " << i;
        EXPECT_EQ(crowd.agent_count(), 2);
        crowd.remove_agent(id);
        gone.push_back(id);
    }
    const int live = crowd.add_agent({5, 0, 0}, AgentParams{});
    for (int old : gone) {
        EXPECT_FALSE(crowd.is_on_mesh(old));
        EXPECT_FALSE(crowd.set_destination(old, {0, 0, 0}));
        crowd.remove_agent(old);  // must not take the live agent in its place
    }
    // Two agents, the keeper and the live one: removing the 50 dead ids again took nothing away.
    EXPECT_EQ(crowd.agent_count(), 2);
    EXPECT_TRUE(crowd.is_on_mesh(live));
    EXPECT_TRUE(crowd.is_on_mesh(keeper));
    EXPECT_NEAR(crowd.position(live).x, 5.0f, 0.3f);
}

TEST(NavCrowd, SteeringQualityFallsWithDistanceFromTheFocusWithHysteresis) {
    const NavMesh mesh = open_floor(200.0f);
    NavCrowd crowd(mesh);
    using A = NavCrowd::Avoidance;
    const int near = crowd.add_agent({10, 0, 0}, AgentParams{});
    const int mid = crowd.add_agent({50, 0, 0}, AgentParams{});
    const int far = crowd.add_agent({95, 0, 0}, AgentParams{});
    AgentParams solo;
    // An agent that avoids nobody stays at None whatever its distance, as the last entry of each
    // expected list shows.
    solo.avoid_others = false;
    const int loner = crowd.add_agent({5, 0, 0}, solo);
    const auto levels = [&] {
        return std::vector<A>{crowd.avoidance(near), crowd.avoidance(mid), crowd.avoidance(far),
                              crowd.avoidance(loner)};
    };
    crowd.update(kStep);
    EXPECT_EQ(levels(), (std::vector<A>{A::Full, A::Full, A::Full, A::None})) << "no focus";

    // The agents stand still; the focus moves along x, the boundaries are 30 m and 80 m.
    struct Step {
        float focus_x;
        std::vector<A> expected;
        const char* what;
    };
    // Around the 30 m boundary quality drops only beyond 32 m and rises only within 28 m. The
    // focus is at 19 twice, with mid 31 m away both times: coming from Reduced it stays Reduced,
    // coming from Full it stays Full. Each row starts from the levels the row before left behind,
    // so the rows cannot be reordered.
    const std::vector<Step> steps = {
        {0, {A::Full, A::Reduced, A::None, A::None}, "10, 50 and 95 m away"},
        {19, {A::Full, A::Reduced, A::Reduced, A::None}, "mid at 31 m, far back within 78 m"},
        {23, {A::Full, A::Full, A::Reduced, A::None}, "mid within 28 m"},
        {19, {A::Full, A::Full, A::Reduced, A::None}, "mid at 31 m stays full until 32 m"},
        {12, {A::Full, A::Reduced, A::None, A::None}, "mid at 38 m, far at 83 m"},
        {-21, {A::Full, A::Reduced, A::None, A::None}, "near at 31 m"},
        {-23, {A::Reduced, A::Reduced, A::None, A::None}, "near at 33 m"},
    };
    for (const Step& s : steps) {
        crowd.set_focus(glm::vec3(s.focus_x, 0, 0));
        crowd.update(kStep);
        EXPECT_EQ(levels(), s.expected) << s.what;
    }
    // No update follows, so taking the focus away must show in the levels at once.
    crowd.set_focus(std::nullopt);
    EXPECT_EQ(levels(), (std::vector<A>{A::Full, A::Full, A::Full, A::None})) << "focus gone";
}

}  // namespace
}  // namespace kw::engine
