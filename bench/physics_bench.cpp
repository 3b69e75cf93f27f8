// Cost of the physics casts that hitscan weapons and soldier sight make, in a city block of
// 100 buildings on a ground plane. The "Bullet" variants build the same city of kinematic bodies,
// which the queries leave to Bullet, to compare it with the static bodies' own hierarchy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "platform/engine/physics/physics_world.hpp"

namespace {

using kw::engine::BodyDesc;
using kw::engine::BodyKind;
using kw::engine::PhysicsWorld;

constexpr int kCasts = 1000;

// 10 × 10 buildings on a 20 m grid with streets between them, sizes varied from a fixed seed.
void build_city(PhysicsWorld& world, BodyKind kind = BodyKind::Static) {
    BodyDesc ground;
    ground.kind = kind;
    ground.shape.size = {400, 1, 400};
    ground.position = {0, -0.5f, 0};
    world.add_body(ground);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> footprint(6.0f, 14.0f);
    std::uniform_real_distribution<float> height(4.0f, 40.0f);
    for (int x = 0; x < 10; ++x) {
        for (int z = 0; z < 10; ++z) {
            BodyDesc building;
            building.shape.size = {footprint(random), height(random), footprint(random)};
            building.position = {-90.0f + 20.0f * static_cast<float>(x),
                                 building.shape.size.y / 2.0f,
                                 -90.0f + 20.0f * static_cast<float>(z)};
            building.layer = 1;
            building.kind = kind;
            world.add_body(building);
        }
    }
}

struct Cast {
    glm::vec3 origin;
    glm::vec3 direction;
};

// Street-level origins (on the grid lines between buildings), directions uniform on the sphere.
std::vector<Cast> make_casts() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(-100.0f, 100.0f);
    std::uniform_int_distribution<int> street(0, 10);
    std::normal_distribution<float> axis(0.0f, 1.0f);
    std::vector<Cast> casts;
    for (int i = 0; i < kCasts; ++i) {
        const float line = -100.0f + 20.0f * static_cast<float>(street(random));
        const glm::vec3 origin = i % 2 == 0 ? glm::vec3(line, 1.6f, along(random))
                                            : glm::vec3(along(random), 1.6f, line);
        glm::vec3 direction{axis(random), axis(random), axis(random)};
        casts.push_back({origin, glm::normalize(direction)});
    }
    return casts;
}

void BM_RayCastAll(benchmark::State& state) {
    PhysicsWorld world;
    build_city(world, state.range(0) != 0 ? BodyKind::Kinematic : BodyKind::Static);
    const auto casts = make_casts();
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const Cast& cast : casts) {
            hits += world.ray_cast_all(cast.origin, cast.direction, 300.0f).size();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
    state.counters["us_per_cast"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kCasts),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["hits_per_cast"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * kCasts);
}
BENCHMARK(BM_RayCastAll)->ArgName("bullet")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RayCastNearest(benchmark::State& state) {
    PhysicsWorld world;
    build_city(world, state.range(0) != 0 ? BodyKind::Kinematic : BodyKind::Static);
    const auto casts = make_casts();
    for (auto _ : state) {
        for (const Cast& cast : casts) {
            benchmark::DoNotOptimize(world.ray_cast(cast.origin, cast.direction, 300.0f));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
}
BENCHMARK(BM_RayCastNearest)->ArgName("bullet")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One batch of line tests from street level to a rooftop, as a frame of sight lines, on 1..8
// query threads (a batch wakes a helper only for every 384 lines).
void BM_LineTestBatch(benchmark::State& state) {
    PhysicsWorld world;
    build_city(world);
    world.set_query_threads(static_cast<unsigned>(state.range(0)));
    std::vector<kw::engine::LineQuery> lines;
    const auto casts = make_casts();
    for (std::int64_t i = 0; i < state.range(1); ++i) {
        const Cast& cast = casts[static_cast<std::size_t>(i) % casts.size()];
        lines.push_back({cast.origin, glm::vec3(0.0f, 41.6f, 0.0f)});
    }
    std::vector<std::optional<kw::engine::Hit>> answers(lines.size());
    for (auto _ : state) {
        world.line_tests(lines, answers);
        benchmark::DoNotOptimize(answers.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_LineTestBatch)
    ->ArgNames({"threads", "lines"})
    ->ArgsProduct({{1, 2, 4, 8}, {500, 4000}})
    ->Unit(benchmark::kMicrosecond);

// Rebuilding the static hierarchy after a static body changed (here its layer), with the
// query that triggers it.
void BM_StaticRebuild(benchmark::State& state) {
    PhysicsWorld world;
    build_city(world);
    const kw::engine::BodyId changed = world.add_body(BodyDesc{});
    int layer = 0;
    for (auto _ : state) {
        layer = 1 - layer;
        world.set_layer(changed, layer);
        benchmark::DoNotOptimize(world.ray_cast({0, 1.6f, -95.0f}, {0, 0, 1}, 300.0f));
    }
}
BENCHMARK(BM_StaticRebuild)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAll(benchmark::State& state) {
    PhysicsWorld world;
    build_city(world);
    const auto casts = make_casts();
    const float radius = static_cast<float>(state.range(0)) / 100.0f;
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const Cast& cast : casts) {
            hits += world.sphere_cast_all(cast.origin, radius, cast.direction, 300.0f).size();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
    state.counters["hits_per_cast"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * kCasts);
}
BENCHMARK(BM_SphereCastAll)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_LineTest(benchmark::State& state) {
    PhysicsWorld world;
    build_city(world, state.range(0) != 0 ? BodyKind::Kinematic : BodyKind::Static);
    const auto casts = make_casts();
    for (auto _ : state) {
        for (const Cast& cast : casts) {
            benchmark::DoNotOptimize(
                world.line_test(cast.origin, cast.origin + cast.direction * 60.0f));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
}
BENCHMARK(BM_LineTest)->ArgName("bullet")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
