#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/render/debug_draw.hpp"

struct ImDrawList;

namespace kw::window {

// Draws the frame's debug lines and wire spheres over the scene, projected with `view_proj`
// into a window of `size` pixels; parts behind the camera are cut off.
void draw_debug_shapes(ImDrawList& list, const std::vector<engine::DebugShape>& shapes,
                       const glm::mat4& view_proj, glm::vec2 size);

}  // namespace kw::window
