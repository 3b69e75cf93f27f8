/*
 * Builds meshes from boxes and checks the result through queries: paths, points on the mesh, and
 * tile and polygon counts. The cases cover going round a wall, crossing tile borders, which
 * surfaces can be stood on, scenes that give no mesh, targets that cannot be reached, and builds
 * with different thread counts. Expected values come from the geometry of the boxes, with
 * tolerances because the mesh is made of cells and stops short of edges.
 */
#include "platform/engine/navigation/nav_mesh.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/navigation/nav_fixtures.hpp"

namespace kw::engine {
namespace {

using testing::crate_box;
using testing::floor_box;
using testing::length_of;

TEST(NavMesh, PathGoesAroundAWallNotThroughIt) {
    const NavMesh mesh = testing::wall_scene();
    ASSERT_FALSE(mesh.empty());
    const glm::vec3 from(-5, 0, 0);
    const glm::vec3 to(5, 0, 0);

    const std::vector<glm::vec3> path = mesh.find_path(from, to);

    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(glm::distance(path.front(), from), 0.3f);
    EXPECT_LT(glm::distance(path.back(), to), 0.3f);
    // Round a 12 m wall from 5 m away on each side: about 2 × √(5² + 6.5²) ≈ 16.4 m.
    EXPECT_GT(length_of(path), 15.0f);
    // The upper bound rules out needless detours: going out to the floor's edge at z = 10 would
    // take about 2 × √(5² + 10²) ≈ 22.4 m.
    EXPECT_LT(length_of(path), 19.0f);
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Tests the wall's own footprint, without any margin for the agent's size. Checking whole
        // segments also catches a path whose corners all lie clear of the wall while the line
        // between two of them cuts through it.
        EXPECT_FALSE(testing::crosses_rect(path[i - 1], path[i], {0, 0}, {0.25f, 6.0f}))
            << "segment " << i << " crosses the wall";
    }
}

TEST(NavMesh, PathAcrossManyTilesIsStraightOnOpenGround) {
    const std::vector<NavBox> boxes = {floor_box(100.0f)};
    const NavBuildResult built = NavMesh::build(boxes, NavSettings{});
    ASSERT_TRUE(built.ok()) << built.error;
    // Without several tiles the path would cross no tile border and the test would show nothing
    // about joining them.
    EXPECT_GT(built.mesh.tile_count(), 4);

    const glm::vec3 from(-45, 0, -45);
    const glm::vec3 to(45, 0, 44);
    const std::vector<glm::vec3> path = built.mesh.find_path(from, to);

    ASSERT_GE(path.size(), 2u);
    EXPECT_LT(glm::distance(path.back(), to), 0.3f);
    // The straight line is √(90² + 89²) ≈ 126.6 m long, so zigzags at tile borders may add no more
    // than half a metre in total.
    EXPECT_NEAR(length_of(path), glm::distance(from, to), 0.5f);
    for (const glm::vec3& corner : path) {
        EXPECT_NEAR(corner.y, 0.0f, 0.05f) << "the mesh lies on the floor, not a cell above it";
    }
}

// One box to set on the 20 m floor, and a point that should or should not be on the resulting
// mesh.
struct SurfaceCase {
    const char* name;
    NavBox box;
    glm::vec3 probe;
    bool on_mesh;
};

// The axis must have unit length, as angleAxis does not normalize it.
glm::quat about(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

TEST(NavMesh, BoxesAreSolidAndOnlyWalkableFlatTopsCarryTheMesh) {
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 z(0, 0, 1);
    const glm::vec3 crate_half(2, 1, 2);
    // A thin slab 3 m above the floor, tilted about z, so its angle alone decides whether its top
    // can be walked on.
    const auto ramp = [&](float degrees) {
        return crate_box({0, 3, 0}, {4, 0.2f, 2}, NavArea::Walkable, about(degrees, z));
    };
    // The middle of the slab's top face, found by turning the offset from its centre along with
    // it. At 30 degrees (0, 0.2, 0) becomes about (-0.1, 0.17, 0), which gives the probe (-0.1,
    // 3.17, 0).
    const auto ramp_top = [&](float degrees) {
        return glm::vec3(0, 3, 0) + about(degrees, z) * glm::vec3(0, 0.2f, 0);
    };
    // The two platform cases show that rotation is honoured and not replaced by a box along the
    // axes. Turned by 45 degrees, a half size of 3 m reaches 3 × √2 ≈ 4.24 m along x, so x = 3.2
    // is on it. The point (2.6, 2.6) would be on the unturned square, but 2.6 + 2.6 = 5.2 is
    // beyond 4.24.
    const SurfaceCase cases[] = {
        {"walkable crate top",
         crate_box({0, 1, 0}, crate_half, NavArea::Walkable),
         {0, 2, 0},
         true},
        {"obstacle crate top",
         crate_box({0, 1, 0}, crate_half, NavArea::Obstacle),
         {0, 2, 0},
         false},
        {"floor inside walkable crate",
         crate_box({0, 1, 0}, crate_half, NavArea::Walkable),
         {0, 0, 0},
         false},
        {"floor inside obstacle crate",
         crate_box({0, 1, 0}, crate_half, NavArea::Obstacle),
         {0, 0, 0},
         false},
        {"floor beside obstacle crate",
         crate_box({0, 1, 0}, crate_half, NavArea::Obstacle),
         {4, 0, 0},
         true},
        {"tip of a platform turned 45 degrees",
         crate_box({0, 1, 0}, {3, 1, 3}, NavArea::Walkable, about(45, up)),
         {3.2f, 2, 0},
         true},
        {"corner of the unturned platform",
         crate_box({0, 1, 0}, {3, 1, 3}, NavArea::Walkable, about(45, up)),
         {2.6f, 2, 2.6f},
         false},
        {"ramp at 30 degrees", ramp(30), ramp_top(30), true},
        {"ramp at 60 degrees", ramp(60), ramp_top(60), false},
    };
    for (const SurfaceCase& c : cases) {
        const std::vector<NavBox> boxes = {floor_box(20.0f), c.box};
        const NavBuildResult built = NavMesh::build(boxes, NavSettings{});
        ASSERT_TRUE(built.ok()) << c.name << ": " << built.error;
        // The tolerance is far smaller than the crate's height of 2 m, so a crate's top cannot
        // answer for the floor beneath it.
        EXPECT_EQ(built.mesh.is_on_mesh(c.probe, 0.3f), c.on_mesh) << c.name;
    }
}

TEST(NavMesh, SceneWithoutWalkableAreaGivesEmptyMeshAndError) {
    NavSettings bad_cells;
    // A cell size of zero cannot divide the floor into a grid, so the build has to report it
    // although the floor itself is walkable.
    bad_cells.cell_size = 0.0f;
    const struct {
        const char* name;
        std::vector<NavBox> boxes;
        NavSettings settings;
    } cases[] = {
        {"no geometry", {}, {}},
        {"only obstacles", {crate_box({0, 1, 0}, {5, 1, 5}, NavArea::Obstacle)}, {}},
        {"only a wall too steep to stand on",
         {crate_box({0, 1, 0}, {5, 1, 5}, NavArea::Walkable, about(80, {0, 0, 1}))},
         {}},
        {"a pillar narrower than an agent",
         {crate_box({0, 1, 0}, {0.3f, 1, 0.3f}, NavArea::Walkable)},
         {}},
        {"bad settings", {floor_box(20.0f)}, bad_cells},
    };
    for (const auto& c : cases) {
        const NavBuildResult built = NavMesh::build(c.boxes, c.settings);
        EXPECT_FALSE(built.ok()) << c.name;
        EXPECT_FALSE(built.error.empty()) << c.name;
        // The error must stay on a single line, so that it can be put into a one-line message.
        EXPECT_EQ(built.error.find('\n'), std::string::npos) << c.name;
        EXPECT_TRUE(built.mesh.empty()) << c.name;
        // Queries on an empty mesh must give an empty result, so callers can ask without checking
        // for a mesh first.
        EXPECT_TRUE(built.mesh.find_path({0, 0, 0}, {1, 0, 1}).empty()) << c.name;
        EXPECT_FALSE(built.mesh.nearest_point({0, 0, 0}, glm::vec3(100)).has_value()) << c.name;
    }
}

TEST(NavMesh, TargetOffTheMeshEndsAtTheNearestReachablePoint) {
    // A tall walkable block: its roof is mesh but cannot be reached from the floor.
    const std::vector<NavBox> boxes = {floor_box(20.0f),
                                       crate_box({5, 3, 0}, {2, 3, 2}, NavArea::Walkable)};
    const NavBuildResult built = NavMesh::build(boxes, NavSettings{});
    ASSERT_TRUE(built.ok()) << built.error;
    // The floor ends at x = 10 and the mesh a little before that, hence 9.5. The block spans x
    // from 3 to 7 with its roof at y = 6; the target at x = 4 is nearest to the side at x = 3, so
    // the path should stop on the floor just before it, near 2.5.
    const struct {
        const char* name;
        glm::vec3 target;
        glm::vec3 expected;
        float tolerance;
    } cases[] = {
        {"beyond the floor's edge", {30, 0, -5}, {9.5f, 0, -5}, 0.5f},
        {"high in the air", {-5, 40, -5}, {-5, 0, -5}, 0.3f},
        {"on the unreachable roof", {4, 6, 0}, {2.5f, 0, 0}, 0.5f},
    };
    for (const auto& c : cases) {
        const std::vector<glm::vec3> path = built.mesh.find_path({-5, 0, 5}, c.target);
        ASSERT_FALSE(path.empty()) << c.name;
        EXPECT_LT(glm::distance(path.back(), c.expected), c.tolerance)
            << c.name << ": ends at " << path.back().x << ", " << path.back().y << ", "
            << path.back().z;
    }
    // Only the target is moved to a reachable point. A start 30 m beyond the floor's edge gives no
    // path.
    EXPECT_TRUE(built.mesh.find_path({-5, 0, 40}, {0, 0, 0}).empty()) << "start off the mesh";
}

// Tiles are built on several threads; the mesh must not depend on how many.
TEST(NavMesh, TheSameMeshWhateverTheNumberOfBuildThreads) {
    std::vector<NavBox> boxes = {floor_box(100.0f)};
    // Scatters the crates without random numbers, so every run builds the same scene. x goes from
    // -40 to 36 in steps of 4 and z stays within -5 to 5; for i = 3, 21 % 11 = 10 gives z = 5.
    for (int i = 0; i < 20; ++i) {
        const float x = -40.0f + 4.0f * static_cast<float>(i);
        boxes.push_back(crate_box({x, 1.0f, static_cast<float>((i * 7) % 11) - 5.0f}, {1, 1, 1},
                                  NavArea::Obstacle));
    }
    // The build on one thread is the reference for the others.
    const NavBuildResult one = NavMesh::build(boxes, NavSettings{}, {}, 1);
    ASSERT_TRUE(one.ok()) << one.error;
    ASSERT_GT(one.mesh.tile_count(), 4);
    for (int threads : {2, 3, 8}) {
        const NavBuildResult many = NavMesh::build(boxes, NavSettings{}, {}, threads);
        ASSERT_TRUE(many.ok()) << many.error;
        EXPECT_EQ(many.mesh.tile_count(), one.mesh.tile_count()) << threads;
        EXPECT_EQ(many.mesh.polygon_count(), one.mesh.polygon_count()) << threads;
        // Corners are compared exactly, without a tolerance, as the thread count may not change
        // even the last bit of a path.
        EXPECT_EQ(many.mesh.find_path({-45, 0, -45}, {45, 0, 44}),
                  one.mesh.find_path({-45, 0, -45}, {45, 0, 44}))
            << threads;
    }
}

}  // namespace
}  // namespace kw::engine
