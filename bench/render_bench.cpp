// Cost of drawing the mission's frame at 1280 x 720 in the window: the engine frame, the shadow
// map, the city, the sky, the weapon, the UI and the swap, at the low and the high graphics
// quality. Needs a display; under Xvfb it runs on Mesa's software renderer (no GPU). The
// counters give the draw calls of one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/frame_view_source.hpp"
#include "app/game_setup.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/settings.hpp"
#include "state/flags.hpp"

namespace {

// The argument is the graphics quality: 0 low, 1 high.
void BM_Mission1WindowFrame(benchmark::State& state) {
    kw::engine::Log::set_stream(nullptr);
    const auto dir = std::filesystem::temp_directory_path() / "kw-render-bench";
    std::filesystem::create_directories(dir);
    kw::window::Settings settings;
    settings.quality =
        state.range(0) == 0 ? kw::window::GraphicsQuality::Low : kw::window::GraphicsQuality::High;
    if (const std::string error = kw::window::save_settings(dir / "settings.json", settings);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<kw::window::FrontEnd> front;
    try {
        kw::window::FrontEndConfig config;
        config.settings_file = dir / "settings.json";
        config.size = glm::ivec2(1280, 720);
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
    for (auto _ : state)
        frame();
    state.counters["scene_draw_calls"] = front->last_stats().draw_calls;
    state.counters["ui_draw_calls"] = front->last_ui_draw_calls();
    state.counters["shapes"] = front->last_stats().shapes;
}
BENCHMARK(BM_Mission1WindowFrame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
