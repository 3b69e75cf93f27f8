#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/window/gl.hpp"
#include "platform/window/gl_program.hpp"

namespace kw::engine {
struct Particle;
class ShapeRenderer;
}  // namespace kw::engine

namespace kw::window {

// One quad of an effect (effect_shaders.hpp).
struct EffectInstance {
    glm::vec4 center_size{0.0f};  // xyz world; w: width in metres
    glm::vec4 color{1.0f};
    glm::vec4 axis_kind{0.0f};  // xyz: a tongue's axis; w: the kind
    glm::vec4 params{0.0f};     // x: a seed in 0..1 for the flame's shape; y: a tongue's length
};

// The particle as a puff: it fades out and grows over its life.
EffectInstance puff_of(const engine::Particle& particle);
// A "Flame" renderer as its two quads, the burst and the tongue along the object's forward;
// `seed` (0..1) shapes this frame's flicker.
void flame_of(const engine::ShapeRenderer& renderer, float seed, std::vector<EffectInstance>& out);

// Draws effect quads with one instanced draw call per list. Needs a current OpenGL 3.3 core
// context for its whole life.
class EffectsRenderer {
public:
    EffectsRenderer();
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    // With the depth test of the caller and no depth writes; `glow` adds light (fire), else the
    // quads blend over what lies behind them (dust). Returns the draw calls made (0 or 1).
    int draw(const std::vector<EffectInstance>& quads, const glm::mat4& view_proj,
             const glm::mat4& camera_to_world, bool glow);

private:
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kw::window
