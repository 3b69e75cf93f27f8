// Cost of drawing the mission's frame in the window at 1280 x 720 and 1920 x 1080: the engine
// frame, the shadow map, the city, the sky, the weapon, the UI and the swap, at each graphics
// quality; and the same frame at 1280 x 720 in play with the trigger held, so the muzzle flame, its
// light and the impacts' dust are drawn too. Needs a display; under Xvfb it runs on Mesa's software
// renderer (no GPU). The counters give the draw calls of one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/frame_view_source.hpp"
#include "app/game_setup.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/settings.hpp"
#include "state/flags.hpp"

namespace {

// The mission scene in a window at the graphics quality of the first argument (0 low, 1
// medium, 2 high) and the width of the second (16:9);
// `firing` closes the briefing, lets the rig settle and holds the trigger of the gun in hand.
void mission_frames(benchmark::State& state, bool firing) {
    kw::engine::Log::set_stream(nullptr);
    const auto dir = std::filesystem::temp_directory_path() / "kw-render-bench";
    std::filesystem::create_directories(dir);
    kw::window::Settings settings;
    settings.quality = static_cast<kw::window::GraphicsQuality>(state.range(0));
    if (const std::string error = kw::window::save_settings(dir / "settings.json", settings);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<kw::window::FrontEnd> front;
    try {
        kw::window::FrontEndConfig config;
        config.settings_file = dir / "settings.json";
        const auto width = static_cast<int>(state.range(1));
        config.size = glm::ivec2(width, width * 9 / 16);
        config.paced = false;
        front = std::make_unique<kw::window::FrontEnd>(config);
    } catch (const kw::window::WindowUnavailable& e) {
        state.SkipWithError(e.what());
        return;
    }
    kw::state::flags.levelnum = 1;
    kw::state::flags.deathcount = kw::mission::KillTarget(1);
    auto engine = kw::app::make_engine(1, dir / "progress.db");
    engine->load_scene_now("Mission1");
    auto frame = [&] {
        kw::window::FrameView view = kw::app::frame_view_of(*engine);
        front->poll(*engine, view);
        engine->frame(1.0f / 60.0f);
        view = kw::app::frame_view_of(*engine);
        front->present(*engine, view, 1.0f / 60.0f);
    };
    for (int i = 0; i < 30; ++i)
        frame();
    if (firing) {
        kw::engine::press_button(*engine, "Canvas/IntsPanel/Close");
        for (int i = 0; i < 150; ++i)
            frame();
        // Rounds enough for the whole run: the flame and the dust never stop.
        const auto* body = kw::framework::player_rig(*engine).body();
        if (auto* gun = body->get_component<kw::framework::FPSPlayer>()->current_weapon.get()) {
            gun->bullets_per_clip = gun->bullets_left = 1000000;
            gun->ammo = 0;
        }
        engine->input().press_mouse(kw::engine::MouseButton::Left);
        for (int i = 0; i < 60; ++i)
            frame();
    }
    for (auto _ : state)
        frame();
    state.counters["scene_draw_calls"] = front->last_stats().draw_calls;
    state.counters["ui_draw_calls"] = front->last_ui_draw_calls();
    state.counters["shapes"] = front->last_stats().shapes;
    if (const auto* render = engine->system<kw::engine::RenderSystem>())
        state.counters["particles"] = static_cast<double>(render->effects().particles().size());
}

void BM_Mission1WindowFrame(benchmark::State& state) {
    mission_frames(state, false);
}
BENCHMARK(BM_Mission1WindowFrame)
    ->ArgNames({"quality", "width"})
    ->ArgsProduct({{0, 1, 2}, {1280, 1920}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_Mission1WindowFrameFiring(benchmark::State& state) {
    mission_frames(state, true);
}
BENCHMARK(BM_Mission1WindowFrameFiring)
    ->ArgNames({"quality", "width"})
    ->ArgsProduct({{0, 1, 2}, {1280}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
