/*
 * Resolves a run's options into a store path and a first scene, writing the level's number and
 * kill target into the shared flags on the way.
 */
#include "app/run_start.hpp"

#include "mission/kill_target.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "state/flags.hpp"

namespace kw::app {

std::filesystem::path save_file(const Options& options) {
    return options.save ? std::filesystem::path(*options.save)
                        : engine::ProgressStore::default_path();
}

std::string prepare_start(const Options& options, const std::string& fallback) {
    if (options.level) {
        state::flags.levelnum = *options.level;
        state::flags.deathcount = mission::KillTarget(*options.level);
    }
    // A named scene wins over the level, whose flags stay set.
    return !options.scene.empty() ? options.scene : options.level ? "Mission1" : fallback;
}

}  // namespace kw::app
