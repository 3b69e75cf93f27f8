// Cost of the real mission scene: loading it (objects, references, navigation-mesh build) and
// one frame of play.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_setup.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/log.hpp"
#include "state/flags.hpp"

namespace {

std::filesystem::path bench_save() {
    const auto dir = std::filesystem::temp_directory_path() / "kw-mission-bench";
    std::filesystem::create_directories(dir);
    return dir / "progress.db";
}

std::unique_ptr<kw::engine::Engine> mission_engine() {
    kw::state::flags.levelnum = 1;
    kw::state::flags.deathcount = kw::mission::KillTarget(1);
    return kw::app::make_engine(1, bench_save());
}

void BM_LoadMission1(benchmark::State& state) {
    kw::engine::Log::set_stream(nullptr);
    for (auto _ : state) {
        auto engine = mission_engine();
        engine->load_scene_now("Mission1");
        engine->frame(1.0f / 60.0f);  // the set-up, with its mesh rebuild for the chosen city
        benchmark::DoNotOptimize(engine->object_count());
    }
}
BENCHMARK(BM_LoadMission1)->Unit(benchmark::kMillisecond);

void BM_Mission1Frame(benchmark::State& state) {
    kw::engine::Log::set_stream(nullptr);
    auto engine = mission_engine();
    engine->load_scene_now("Mission1");
    for (int i = 0; i < 60; ++i)
        engine->frame(1.0f / 60.0f);
    for (auto _ : state)
        engine->frame(1.0f / 60.0f);
}
BENCHMARK(BM_Mission1Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
