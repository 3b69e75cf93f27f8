/*
 * Particles and flame shapes become flat instance records, which are then uploaded together and
 * drawn with one instanced call. The two builder functions need no GL; the renderer needs a
 * current context from construction to destruction. The record's layout is shared by the builders,
 * the attribute setup and the shaders.
 */
#include "platform/window/effects_renderer.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/render/effects.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "platform/window/effect_shaders.hpp"

namespace kw::window {

EffectInstance puff_of(const engine::Particle& particle) {
    const float t = std::clamp(particle.progress(), 0.0f, 1.0f);
    EffectInstance q;
    q.center_size = glm::vec4(particle.position, particle.current_size());
    q.color = particle.color;
    // The fade is slow at first and quick at the end: halfway through, 1 - 0.25 leaves 75% of the
    // alpha, and at progress 1 nothing is left.
    q.color.a *= 1.0f - t * t;
    q.axis_kind.w = kEffectPuff;
    q.params.x = particle.size;
    return q;
}

void flame_of(const engine::ShapeRenderer& renderer, float seed, std::vector<EffectInstance>& out) {
    const glm::mat4 m = renderer.game_object().transform().local_to_world();
    const glm::vec3 center(m[3]);
    // Column lengths are the world scale along local X and Z. With radius 0.1 and an X scale of 2,
    // the burst is 0.4 wide and the tongue 0.26.
    const float across = glm::length(glm::vec3(m[0]));
    const float along = glm::length(glm::vec3(m[2]));
    // A zero Z scale would divide by zero; the fixed axis keeps the shader's normalize valid.
    const glm::vec3 forward = along > 0.0f ? glm::vec3(m[2]) / along : glm::vec3(0, 0, 1);
    EffectInstance burst;
    burst.center_size = glm::vec4(center, 2.0f * renderer.radius * across);
    burst.color = renderer.color;
    burst.axis_kind = glm::vec4(forward, kEffectBurst);
    burst.params.x = seed;
    out.push_back(burst);
    EffectInstance tongue = burst;
    tongue.center_size.w = 1.3f * renderer.radius * across;
    tongue.axis_kind.w = kEffectTongue;
    tongue.params = glm::vec4(seed, renderer.height * along, 0.0f, 0.0f);
    out.push_back(tongue);
}

EffectsRenderer::EffectsRenderer() {
    program_ = std::make_unique<GlProgram>("effects", kEffectVertexShader, kEffectFragmentShader);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        // Attribute i reads the i-th vec4 of the record, so the field order must match the
        // shader's locations.
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(EffectInstance),
                              reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
        // Advances once per quad, not per vertex; all four corners read the same record.
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
}

EffectsRenderer::~EffectsRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

int EffectsRenderer::draw(const std::vector<EffectInstance>& quads, const glm::mat4& view_proj,
                          const glm::mat4& camera_to_world, bool glow) {
    if (quads.empty())
        return 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = quads.size() * sizeof(EffectInstance);
    if (quads.size() > capacity_) {
        // Capacity counts quads and at least doubles: 120 quads against 100 give 200. The buffer
        // keeps its name, so the vertex array stays valid.
        capacity_ = std::max(quads.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(EffectInstance)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads.data());
    program_->use();
    program_->set("u_view_proj", view_proj);
    program_->set("u_camera", glm::vec3(camera_to_world[3]));
    // Normalizing keeps a scaled camera transform from resizing the quads.
    program_->set("u_right", glm::normalize(glm::vec3(camera_to_world[0])));
    program_->set("u_up", glm::normalize(glm::vec3(camera_to_world[1])));
    glEnable(GL_BLEND);
    // Glow adds light, so its order does not matter; otherwise quads blend in the order given.
    glBlendFunc(GL_SRC_ALPHA, glow ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Quads must not hide one another through the depth buffer. Writes go back on afterwards
    // because the mask also blocks depth clears.
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace kw::window
