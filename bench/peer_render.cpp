// The shared render workload on our renderer: the peer scene's city of boxes (the ground, the
// buildings in six colours) and N agent boxes going back and forth on fixed lines, lit by one
// sun with its shadow map, in linear fog, seen from the player's roof at 1280 x 720 with vsync
// off. Each box is an object with a shape renderer, the light and the camera are components,
// the fog and ambient light are the scene's render settings: the window's front end draws them
// as it draws a mission, at the medium graphics quality (a 2048-texel shadow map, no
// anti-aliasing, the full window size).
//
//   PEERS_SCENE=scene.json PEERS_AGENTS=N [PEERS_SHOT=shot.png] bench_peer_render
//
// Prints one line: RESULT impl=ours n=N setup_ms=.. mean_ms=.. p95_ms=.. frames=.. draw_calls=..
// (set-up from the parsed scene to the first frame; frame figures over the measured frames
// after the warm-up, from the start of one frame to the start of the next, the swap and the
// finished drawing included; the draw calls of the last frame). With PEERS_SHOT it then writes
// the last measured frame to that PNG. Needs a display.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame_times.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/light.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/gl.hpp"
#include "platform/window/settings.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using kw::engine::Component;
using kw::engine::GameObject;

constexpr glm::vec3 kBuildingColors[] = {{0.76f, 0.70f, 0.60f}, {0.60f, 0.62f, 0.66f},
                                         {0.70f, 0.44f, 0.34f}, {0.86f, 0.83f, 0.76f},
                                         {0.44f, 0.51f, 0.58f}, {0.56f, 0.60f, 0.46f}};
constexpr glm::vec3 kGroundColor{0.50f, 0.50f, 0.47f};
constexpr glm::vec3 kAgentColor{0.85f, 0.15f, 0.10f};
constexpr glm::vec3 kSkyColor{0.62f, 0.74f, 0.86f};
constexpr glm::vec3 kAgentSize{0.5f, 1.8f, 0.5f};
constexpr float kAgentSpeed = 1.5f;  // metres per second

// The file's points are right-handed (y up), as the peer engines read them; our world is
// left-handed, so z turns round and the picture is not mirrored.
glm::vec3 world_of(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), -j.at(2).get<float>()};
}

