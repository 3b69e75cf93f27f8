#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "mission/game_manager.hpp"
#include "mission/kill_target.hpp"
#include "mission/mission_module.hpp"
#include "platform/engine/audio/audio_module.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/ui_module.hpp"
#include "platform/engine/ui/ui_system.hpp"
#include "platform/framework/framework_module.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/sdk/games_service.hpp"
#include "services/services_module.hpp"
#include "state/flags.hpp"

namespace kw::mission::testing {

inline std::filesystem::path scratch_file(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test) {
        if (c == '/')
            c = '_';
    }
    const auto dir = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "mission_tests" / test;
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
    return file;
}

// The scenes of tests/fixtures/mission/scenes on an engine with the systems GameManager talks
// to (store, audio, render, UI clicks, games service answering at the end of the request's
// frame), run at 60 frames a second. MissionFixture.json: "Manager" with the GameManager and
// the identifier table; 20 objective groups "Missions/MissionN", each with "Start" at (n, 0, 2n)
// turned 9n degrees about Y; the body "FPS Player" at (0, 0, -50); "Main Camera" with a
// disabled MouseLook; "Armoury" whose weapons start with m4a1, AK47 and Awm owned; wave start
// points at x = +100 and -100; panels and buttons under "Canvas"; "UIScene" is a stub menu.
class MissionScene : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    MissionScene() {
        state::reset_flags();
        engine::ui_module().register_types();
        engine::render_module().register_types();
        engine::audio_module().register_types();
        framework::framework_module().register_types();
        services::services_module().register_types();
        mission_module().register_types();
        make_engine(1);
    }
    ~MissionScene() override { state::reset_flags(); }

    void make_engine(std::uint64_t seed) {
        game.reset();
        game = std::make_unique<engine::Engine>(
            engine::EngineConfig{std::string(KESTREL_FIXTURE_DIR) + "/mission", seed});
        store_system =
            &game->add_system(std::make_unique<engine::StoreSystem>(scratch_file("progress.db")));
        audio = &game->add_system(std::make_unique<engine::AudioSystem>(*game));
        render = &game->add_system(std::make_unique<engine::RenderSystem>(*game));
        game->add_system(std::make_unique<engine::UiSystem>(*game));
        game->add_system(std::make_unique<framework::PlayerRig>(*game));
        games = &game->add_system(std::make_unique<sdk::GamesService>(
            scratch_file("games.json"), sdk::GamesService::Options{{}, 0}));
    }

    // Loads `scene` for `level` as the menu would (levelnum and its kill target) and runs the
    // first frame, which starts the components.
    void start_level(int level, const char* scene = "MissionFixture") {
        state::flags.levelnum = level;
        state::flags.deathcount = KillTarget(level);
        game->load_scene_now(scene);
        game->frame(kStep);
    }
    void run(double seconds) {
        const auto frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            game->frame(kStep);
    }
    void press(const char* path) { ASSERT_TRUE(engine::press_button(*game, path)) << path; }

    engine::ProgressStore& store() { return store_system->store(); }
    engine::GameObject& object(const char* path) {
        engine::GameObject* o = game->find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const char* path) { return object(path).active_in_hierarchy(); }
    std::string text(const char* path) { return object(path).get_component<engine::Text>()->text; }

    std::unique_ptr<engine::Engine> game;
    engine::StoreSystem* store_system = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::RenderSystem* render = nullptr;
    sdk::GamesService* games = nullptr;
};

}  // namespace kw::mission::testing
