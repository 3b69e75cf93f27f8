#pragma once

#include <cstddef>

namespace kw::window {

// GLSL 3.30 sources of the scene renderer.

// Instanced shapes: vertex stage shared by the lit and the shadow programs.
extern const char* const kShapeVertexShader;
// Hemisphere ambient, one sun with its shadow map, one point light, fog, and one procedural
// pattern: PATTERN, one of the names below (PLAIN, FACADE, ...), which the program's header
// defines with their numbers. One program per pattern, since a software renderer pays for
// every branch.
extern const char* const kShapeFragmentShader;
// Depth only.
extern const char* const kShadowFragmentShader;
// A full-screen triangle at the far plane: gradient sky with a sun.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

// The shape programs' patterns; the number is ShapeInstance::params.x, except for Unlit, which
// params.w marks.
enum class Pattern { Plain, Facade, Street, Pavement, Stone, Unlit };
inline constexpr std::size_t kPatterns = 6;
// The names the shader knows them by, in the enum's order.
inline constexpr const char* kPatternNames[kPatterns] = {"PLAIN",    "FACADE", "STREET",
                                                         "PAVEMENT", "STONE",  "UNLIT"};

}  // namespace kw::window
