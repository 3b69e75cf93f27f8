#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/engine/render/debug_draw.hpp"
#include "platform/engine/render/effects.hpp"
#include "platform/engine/render/material.hpp"

namespace kw::engine {

class Engine;
class ShapeRenderer;

enum class AmbientMode { Skybox, Trilight, Flat };
// Linear: none at fog_start metres from the camera, full at fog_end; Exponential: 1 - e^(-d x
// fog_density).
enum class FogMode { Linear, Exponential };

// What lights the scene besides its lights.
struct Environment {
    MaterialRef sky_material;  // null: the window clears to ambient_sky
    AmbientMode ambient_mode = AmbientMode::Skybox;
    glm::vec4 ambient_sky{0.5f, 0.55f, 0.6f, 1.0f};
    glm::vec4 ambient_equator{0.4f, 0.4f, 0.4f, 1.0f};
    glm::vec4 ambient_ground{0.2f, 0.18f, 0.15f, 1.0f};
    bool fog = false;
    glm::vec4 fog_color{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fog_mode = FogMode::Exponential;
    float fog_density = 0.01f;  // exponential fog, per metre
    float fog_start = 0.0f;     // linear fog, metres
    float fog_end = 300.0f;
};

// A screenshot the window writes after drawing the frame: a PNG at `resolution_multiplier`
// times the window size.
struct CaptureRequest {
    std::filesystem::path file;
    int resolution_multiplier = 1;
};

// The render data of the running scene: its materials, sky and ambient light, fog, the debug
// shapes of the frame, the particles of its effects and the screenshots asked for. The window reads
// it after each frame; headless runs keep it as state.
//
// Scene settings block "render" (every key optional; a scene without it gets the defaults and
// no materials):
//   {"materials": {"Sky": {"color": [r, g, b(, a)], "render_queue": 1000, "shader": "Skybox"}},
//    "sky_material": "Sky", "ambient_mode": "Skybox" | "Trilight" | "Flat",
//    "ambient_sky": [r, g, b], "ambient_equator": [...], "ambient_ground": [...],
//    "fog": false, "fog_color": [...], "fog_mode": "Exponential" | "Linear", "fog_density": 0.01,
//    "fog_start": 0, "fog_end": 300, "debug_draw": false}
// (a linear fog's end is held beyond its start)
// The materials renderers name in the scene must be among these, else the load fails.
class RenderSystem : public System {
public:
    // `engine` must outlive the system (the engine owns it).
    explicit RenderSystem(const Engine& engine) : engine_(&engine) {}

    MaterialLibrary& materials() { return materials_; }
    const MaterialLibrary& materials() const { return materials_; }

    const Environment& environment() const { return environment_; }
    MaterialRef sky_material() const { return environment_.sky_material; }
    // A material of the library; an unknown name logs one line, changes nothing and gives false.
    bool set_sky_material(std::string_view name);
    // Any material, or null for none.
    void set_sky_material(MaterialRef material) { environment_.sky_material = std::move(material); }
    void set_ambient_mode(AmbientMode mode) { environment_.ambient_mode = mode; }
    void set_ambient_sky(glm::vec4 color) { environment_.ambient_sky = color; }
    void set_ambient_equator(glm::vec4 color) { environment_.ambient_equator = color; }
    void set_ambient_ground(glm::vec4 color) { environment_.ambient_ground = color; }
    void set_fog(bool on) { environment_.fog = on; }

    // Debug shapes for this frame, world space, metres.
    void debug_line(glm::vec3 a, glm::vec3 b, glm::vec4 color);
    // From `origin` to origin + direction.
    void debug_ray(glm::vec3 origin, glm::vec3 direction, glm::vec4 color);
    void debug_sphere(glm::vec3 center, float radius, glm::vec4 color);
    void debug_text(glm::vec3 at, std::string text, glm::vec4 color);
    // Whether the debug drawing (the gizmo pass and the overlays) is shown: the scene's
    // "debug_draw" setting unless the program switched it (a key, a command-line flag).
    bool debug_draw() const { return debug_draw_override_.value_or(debug_draw_scene_); }
    void set_debug_draw(bool on) { debug_draw_override_ = on; }
    // The shapes added during the current frame (its hooks and the gizmo pass after it).
    const std::vector<DebugShape>& debug_shapes() const;

    // The scene's particles (impact dust, flesh puffs); a scene load clears them.
    Effects& effects() { return effects_; }
    const Effects& effects() const { return effects_; }

    // Screenshots asked for and not yet taken by a renderer, oldest first.
    const std::vector<CaptureRequest>& pending_captures() const { return captures_; }
    void request_capture(CaptureRequest request);
    // Hands the pending screenshots to the renderer that writes them.
    std::vector<CaptureRequest> take_captures();
    // The window attaches itself; without a renderer each request logs that it is not written.
    void set_renderer_attached(bool attached) { renderer_attached_ = attached; }
    bool renderer_attached() const { return renderer_attached_; }

    // A renderer of a scene being read, to bind to that scene's materials when its settings
    // are read. `where` ("<object path>: MeshRenderer.materials") names it in errors.
    void queue_binding(ShapeRenderer& renderer, std::string where);

    std::string_view settings_key() const override { return "render"; }
    // Throws std::invalid_argument for a bad block or a renderer naming a material the block
    // does not declare; then nothing changes.
    void read_settings(const nlohmann::json* settings) override;
    void scene_loaded() override { effects_.clear(); }
    void frame_step(float dt) override { effects_.step(dt); }
    void end_of_frame() override;

private:
    struct Binding {
        Ref<ShapeRenderer> renderer;
        std::string where;
    };

    const Engine* engine_;
    MaterialLibrary materials_;
    Environment environment_;
    DebugDrawList debug_;
    Effects effects_;
    std::vector<CaptureRequest> captures_;
    bool renderer_attached_ = false;
    bool debug_draw_scene_ = false;
    std::optional<bool> debug_draw_override_;
    std::vector<Binding> bindings_;
};

// Asks for a screenshot of the next drawn frame as a PNG at `file`, `resolution_multiplier`
// (>= 1; smaller counts as 1) times the window size. Headless, the request is kept in
// pending_captures() and a log line says that no renderer is attached; no file is written.
void capture_screenshot(Engine& engine, std::filesystem::path file, int resolution_multiplier = 1);

}  // namespace kw::engine
