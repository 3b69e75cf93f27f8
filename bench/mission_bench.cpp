// Cost of the real mission scene: loading it (objects, references, its baked navigation mesh)
// and one frame of play. The load runs at level 1 (the first city, as the scene is saved) and 11
// (the set-up switches to the second city and its mesh).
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

std::unique_ptr<kw::engine::Engine> mission_engine(int level = 1) {
    kw::state::flags.levelnum = level;
    kw::state::flags.deathcount = kw::mission::KillTarget(level);
    return kw::app::make_engine(1, bench_save());
}

void BM_LoadMission1(benchmark::State& state) {
    kw::engine::Log::set_stream(nullptr);
    for (auto _ : state) {
        auto engine = mission_engine(static_cast<int>(state.range(0)));
        engine->load_scene_now("Mission1");
        engine->frame(1.0f / 60.0f);  // the set-up, with the mesh of the chosen city
        benchmark::DoNotOptimize(engine->object_count());
    }
}
BENCHMARK(BM_LoadMission1)->Arg(1)->Arg(11)->Unit(benchmark::kMillisecond);

// From the menu into the mission and back in a running engine, as each level of the campaign
// goes: the old scene's objects go and the files have been read before.
void BM_MenuAndMission1(benchmark::State& state) {
    kw::engine::Log::set_stream(nullptr);
    auto engine = mission_engine();
    engine->load_scene_now("Mission1");
    engine->frame(1.0f / 60.0f);
    for (auto _ : state) {
        engine->load_scene("UIScene");
        engine->frame(1.0f / 60.0f);  // the end of this frame loads
        engine->load_scene("Mission1");
        engine->frame(1.0f / 60.0f);
        engine->frame(1.0f / 60.0f);  // the set-up
    }
}
BENCHMARK(BM_MenuAndMission1)->Unit(benchmark::kMillisecond);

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
