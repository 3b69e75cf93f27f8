#pragma once

namespace kw::window {

// GLSL 3.30 sources of the scene renderer.

// Instanced shapes: vertex stage shared by the lit and the shadow programs.
extern const char* const kShapeVertexShader;
// Hemisphere ambient, one sun with its shadow map, one point light, fog, and the procedural
// patterns.
extern const char* const kShapeFragmentShader;
// Depth only.
extern const char* const kShadowFragmentShader;
// A full-screen triangle at the far plane: gradient sky with a sun.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

// Pattern numbers in ShapeInstance::params.x.
inline constexpr float kPatternPlain = 0.0f;
inline constexpr float kPatternFacade = 1.0f;
inline constexpr float kPatternStreet = 2.0f;
inline constexpr float kPatternPavement = 3.0f;
inline constexpr float kPatternStone = 4.0f;

}  // namespace kw::window
