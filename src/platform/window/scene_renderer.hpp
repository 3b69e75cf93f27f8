#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window/effects_renderer.hpp"
#include "platform/window/frame_view.hpp"
#include "platform/window/gl_program.hpp"
#include "platform/window/settings.hpp"
#include "platform/window/shape_meshes.hpp"
#include "platform/window/surface_texture_array.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::window {

// World to clip space of the view camera for a framebuffer of `size`; none without a camera.
std::optional<glm::mat4> camera_view_projection(const engine::Engine& engine, glm::vec2 size);

// What one drawn frame cost.
struct SceneStats {
    int draw_calls = 0;
    int shapes = 0;
};

// Draws the engine's render data into the bound framebuffer, in this order: the sun's shadow
// map; opaque shapes, one instanced draw per shape kind; the bars of world sliders
// (world_bars); the sky; transparent shapes back to front; the effects' dust and flesh puffs,
// then flames; the player's weapon and its flame in their own depth range. The nearest point
// light (a muzzle flash's) lights the shapes. Never changes game state. Needs a current OpenGL
// 3.3 core context for its whole life.
class SceneRenderer {
public:
    explicit SceneRenderer(GraphicsQuality quality);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `size` is the framebuffer's, in pixels.
    SceneStats draw(const engine::Engine& engine, glm::ivec2 size, const FrameView& view);

    GraphicsQuality quality() const { return quality_; }

private:
    struct Batches {
        std::array<std::vector<ShapeInstance>, kMeshKinds> opaque;
        std::array<std::vector<ShapeInstance>, kMeshKinds> first_person;
        // Transparent shapes in drawing order, with their mesh.
        std::vector<std::pair<MeshKind, ShapeInstance>> transparent;
        std::vector<EffectInstance> puffs;
        std::vector<EffectInstance> flames;
        std::vector<EffectInstance> first_person_flames;
        glm::vec3 bounds_min{0.0f};
        glm::vec3 bounds_max{0.0f};
        bool any_opaque = false;
    };

    void collect(const engine::Engine& engine, glm::vec3 camera, const FrameView& view);
    glm::mat4 shadow_pass(glm::vec3 sun_direction, glm::vec3 camera, SceneStats& stats);
    void draw_batches(std::array<std::vector<ShapeInstance>, kMeshKinds>& batches,
                      SceneStats& stats);

    GraphicsQuality quality_;
    std::unique_ptr<GlProgram> shapes_;
    std::unique_ptr<GlProgram> shadow_;
    std::unique_ptr<GlProgram> sky_;
    std::array<std::unique_ptr<ShapeMesh>, kMeshKinds> meshes_;
    // Only at high quality.
    std::unique_ptr<SurfaceTextureArray> surfaces_;
    std::unique_ptr<EffectsRenderer> effects_;
    GLuint sky_vao_ = 0;
    GLuint shadow_fbo_ = 0;
    GLuint shadow_texture_ = 0;
    Batches batches_;
    std::vector<ShapeInstance> bars_;  // world bars of this frame
};

}  // namespace kw::window
