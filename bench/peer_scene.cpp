// The shared peer workload on our engine, used the way game code uses it: a city of static box
// colliders marked walkable, N objects with a navigation agent and a component that walks from
// street point to street point and casts one line-of-sight ray a frame through the physics
// queries (queued for the frame's batch), stepped by Engine::frame(1/60) with the program's
// systems.
//
//   bench_peer_scene --scene scene.json --agents N [--query-threads T]
//
// T: threads for the frame's batch of sight lines and the crowd's passes (default: the physics
// world's).
// Prints one line: RESULT impl=ours n=N setup_ms=.. mean_ms=.. p95_ms=.. frames=.. visible_rays=..
// trips=.. (set-up from the parsed scene to the first frame; frame figures over the measured
// frames after the warm-up).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "frame_times.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_system.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using kw::engine::Component;
using kw::engine::Engine;
using kw::engine::GameObject;

glm::vec3 vec3_of(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

struct Tally {
    long long visible_rays = 0;
    long long trips = 0;
    bool counting = false;
};

// Walks its trips and looks at the player once a frame, after the agents have moved.
class Walker : public Component {
public:
    const std::vector<glm::vec3>* street_points = nullptr;
    std::size_t first_target = 0;
    glm::vec3 player{0.0f};
    float eye_height = 1.6f;
    float arrive_distance = 0.3f;
    Tally* tally = nullptr;
    kw::engine::NavMeshAgent* agent = nullptr;
    kw::engine::PhysicsSystem* physics = nullptr;

    glm::vec3 target() const {
        return (*street_points)[(first_target + trip_) % street_points->size()];
    }

protected:
    void late_update() override {
        const glm::vec3 at = transform().position();
        const glm::vec3 to = target();
        const glm::vec2 apart(to.x - at.x, to.z - at.z);
        if (glm::dot(apart, apart) <= arrive_distance * arrive_distance) {
            ++trip_;
            if (tally->counting)
                ++tally->trips;
            agent->set_destination(target());
        }
        // The frame's sight lines go as one batch at its end.
        physics->queue_linecast(*this, {at + glm::vec3(0, eye_height, 0), player},
                                [this](const std::optional<kw::engine::RaycastHit>& hit) {
                                    if (!hit && tally->counting)
                                        ++tally->visible_rays;
                                });
    }

private:
    std::size_t trip_ = 0;
};

int usage() {
    std::cerr << "usage: bench_peer_scene --scene FILE --agents N [--query-threads T]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene_file;
    long agents = -1;
    long query_threads = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--scene")
            scene_file = argv[i + 1];
        else if (option == "--agents")
            agents = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--query-threads")
            query_threads = std::strtol(argv[i + 1], nullptr, 10);
        else
            return usage();
    }
    if (scene_file.empty() || agents < 0)
        return usage();
    std::ifstream in(scene_file);
    if (!in) {
        std::cerr << "bench_peer_scene: cannot open " << scene_file << "\n";
        return 2;
    }
    const nlohmann::json scene = nlohmann::json::parse(in);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(agents), scene.at("agents").size());

    kw::engine::Log::set_stream(&std::cerr);
    kw::app::register_all_types();
    Engine engine;
    kw::app::add_engine_systems(engine);
    auto& physics = *engine.system<kw::engine::PhysicsSystem>();
    auto& navigation = *engine.system<kw::engine::NavigationSystem>();
    if (query_threads >= 0)
        physics.world().set_query_threads(static_cast<unsigned>(query_threads));

    std::vector<glm::vec3> street_points;
    for (const auto& p : scene.at("street_points"))
        street_points.push_back(vec3_of(p));
    const glm::vec3 player = vec3_of(scene.at("player"));
    const auto& agent_settings = scene.at("agent");
    const float eye_height = scene.at("eye_height").get<float>();
    const float dt = scene.at("frames").at("dt").get<float>();
    const int warmup = scene.at("frames").at("warmup").get<int>();
    const int measured = scene.at("frames").at("measured").get<int>();
    Tally tally;

    const auto setup_start = Clock::now();
    auto add_box = [&](const std::string& name, const nlohmann::json& box) {
        GameObject& o = engine.create_object(name);
        o.transform().set_position(vec3_of(box.at("center")));
        auto& collider = o.add_component<kw::engine::BoxCollider>();
        collider.size = vec3_of(box.at("size"));
        collider.navigation = kw::engine::NavRole::Walkable;
    };
    add_box("Ground", scene.at("ground"));
    int building = 0;
    for (const auto& box : scene.at("buildings"))
        add_box("Building " + std::to_string(building++), box);
    // The player's view, as in a mission: the crowd steers at full quality near it.
    GameObject& view = engine.create_object("Player View");
    view.set_tag("MainCamera");
    view.transform().set_position(player);
    nlohmann::json settings = scene.at("navmesh");
    navigation.read_settings(&settings);
    navigation.rebuild();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& entry = scene.at("agents").at(i);
        GameObject& o = engine.create_object("Agent " + std::to_string(i));
        o.transform().set_position(vec3_of(entry.at("start")));
        auto& agent = o.add_component<kw::engine::NavMeshAgent>();
        agent.radius = agent_settings.at("radius").get<float>();
        agent.height = agent_settings.at("height").get<float>();
        agent.speed = agent_settings.at("max_speed").get<float>();
        agent.acceleration = agent_settings.at("max_acceleration").get<float>();
        auto& walker = o.add_component<Walker>();
        walker.street_points = &street_points;
        walker.first_target = entry.at("first_target").get<std::size_t>();
        walker.player = player;
        walker.eye_height = eye_height;
        walker.arrive_distance = agent_settings.at("arrive_distance").get<float>();
        walker.tally = &tally;
        walker.agent = &agent;
        walker.physics = &physics;
        agent.set_destination(walker.target());
    }
    const double setup_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - setup_start).count();

    for (int i = 0; i < warmup; ++i)
        engine.frame(dt);
    tally.counting = true;
    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<std::size_t>(measured));
    for (int i = 0; i < measured; ++i) {
        const auto start = Clock::now();
        engine.frame(dt);
        frame_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const kw::bench::FrameFigures figures = kw::bench::frame_figures(frame_ms);
    std::printf(
        "RESULT impl=ours n=%zu setup_ms=%.3f mean_ms=%.4f p95_ms=%.4f frames=%d "
        "visible_rays=%lld trips=%lld\n",
        n, setup_ms, figures.mean_ms, figures.p95_ms, measured, tally.visible_rays, tally.trips);
    return 0;
}
