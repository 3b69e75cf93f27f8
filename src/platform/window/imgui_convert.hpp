#pragma once

#include <imgui.h>

#include <glm/glm.hpp>

namespace kw::window {

// An r, g, b, a colour in 0..1 as ImGui's packed colour.
inline ImU32 rgba(glm::vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// A window point as ImGui's vector.
inline ImVec2 v(glm::vec2 p) {
    return {p.x, p.y};
}

}  // namespace kw::window
