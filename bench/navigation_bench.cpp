/*
 * Times three navigation jobs on one generated city: building its mesh from boxes, reading that
 * mesh back from a baked file, and moving a crowd of agents over it. The boxes come from a fixed
 * seed, so the three benchmarks work on the same geometry and the build and load times can be
 * compared directly. Boxes, baked file and crowd are prepared before the timed loops, which hold
 * only the work being measured and, for the crowd, an untimed step that hands out new
 * destinations.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/navigation/nav_crowd.hpp"
#include "platform/engine/navigation/nav_mesh.hpp"
#include "platform/engine/navigation/nav_mesh_file.hpp"
#include "platform/engine/navigation/nav_mesh_key.hpp"

namespace {

using kw::engine::AgentParams;
using kw::engine::NavArea;
using kw::engine::NavBox;
using kw::engine::NavCrowd;
using kw::engine::NavMesh;
using kw::engine::NavSettings;

// A 200 m × 200 m ground with a 10 × 10 grid of buildings of varied size, streets between.
std::vector<NavBox> city() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> footprint(4.0f, 7.0f);
    std::uniform_real_distribution<float> height(3.0f, 15.0f);
    const glm::quat still(1, 0, 0, 0);
    // Boxes are given by centre and half size: the ground spans -100 to 100 and, centred at -0.5
    // with half height 0.5, has its top at y = 0.
    std::vector<NavBox> boxes = {
        {glm::vec3(0, -0.5f, 0), still, glm::vec3(100, 0.5f, 100), NavArea::Walkable}};
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Half sizes of 4 to 7 m on a 20 m pitch leave at least 6 m of street between
            // neighbours. Using half.y as the centre height stands the building on the ground.
            const glm::vec3 half(footprint(random), height(random), footprint(random));
            const glm::vec3 center(-90.0f + 20.0f * static_cast<float>(column), half.y,
                                   -90.0f + 20.0f * static_cast<float>(row));
            boxes.push_back({center, still, half, NavArea::Walkable});
        }
    }
    return boxes;
}

void BM_BuildCityMesh(benchmark::State& state) {
    const std::vector<NavBox> boxes = city();
    int polygons = 0;
    for (auto _ : state) {
        const auto built = NavMesh::build(boxes, NavSettings{});
        polygons = built.mesh.polygon_count();
        benchmark::DoNotOptimize(polygons);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildCityMesh)->Unit(benchmark::kMillisecond);

// Loading the same mesh from a baked file, with every check a load makes.
void BM_LoadBakedCityMesh(benchmark::State& state) {
    const std::vector<NavBox> boxes = city();
    // The key is computed from the same boxes and settings as the mesh stored under it; a change
    // to one side must be made to the other too, since the read below asks for the mesh by this
    // key.
    const kw::engine::NavMeshKey key = kw::engine::nav_mesh_key(boxes, NavSettings{});
    const auto file = std::filesystem::temp_directory_path() / "kw-navigation-bench.navmesh";
    const std::vector<kw::engine::NavBakedMesh> meshes = {
        {key, NavMesh::build(boxes, NavSettings{}).mesh}};
    if (const std::string error = kw::engine::write_baked_meshes(file, meshes); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int polygons = 0;
    for (auto _ : state) {
        const auto baked = kw::engine::read_baked_mesh(file, key);
        polygons = baked.mesh.polygon_count();
        benchmark::DoNotOptimize(polygons);
    }
    state.counters["polygons"] = polygons;
    // The size has to be read before the file is removed on the next line.
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadBakedCityMesh)->Unit(benchmark::kMillisecond);

// One crowd frame of 100 agents walking the city streets toward random destinations.
void BM_CrowdFrame(benchmark::State& state) {
    const NavMesh mesh = NavMesh::build(city(), NavSettings{}).mesh;
    NavCrowd crowd(mesh);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> street(0, 9);
    std::uniform_real_distribution<float> along(-95.0f, 95.0f);
    // Street centre lines run at -100 + 20k + 10.
    const auto street_point = [&] {
        // Lies midway between two rows of buildings: 3 gives -20, between the centres at -30 and
        // -10. The second draw from street picks the axis the line runs along.
        const float line = -80.0f + 20.0f * static_cast<float>(street(random));
        return (street(random) % 2 == 0) ? glm::vec3(line, 0, along(random))
                                         : glm::vec3(along(random), 0, line);
    };
    std::vector<int> agents;
    for (int i = 0; i < 100; ++i) {
        const int id = crowd.add_agent(street_point(), AgentParams{});
        crowd.set_destination(id, street_point());
        agents.push_back(id);
    }
    // Let the first paths settle so the measured frames are walking frames.
    for (int i = 0; i < 60; ++i)
        crowd.update(1.0f / 60.0f);
    for (auto _ : state) {
        crowd.update(1.0f / 60.0f);
        state.PauseTiming();
        for (int id : agents) {
            // Without new destinations the agents would come to rest one by one and the later
            // frames would measure a standing crowd.
            if (crowd.arrived(id))
                crowd.set_destination(id, street_point());
        }
        state.ResumeTiming();
    }
    int walking = 0;
    for (int id : agents)
        walking += glm::length(crowd.velocity(id)) > 0.5f ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