// A box's size is a length along each axis, whichever way z points.
glm::vec3 size_of(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

// Goes back and forth between its start and its first target at the workload's time, which
// frame f (0-based) shows at f x dt, through any wall in the way.
class Shuttle : public Component {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    double dt = 1.0 / 60.0;

protected:
    void update() override {
        const double t = static_cast<double>(engine().time().frame_count - 1) * dt;
        const glm::vec3 along = to - from;
        const double length = glm::length(along);
        glm::vec3 at = from;
        if (length > 0.0) {
            const double w = std::fmod(kAgentSpeed * t, 2.0 * length);
            const double m = w <= length ? w : 2.0 * length - w;
            at = from + along * static_cast<float>(m / length);
        }
        transform().set_position(at + glm::vec3(0.0f, kAgentSize.y * 0.5f, 0.0f));
    }
};

GameObject& add_box(kw::engine::Engine& engine, const std::string& name, glm::vec3 center,
                    glm::vec3 size, glm::vec3 color) {
    GameObject& o = engine.create_object(name);
    o.transform().set_position(center);
    auto& shape = o.add_component<kw::engine::ShapeRenderer>();
    shape.shape = kw::engine::Shape::Box;
    shape.size = size;
    shape.color = glm::vec4(color, 1.0f);
    return o;
}

// Light, fog and ambient light as the workload defines them, in the renderer's units: the sun
// lights a face turned to it at 1, the ambient light is the sky's colour x 0.4.
nlohmann::json render_settings() {
    const glm::vec3 ambient = kSkyColor * 0.4f / kw::window::kAmbientScale;
    const auto rgb = [](glm::vec3 c) { return nlohmann::json::array({c.r, c.g, c.b}); };
    return {{"ambient_mode", "Flat"},     {"ambient_sky", rgb(ambient)}, {"fog", true},
            {"fog_mode", "Linear"},       {"fog_start", 20.0},           {"fog_end", 200.0},
            {"fog_color", rgb(kSkyColor)}};
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

int main() {
    const std::string scene_file = env("PEERS_SCENE");
    const std::string agents_text = env("PEERS_AGENTS");
    const std::filesystem::path shot = env("PEERS_SHOT");
    if (scene_file.empty() || agents_text.empty()) {
        std::cerr << "usage: PEERS_SCENE=scene.json PEERS_AGENTS=N [PEERS_SHOT=file.png] "
                     "bench_peer_render\n";
        return 2;
    }
    std::ifstream in(scene_file);
    if (!in) {
        std::cerr << "bench_peer_render: cannot open " << scene_file << "\n";
        return 2;
    }
    kw::engine::Log::set_stream(&std::cerr);
    const auto dir = std::filesystem::temp_directory_path() / "kw-peer-render";
    std::filesystem::create_directories(dir);
    kw::window::Settings settings;
    settings.quality = kw::window::GraphicsQuality::Medium;
    settings.vsync = false;
    if (const std::string error = kw::window::save_settings(dir / "settings.json", settings);
        !error.empty()) {
        std::cerr << "bench_peer_render: " << error << "\n";
        return 1;
    }
    std::unique_ptr<kw::window::FrontEnd> front;
    try {
        kw::window::FrontEndConfig config;
        config.settings_file = dir / "settings.json";
        config.size = glm::ivec2(1280, 720);
        config.paced = false;
        front = std::make_unique<kw::window::FrontEnd>(config);
    } catch (const kw::window::WindowUnavailable& e) {
        std::cerr << "bench_peer_render: " << e.what() << "\n";
        return 1;
    }
    kw::engine::Engine engine;
    kw::engine::render_module().add_systems(engine);

    const nlohmann::json scene = nlohmann::json::parse(in);
    const std::size_t n = std::min<std::size_t>(std::strtoul(agents_text.c_str(), nullptr, 10),
                                                scene.at("agents").size());
    const double dt = scene.at("frames").at("dt").get<double>();
    const int warmup = scene.at("frames").at("warmup").get<int>();
    const int measured = scene.at("frames").at("measured").get<int>();

    const auto setup_start = Clock::now();
    const nlohmann::json render = render_settings();
    engine.system<kw::engine::RenderSystem>()->read_settings(&render);
    const auto& ground = scene.at("ground");
    add_box(engine, "Ground", world_of(ground.at("center")), size_of(ground.at("size")),
            kGroundColor);
    std::size_t building = 0;
    for (const auto& box : scene.at("buildings")) {
        add_box(engine, "Building " + std::to_string(building), world_of(box.at("center")),
                size_of(box.at("size")), kBuildingColors[building % 6]);
        ++building;
    }
    const auto& street_points = scene.at("street_points");
    for (std::size_t i = 0; i < n; ++i) {
        const auto& entry = scene.at("agents").at(i);
        const glm::vec3 start = world_of(entry.at("start"));
        GameObject& o =
            add_box(engine, "Agent " + std::to_string(i), start, kAgentSize, kAgentColor);
        auto& shuttle = o.add_component<Shuttle>();
        shuttle.from = start;
        shuttle.to = world_of(street_points.at(entry.at("first_target").get<std::size_t>()));
        shuttle.dt = dt;
    }
    GameObject& sun = engine.create_object("Sun");
    sun.transform().set_rotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0.45f, -0.8f, -0.4f)), glm::vec3(0, 1, 0)));
    auto& light = sun.add_component<kw::engine::Light>();
    light.light_type = kw::engine::LightType::Directional;
    light.intensity = 1.0f / kw::window::kSunScale;
    GameObject& eye = engine.create_object("Camera");
    eye.set_tag("MainCamera");
    const glm::vec3 player = world_of(scene.at("player"));
    eye.transform().set_position(player);
    eye.transform().set_rotation(glm::quatLookAtLH(glm::normalize(-player), glm::vec3(0, 1, 0)));
    auto& camera = eye.add_component<kw::engine::Camera>();
    camera.field_of_view = 60.0f;
    camera.near_clip = 0.1f;
    camera.far_clip = 500.0f;
    camera.clear_flags = kw::engine::CameraClear::SolidColor;
    camera.background_color = glm::vec4(kSkyColor, 1.0f);
    const double setup_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - setup_start).count();

    const kw::window::FrameView view;
    auto frame = [&] {
        front->poll(engine, view);
        engine.frame(static_cast<float>(dt));
        front->present(engine, view, static_cast<float>(dt));
        glFinish();
    };
    for (int i = 0; i < warmup; ++i)
        frame();
    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<std::size_t>(measured));
    auto start = Clock::now();
    for (int i = 0; i < measured; ++i) {
        frame();
        const auto next = Clock::now();
        frame_ms.push_back(std::chrono::duration<double, std::milli>(next - start).count());
        start = next;
    }
    const kw::bench::FrameFigures figures = kw::bench::frame_figures(frame_ms);
    std::printf(
        "RESULT impl=ours n=%zu setup_ms=%.3f mean_ms=%.4f p95_ms=%.4f frames=%d draw_calls=%d\n",
        n, setup_ms, figures.mean_ms, figures.p95_ms, measured, front->last_stats().draw_calls);
    std::fflush(stdout);
    if (!shot.empty()) {
        if (const std::string error = front->present_with_screenshot(engine, view, shot);
            !error.empty()) {
            std::cerr << "bench_peer_render: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
