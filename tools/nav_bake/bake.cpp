/*
 * Bakes each scene's navigation meshes by running the game itself for a few frames. A first engine
 * supplies the scene names; then each scene is loaded once per level in a new engine, and the
 * meshes of all those runs are merged into one file. The level reaches the game through the
 * process-wide state::flags, so the runs must follow one another and the flags are reset around
 * them.
 */
#include "nav_bake/bake.hpp"

#include <algorithm>

#include "app/game_setup.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "state/flags.hpp"
#include "state/levels.hpp"

namespace kw::nav_bake {
namespace {

// 0 starts a scene as the build list does; the levels of the menu follow, up to the wave mode.
constexpr int kLastLevel = state::levels::kWaveLevel;
// Set-up rebuilds happen in the first frames (the chosen city, the wave arena).
constexpr int kSetUpFrames = 5;

}  // namespace

std::vector<SceneBake> bake_navigation(const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch);
    engine::Log::set_stream(nullptr);
    std::vector<std::string> scenes;
    {
        // This engine serves only to read the scene names. They are copied out because it ends
        // with this block, before the baking engines start.
        const auto probe = app::make_engine(1, scratch / "progress.db");
        scenes = probe->build_list().names();
    }
    std::vector<SceneBake> out;
    for (const std::string& scene : scenes) {
        std::vector<engine::NavBakedMesh> meshes;
        SceneBake bake{scene, {}, 0, {}};
        for (int level = 0; level <= kLastLevel; ++level) {
            // The flags outlive each engine, so the last run's values are cleared before the level
            // and its kill target are set, and all of it comes before the scene loads.
            state::reset_flags();
            state::flags.levelnum = level;
            state::flags.deathcount = mission::KillTarget(level);
            // An empty folder per run keeps saved progress from carrying over to the next level.
            // The previous engine has already gone out of scope here.
            std::filesystem::remove_all(scratch / "run");
            std::filesystem::create_directories(scratch / "run");
            auto game = app::make_engine(1, scratch / "run" / "progress.db");
            auto* navigation = game->system<engine::NavigationSystem>();
            // Switched on before the load, so that both the load and the set-up frames run with
            // baking on.
            navigation->set_baking(true);
            game->load_scene_now(scene);
            for (int i = 0; i < kSetUpFrames; ++i)
                game->frame(1.0f / 60.0f);
            bake.file = navigation->baked_file();
            for (const engine::NavBakedMesh& m : navigation->built_meshes()) {
                // The first mesh with a given key wins. If two levels give key A and a third gives
                // A and B, the scene ends with two meshes.
                if (std::none_of(meshes.begin(), meshes.end(),
                                 [&](const engine::NavBakedMesh& b) { return b.key == m.key; }))
                    meshes.push_back(m);
            }
        }
        state::reset_flags();
        bake.meshes = meshes.size();
        std::error_code ec;
        // The error_code overload does not throw, and a file that is already absent is no error.
        if (meshes.empty())
            std::filesystem::remove(bake.file, ec);
        else
            bake.error = engine::write_baked_meshes(bake.file, meshes);
        out.push_back(std::move(bake));
    }
    std::filesystem::remove_all(scratch / "run");
    return out;
}

}  // namespace kw::nav_bake
