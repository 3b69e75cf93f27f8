// Cost of one frame of a 200 m x 200 m city of 100 buildings with 10, 100 and 500 soldiers
// patrolling its streets and running their perception.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_setup.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/waypoint_group.hpp"
#include "soldiers/ai.hpp"

namespace {

using kw::engine::GameObject;

constexpr int kBlocks = 10;         // per side
constexpr float kPitch = 20.0f;     // metres from one block's centre to the next
constexpr float kBuilding = 12.0f;  // footprint side; the streets are 8 m wide
constexpr float kFrame = 1.0f / 60.0f;

void box(kw::engine::Engine& e, const std::string& name, glm::vec3 center, glm::vec3 size,
         int layer, kw::engine::NavRole role) {
    GameObject& o = e.create_object(name);
    o.set_layer(layer);
    o.transform().set_position(center);
    auto& b = o.add_component<kw::engine::BoxCollider>();
    b.size = size;
    b.navigation = role;
}

// The street crossing at grid corner (i, j), between blocks.
glm::vec3 crossing(int i, int j) {
    // The grid is centred on the origin: (0, 0) gives x = z = -100 and (10, 10) gives 100. Only
    // indices 1 to 9 have blocks all round.
    const float origin = -0.5f * kPitch * kBlocks;
    return {origin + kPitch * static_cast<float>(i), 0.0f, origin + kPitch * static_cast<float>(j)};
}

std::unique_ptr<kw::engine::Engine> city(int soldiers) {
    kw::app::register_all_types();
    auto e = std::make_unique<kw::engine::Engine>(kw::engine::EngineConfig{KESTREL_ASSET_DIR, 1});
    kw::app::add_engine_systems(*e);
    // Leaves 5 m of ground beyond the outer crossings; the slab's top is at y = 0, the crossings'
    // height.
    const float side = kPitch * kBlocks + 10.0f;
    box(*e, "Ground", {0, -0.5f, 0}, {side, 1, side}, 0, kw::engine::NavRole::Walkable);
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            // Repeatable heights from 8 m to 28 m: block (2, 3) gives 23 % 5 = 3, so 23 m.
            const float height = 8.0f + static_cast<float>((i * 7 + j * 3) % 5) * 5.0f;
            // Half a pitch on from the crossing, the building spans 4 m to 16 m on each axis,
            // which keeps the crossings in mid-street; half the height puts its base on the
            // ground.
            const glm::vec3 c =
                crossing(i, j) + glm::vec3(0.5f * kPitch, 0.5f * height, 0.5f * kPitch);
            box(*e, "Building", c, {kBuilding, height, kBuilding}, 10,
                kw::engine::NavRole::Obstacle);
        }
    }
    e->create_object("NPC Manager").add_component<kw::framework::SoldierRegistry>();
    e->spawn(e->prefabs().get("PlayerRig"), crossing(0, 0) + glm::vec3(0, 0, 0), {1, 0, 0, 0});
    // Comes after the last box, so that the mesh takes in the ground and every building, and
    // before any soldier patrols on it.
    e->system<kw::engine::NavigationSystem>()->rebuild();

    // Each soldier patrols one street between two crossings.
    nlohmann::json definition = *e->prefabs().get("Guard_Rifleman").definition;
    // Changes a copy, not the shared prefab. Soldiers spawn inactive so that each has its waypoint
    // group before set_active starts it.
    definition["active"] = false;
    const kw::engine::Prefab inactive{"Guard_Rifleman",
                                      std::make_shared<const nlohmann::json>(definition)};
    for (int n = 0; n < soldiers; ++n) {
        // Start crossings repeat every 81 soldiers, but 81 is odd, so soldier 81 leaves soldier
        // 0's crossing (1, 1) along the other axis. Soldier 162 gets soldier 0's street again,
        // starting 1/7 of the way along.
        const int i = 1 + n % (kBlocks - 1);
        const int j = 1 + (n / (kBlocks - 1)) % (kBlocks - 1);
        const bool along_x = n % 2 == 0;
        GameObject& group = e->create_object("Street");
        const glm::vec3 a = crossing(i, j);
        // At the last inner crossing the street runs backwards: soldier 8 starts at i = 9 and
        // heads for i = 8, not the city's edge.
        const glm::vec3 b = along_x ? crossing(i + 1 > kBlocks - 1 ? i - 1 : i + 1, j)
                                    : crossing(i, j + 1 > kBlocks - 1 ? j - 1 : j + 1);
        e->create_object("A", &group).transform().set_position(a);
        e->create_object("B", &group).transform().set_position(b);
        auto& waypoints = group.add_component<kw::framework::WaypointGroup>();
        const float t = static_cast<float>(n % 7) / 7.0f;
        GameObject& s = e->spawn(inactive, a + (b - a) * t, {1, 0, 0, 0});
        auto* ai = s.get_component<kw::soldiers::AI>();
        ai->waypointGroup = &waypoints;
        s.set_active(true);
    }
    // Past the spawn routine's second: every soldier patrols.
    for (int f = 0; f < 120; ++f)
        e->frame(kFrame);
    return e;
}

void BM_SoldiersFrame(benchmark::State& state) {
    kw::engine::Log::set_stream(nullptr);
    auto e = city(static_cast<int>(state.range(0)));
    for (auto _ : state)
        e->frame(kFrame);
    state.counters["soldiers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SoldiersFrame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
