// Scene files: the bytes loaded as a scene of the game. A broken file must end in SceneError,
// which the program reports as one line; anything else escaping is a finding.
#include <cstdint>
#include <filesystem>

#include "app/game_setup.hpp"
#include "game_engine.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "scratch.hpp"
#include "state/flags.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kw::engine::Engine& engine = kw::fuzz::game_engine();
    // The mission scene's baked meshes, found beside the scene as the game finds them, so that
    // a mutated mission loads them instead of building its mesh.
    static const bool baked = [] {
        std::filesystem::create_symlink(kw::app::asset_dir() / "scenes" / "Mission1.navmesh",
                                        kw::fuzz::scratch_folder() / "Fuzz.navmesh");
        return true;
    }();
    static_cast<void>(baked);
    const auto file = kw::fuzz::write_input("Fuzz.json", data, size);
    kw::state::reset_flags();
    try {
        engine.load_scene_now(file.string());
    } catch (const kw::engine::SceneError&) {
    }
    return 0;
}
