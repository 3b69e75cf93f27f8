/*
 * Checks that the mission scene comes up on its baked navigation mesh for each kind of scenery. It
 * sets the level flags, starts capturing the log, loads the scene and runs five frames, asking at
 * each step where the mesh came from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_setup.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "state/flags.hpp"

namespace kw::app {
namespace {

using Source = engine::NavigationSystem::MeshSource;

struct LevelSet {
    const char* what;
    int level;
};

class Mission1Navigation : public ::testing::TestWithParam<LevelSet> {};

// Every scenery the menu can start shows its baked mesh: no build at load or in the set-up's
// first frames. A failure here means the shipped baked file is stale: run kestrel_nav_bake.
TEST_P(Mission1Navigation, TheChosenSceneryLoadsItsBakedMeshWithoutABuild) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("kw_mission1_navigation_" + std::to_string(GetParam().level));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The level picks the scenery, so the flags must be in place before the scene loads.
    state::reset_flags();
    state::flags.levelnum = GetParam().level;
    state::flags.deathcount = mission::KillTarget(GetParam().level);
    auto game = make_engine(3, dir / "progress.db");
    auto* navigation = game->system<engine::NavigationSystem>();
    // Starts before the load, so that messages written while loading are caught as well.
    engine::LogCapture log;
    game->load_scene_now("Mission1");
    EXPECT_EQ(navigation->mesh_source(), Source::Baked);
    for (int i = 0; i < 5; ++i) {
        game->frame(1.0f / 60.0f);
        // Right after the load the source must be the baked file; in the frames that follow only a
        // build is ruled out.
        EXPECT_NE(navigation->mesh_source(), Source::Built) << "frame " << i + 1;
    }
    // A line that starts with this prefix fails the test, even when the mesh source looks right.
    for (const std::string& line : log.lines())
        EXPECT_THAT(line, ::testing::Not(::testing::StartsWith("Navigation:")));
    // An empty mesh would pass the checks above, so it must also have polygons.
    EXPECT_GT(navigation->mesh().polygon_count(), 0);
    state::reset_flags();
}

INSTANTIATE_TEST_SUITE_P(LevelSets, Mission1Navigation,
                         ::testing::Values(LevelSet{"first city", 1}, LevelSet{"second city", 11},
                                           LevelSet{"no mission", 21}, LevelSet{"waves", 22}),
                         [](const auto& param_info) {
                             // Test names may not contain spaces, so the level number is used
                             // instead of the description.
                             return std::to_string(param_info.param.level);
                         });

}  // namespace
}  // namespace kw::app
