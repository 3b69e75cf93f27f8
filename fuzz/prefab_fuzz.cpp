// Prefab files: the bytes read as an object template, spawned into a scene with nothing but the
// mission scene's settings (its materials) and run for a frame, as the game spawns soldiers,
// drops and the player's rig. A broken template must end in SceneError.
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_setup.hpp"
#include "game_engine.hpp"
#include "platform/engine/core/json_file.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "scratch.hpp"
#include "state/flags.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kw::engine::Engine& engine = kw::fuzz::game_engine();
    static const auto empty_scene = [] {
        const auto mission = kw::engine::read_json_file(
            kw::app::asset_dir() / "scenes" / "Mission1.json", kw::engine::JsonFileKind::Scene);
        const std::string empty = nlohmann::json{
            {"objects", nlohmann::json::array()},
            {"settings",
             mission["settings"]}}.dump();
        return kw::fuzz::write_input(
            "Empty.json", reinterpret_cast<const std::uint8_t*>(empty.data()), empty.size());
    }();
    kw::state::reset_flags();
    engine.load_scene_now(empty_scene.string());
    const auto file = kw::fuzz::write_input("Fuzz.json", data, size);
    try {
        const kw::engine::Prefab prefab{
            "Fuzz", std::make_shared<const nlohmann::json>(
                        kw::engine::read_json_file(file, kw::engine::JsonFileKind::Object))};
        engine.spawn(prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        engine.frame(1.0f / 60.0f);
    } catch (const kw::engine::SceneError&) {
    }
    return 0;
}
