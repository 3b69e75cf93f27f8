// The whole campaign played headless by the autopilot, from the menu through the twenty
// missions and the wave mode: game seconds per wall second and the slowest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_setup.hpp"
#include "autopilot/autopilot.hpp"
#include "platform/engine/core/log.hpp"
#include "state/flags.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Six hours of frames: a campaign that stalls still ends.
constexpr long kMaxFrames = 6L * 3600L * 60L;

// Plays one campaign per iteration and keeps its own tally, since the library's timing gives only
// a total. Each frame's wall time goes into the sum and the overall maximum, then either into the
// loading total or into the slowest play frame.
void BM_Campaign(benchmark::State& state) {
    kw::engine::Log::set_stream(nullptr);
    const auto dir = std::filesystem::temp_directory_path() / "kw-campaign-bench";
    for (auto _ : state) {
        state.PauseTiming();
        // What an earlier run left here must go before the path reaches make_engine, so that the
        // campaign starts without saved progress.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        kw::state::reset_flags();
        auto engine = kw::app::make_engine(1, dir / "progress.db");
        engine->load_scene_now(engine->build_list().name_at(0));
        kw::autopilot::Autopilot bot(1, true);
        state.ResumeTiming();

        // Frames that load a scene (the mission's with its navigation mesh) apart from play.
        double slowest = 0.0;
        double slowest_play = 0.0;
        double loading = 0.0;
        double wall = 0.0;
        long frames = 0;
        for (; frames < kMaxFrames && !bot.finished(); ++frames) {
            // Load time and scene name are taken before the frame, so that a load during it shows
            // as a difference afterwards.
            const double loaded_at = engine->time().level_load_time;
            const std::string scene = engine->scene_name();
            const auto start = std::chrono::steady_clock::now();
            bot.before_frame(*engine);
            engine->frame(kFrame);
            bot.after_frame(*engine);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, took);
            wall += took;
            // The name alone is not enough: loading the same scene again leaves it equal, and then
            // only the load time tells.
            if (engine->scene_name() != scene || engine->time().level_load_time != loaded_at)
                loading += took;
            else
                slowest_play = std::max(slowest_play, took);
        }
        int completed = 0;
        int wave = 0;
        for (const auto& record : bot.campaign()->records()) {
            completed += record.outcome == "completed" ? 1 : 0;
            wave = std::max(wave, record.wave.value_or(0));
        }
        const double game = engine->time().time;
        state.counters["game_seconds"] = game;
        // The divisor is the sum of the frame times, autopilot calls included: 7200 game seconds
        // in 60 measured seconds give 120.
        state.counters["game_s_per_wall_s"] = game / wall;
        state.counters["slowest_frame_ms"] = slowest * 1000.0;
        state.counters["slowest_play_frame_ms"] = slowest_play * 1000.0;
        state.counters["loading_s"] = loading;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["levels_completed"] = completed;
        state.counters["wave"] = wave;
    }
}
// The counters are assigned, not added up, so with more iterations only the last campaign's
// figures would remain.
BENCHMARK(BM_Campaign)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
