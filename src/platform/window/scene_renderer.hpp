#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window/effects_renderer.hpp"
#include "platform/window/frame_capture.hpp"
#include "platform/window/frame_view.hpp"
#include "platform/window/gl_program.hpp"
#include "platform/window/graphics_preset.hpp"
#include "platform/window/scene_shaders.hpp"
#include "platform/window/shape_meshes.hpp"
#include "platform/window/surface_texture_array.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::window {

// World to clip space of the view camera for a framebuffer of `size`; none without a camera.
std::optional<glm::mat4> camera_view_projection(const engine::Engine& engine, glm::vec2 size);

// The scene's ambient colours are intensities in the game's convention; this maps them to the
// share of light that does not come from the sun.
inline constexpr float kAmbientScale = 0.42f;
// The share of a directional light's colour x intensity that a lit face facing it receives.
inline constexpr float kSunScale = 0.75f;

// What one drawn frame cost.
struct SceneStats {
    int draw_calls = 0;
    int shapes = 0;
};

// Draws the engine's render data into the bound framebuffer, in this order: the sun's shadow
// map; opaque shapes, one instanced draw per mesh; the bars of world sliders
// (world_bars); the sky; transparent shapes back to front; the effects' dust and flesh puffs,
// then flames; the player's weapon and its flame in their own depth range. The nearest point
// light (a muzzle flash's) lights the shapes. A camera whose render_scale is below 1 is drawn
// that much smaller off screen and stretched over the target, anew at most at its redraw_rate.
// The shadow map is drawn again only when the sun, its fit or an opaque shape changed. Never
// changes game state. Needs a current OpenGL 3.3 core context for its whole life.
class SceneRenderer {
public:
    explicit SceneRenderer(const GraphicsPreset& preset);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `size` is the framebuffer's, in pixels.
    SceneStats draw(const engine::Engine& engine, glm::ivec2 size, const FrameView& view);

    const GraphicsPreset& preset() const { return preset_; }

private:
    using MeshBatches = std::array<std::vector<ShapeInstance>, kMeshKinds>;
    // One list per pattern and mesh: each pattern has its own program.
    using PatternBatches = std::array<MeshBatches, kPatterns>;
    struct Blended {
        Pattern pattern;
        MeshKind mesh;
        ShapeInstance shape;
    };
    struct Batches {
        PatternBatches opaque;   // every opaque shape: the shadow's casters
        PatternBatches visible;  // the opaque shapes in the view
        PatternBatches first_person;
        // Transparent shapes in drawing order.
        std::vector<Blended> transparent;
        std::vector<EffectInstance> puffs;
        std::vector<EffectInstance> flames;
        std::vector<EffectInstance> first_person_flames;
        glm::vec3 bounds_min{0.0f};
        glm::vec3 bounds_max{0.0f};
        bool any_opaque = false;
    };

    SceneStats draw_view(const engine::Engine& engine, glm::ivec2 size, const FrameView& view);
    void collect(const engine::Engine& engine, glm::vec3 camera, const glm::mat4& view_proj,
                 const FrameView& view);
    // Whether the shadow map already holds these opaque shapes seen from `light_view_proj`.
    bool shadow_map_current(const glm::mat4& light_view_proj);
    glm::mat4 shadow_pass(glm::vec3 sun_direction, glm::vec3 camera, SceneStats& stats);
    // Each pattern's batches with its program, or all with `depth_only` when given; boxes with
    // the faces `cull` names (GL_FRONT, GL_BACK) left out, or none with GL_NONE.
    void draw_batches(const PatternBatches& batches, SceneStats& stats,
                      const GlProgram* depth_only = nullptr, GLenum cull = GL_NONE);
    // Sets a uniform of every shape program.
    template <typename T>
    void set_shapes(const char* uniform, const T& value) const {
        for (const auto& p : shapes_) {
            p->use();
            p->set(uniform, value);
        }
    }

    GraphicsPreset preset_;
    std::array<std::unique_ptr<GlProgram>, kPatterns> shapes_;
    std::unique_ptr<GlProgram> shadow_;
    std::unique_ptr<GlProgram> sky_;
    std::array<std::unique_ptr<ShapeMesh>, kMeshKinds> meshes_;
    // Only for a textured preset.
    std::unique_ptr<SurfaceTextureArray> surfaces_;
    std::unique_ptr<EffectsRenderer> effects_;
    GLuint sky_vao_ = 0;
    GLuint shadow_fbo_ = 0;
    GLuint shadow_texture_ = 0;
    Batches batches_;
    std::vector<ShapeInstance> bars_;  // world bars of this frame
    // What the shadow map was last drawn from.
    std::optional<glm::mat4> shadow_light_;
    PatternBatches shadow_casters_;
    // Where a view of render_scale below 1 is drawn, and when (unscaled seconds) it last was.
    std::unique_ptr<OffscreenTarget> reduced_;
    std::optional<double> reduced_at_;
};

}  // namespace kw::window
