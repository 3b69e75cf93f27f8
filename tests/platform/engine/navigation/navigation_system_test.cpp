/*
 * Tests the navigation system from loaded scene to walking agent: the settings read from the
 * scene, the colliders that shape the mesh, the paths and positions it answers, and the agents
 * placed on it. Most tests load a fixture scene, which builds the mesh, and then question the
 * system directly. Where agents or their steering are concerned, frames are run first so that the
 * systems can update them. Tests that need a scene of their own write it to the test binary folder
 * or add objects after the load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "nav_fixtures.hpp"
#include "navigation_scene.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::HasSubstr;
using NavigationSystemScene = NavigationScene;

TEST_F(NavigationSystemScene, PathGoesRoundTheObstacleWallOfTheLoadedScene) {
    load("walled_floor.json");
    const glm::vec3 from(-5, 0, 0);
    const glm::vec3 to(5, 0, 0);
    const auto path = navigation->find_path(from, to);
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(glm::distance(path.front(), from), 0.3f);
    EXPECT_LT(glm::distance(path.back(), to), 0.3f);
    // Straight is 10 m; round either end of the wall it is about 15.6 m.
    EXPECT_GT(length_of(path), 14.0f);
    // The length alone would not rule out a leg that clips a wall end, so each leg is tested
    // against the wall's footprint, given as its centre and half sizes.
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_FALSE(crosses_rect(path[i - 1], path[i], {0, 0}, {0.25f, 6.0f}))
            << "leg " << i << " cuts through the wall";
    }
}

TEST_F(NavigationSystemScene, SamplePositionFindsTheFloorOnlyWithinTheDistance) {
    load("walled_floor.json");
    // The floor's top is at y = 0, so it lies 1 m below this point, within the 2 m allowed.
    const auto above = navigation->sample_position({3, 1, 3}, 2.0f);
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(above->y, 0.0f, 0.25f);
    EXPECT_NEAR(above->x, 3.0f, 0.01f);
    EXPECT_FALSE(navigation->sample_position({3, 3, 3}, 2.0f)) << "3 m above, 2 m allowed";
    // The wall reaches 0.25 m from its middle and the mesh keeps the agent radius of 0.4 m clear
    // of it, so the nearest walkable point is about 0.65 m away, beyond the 0.2 m allowed.
    EXPECT_FALSE(navigation->sample_position({0, 0, 0}, 0.2f)) << "inside the wall";
    // The point lies on the floor itself, yet a distance of 0 finds nothing.
    EXPECT_FALSE(navigation->sample_position({3, 0, 3}, 0.0f));
}

TEST_F(NavigationSystemScene, SettingsBlockOfTheSceneShapesTheMesh) {
    load("walled_floor.json");
    EXPECT_FLOAT_EQ(navigation->settings().agent_radius, 0.4f);
    EXPECT_FLOAT_EQ(navigation->settings().cell_size, 0.25f);
    // A setting that the block leaves alone keeps its default while others change.
    EXPECT_FLOAT_EQ(navigation->settings().agent_height, NavSettings{}.agent_height);
    EXPECT_FLOAT_EQ(navigation->mesh().settings().cell_size, 0.25f);

    // The next scene has no block: back to the defaults.
    load("no_walkable.json");
    EXPECT_FLOAT_EQ(navigation->settings().cell_size, NavSettings{}.cell_size);
}

// Each case loads a scene that must fail with a SceneError naming both the block and the fault.
// The old scene is examined only after the last case, so it has to outlive all six failed loads.
TEST_F(NavigationSystemScene, BadSettingsBlockFailsTheLoadAndKeepsTheOldScene) {
    load("walled_floor.json");
    const std::size_t objects = engine.object_count();
    struct Case {
        const char* block;
        const char* message;
    };
    // Each block is pasted in as the value of "navigation". The misspelt key is deliberate: an
    // unknown key must be an error and not be passed over. The slope of 90 tests the open end of
    // its range, where 90 is the first value refused.
    const Case cases[] = {
        {R"({"cell_sise": 0.3})", "unknown key 'cell_sise'"},
        {R"({"cell_size": "fine"})", "cell_size: expected a number"},
        {R"({"tile_size": 64.5})", "tile_size: expected an integer"},
        {R"({"max_slope": 90})", "max slope must be in [0, 90)"},
        {R"({"cell_height": 0})", "cell sizes must be above 0"},
        {R"([0.3])", "expected an object"},
    };
    const auto file = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "bad_navigation.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the engine reads it.
        std::ofstream(file) << R"({"settings": {"navigation": )" << c.block
                            << R"(}, "objects": [{"name": "Other"}]})";
        try {
            engine.load_scene_now(file.string());
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr("settings.navigation"));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    EXPECT_EQ(engine.object_count(), objects);
    EXPECT_FLOAT_EQ(navigation->settings().cell_size, 0.25f);
    EXPECT_TRUE(agent("Soldier").set_destination({5, 0, 0})) << "the old mesh still serves";
}

TEST_F(NavigationSystemScene, SceneWithoutWalkableAreaLogsOnceAndLeavesAgentsOff) {
    LogCapture log;
    load("no_walkable.json");
    // Runs about 30 frames, so a message repeated every frame would show up in the count below.
    run(0.5f);
    // Counts only lines with the navigation prefix, so lines from other systems do not disturb the
    // test.
    const auto navigation_lines =
        std::count_if(log.lines().begin(), log.lines().end(),
                      [](const std::string& l) { return l.starts_with("Navigation: "); });
    EXPECT_EQ(navigation_lines, 1);
    EXPECT_TRUE(
        log.contains("Navigation: navigation mesh not built: the scene has no walkable "
                     "surface"));
    EXPECT_TRUE(navigation->mesh().empty());
    NavMeshAgent& soldier = agent("Soldier");
    EXPECT_FALSE(soldier.is_on_nav_mesh());
    EXPECT_FALSE(soldier.set_destination({5, 0, 0}));
    EXPECT_EQ(engine.find("Soldier")->transform().position(), glm::vec3(-5, 0, 0));
    EXPECT_TRUE(navigation->find_path({-5, 0, 0}, {5, 0, 0}).empty());
}

TEST_F(NavigationSystemScene, SceneWithoutNavigationContentStaysSilent) {
    LogCapture log;
    // The collider names no navigation role, so the scene asks for no mesh and its absence is not
    // worth a log line, unlike in the scene without a walkable surface.
    const auto file = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "menu_like.json";
    std::ofstream(file) << R"({"objects": [{"name": "Canvas"},
        {"name": "Prop", "components": [{"type": "BoxCollider"}]}]})";
    engine.load_scene_now(file.string());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(navigation->mesh().empty());
}

// "Loose" and "Plain" stand in the gap at +z and must be ignored, one for its rigid body and the
// other for its role; "Block" closes the gap at -z. If either of the first two counted, both gaps
// would be shut and no path could reach the far side.
TEST_F(NavigationSystemScene, OnlyStaticCollidersWithANavigationRoleShapeTheMesh) {
    load("walled_floor.json");
    // Each crate fills one of the two gaps round the wall, 4 m wide, when it counts.
    const struct {
        const char* name;
        float z;
        NavRole role;
        bool loose;  // has a rigid body
    } crates[] = {
        {"Loose", 8.0f, NavRole::Obstacle, true},
        {"Plain", 8.0f, NavRole::None, false},
        {"Block", -8.0f, NavRole::Obstacle, false},
    };
    for (const auto& c : crates) {
        GameObject& crate = engine.create_object(c.name);
        // A crate 4 m long centred at z = 8 spans 6 to 10, from the end of the wall to the edge of
        // the floor. At y = 1 with a height of 2 it stands on the floor.
        crate.transform().set_position({0, 1, c.z});
        auto& box = crate.add_component<BoxCollider>();
        box.size = {0.5f, 2.0f, 4.0f};
        box.navigation = c.role;
        if (c.loose)
            crate.add_component<Rigidbody>();
    }
    // The crates were added after the load had built its mesh, so it is built again before a path
    // is asked for.
    navigation->rebuild();

    const auto path = navigation->find_path({-5, 0, 0}, {5, 0, 0});
    ASSERT_FALSE(path.empty());
    EXPECT_LT(glm::distance(path.back(), glm::vec3(5, 0, 0)), 0.3f);
    // A way round the other end would have corners beyond z = -6, while the start and the end lie
    // at z = 0; -0.5 separates the two.
    for (const glm::vec3& corner : path)
        EXPECT_GT(corner.z, -0.5f) << "the way leads through the gap at +z";
}

TEST_F(NavigationSystemScene, ReloadedSceneGivesItsAgentsTheNewMesh) {
    load("walled_floor.json");
    engine.reload_scene();
    engine.frame(kStep);
    // The agent is looked up after the reload, so that no reference to an object of the old scene
    // is used.
    NavMeshAgent& soldier = agent("Soldier");
    EXPECT_TRUE(soldier.is_on_nav_mesh());
    EXPECT_TRUE(soldier.set_destination({5, 0, 0}));
    EXPECT_FALSE(agent("Stray").is_on_nav_mesh());
}

TEST_F(NavigationSystemScene, AgentsSteerAtFullQualityNearTheSteeringFocusOnly) {
    load("walled_floor.json");
    // One step runs exactly one frame, which is enough for the avoidance to be chosen anew.
    run(kStep);
    EXPECT_EQ(agent("Soldier").avoidance(), NavCrowd::Avoidance::Full) << "no camera";
    GameObject& view = engine.create_object("View");
    view.set_tag("MainCamera");
    view.transform().set_position({100, 20, 0});
    run(kStep);
    EXPECT_EQ(agent("Soldier").avoidance(), NavCrowd::Avoidance::None) << "105 m away";
    // The soldier has no destination and still stands at x = -5, so the camera is 5 m away across
    // the floor and 20 m up.
    view.transform().set_position({0, 20, 0});
    run(kStep);
    EXPECT_EQ(agent("Soldier").avoidance(), NavCrowd::Avoidance::Full) << "on a roof above it";
}

}  // namespace
}  // namespace kw::engine::testing
