#pragma once

namespace kw::window {

// GLSL 3.30 sources of the effects: instanced quads made from gl_VertexID, no vertex buffer.
// A quad faces the camera (puffs, the burst of a flame) or stretches along an axis (the
// tongue of a flame).
extern const char* const kEffectVertexShader;
extern const char* const kEffectFragmentShader;

// Kinds in EffectInstance::axis_kind.w.
inline constexpr float kEffectPuff = 0.0f;
inline constexpr float kEffectBurst = 1.0f;
inline constexpr float kEffectTongue = 2.0f;

}  // namespace kw::window
