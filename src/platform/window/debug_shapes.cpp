/*
 * Projects world-space debug shapes to window pixels and adds them to an ImGui draw list as flat
 * lines and text. Each point goes through the view-projection matrix to clip space, is checked
 * against the camera's near side, and is then divided by w and mapped to pixels. Spheres are
 * broken into short segments that take the same path as plain lines, so clipping is handled in one
 * place. There is no depth test: shapes show through whatever the scene has drawn.
 */
#include "platform/window/debug_shapes.hpp"

#include <imgui.h>
#include <numbers>

#include "platform/window/imgui_convert.hpp"

namespace kw::window {
namespace {

// Smallest clip-space w that is still projected; it keeps the division in to_window away from zero
// and from negative values, which would mirror points behind the camera.
constexpr float kNear = 0.05f;

glm::vec2 to_window(glm::vec4 clip, glm::vec2 size) {
    // Needs a w of at least kNear, which the callers check first.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Clip space has y upwards and the window has it downwards, so y is flipped. In an 800x600
    // window (0, 0) lands at (400, 300) and (-1, 1) at the top left corner.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
}

void line(ImDrawList& list, const glm::mat4& vp, glm::vec2 size, glm::vec3 a, glm::vec3 b,
          ImU32 color) {
    glm::vec4 ca = vp * glm::vec4(a, 1.0f);
    glm::vec4 cb = vp * glm::vec4(b, 1.0f);
    if (ca.w < kNear && cb.w < kNear)
        return;
    // Cut the segment where it passes behind the camera.
    if (ca.w < kNear)
        ca = glm::mix(ca, cb, (kNear - ca.w) / (cb.w - ca.w));
    else if (cb.w < kNear)
        cb = glm::mix(cb, ca, (kNear - cb.w) / (ca.w - cb.w));
    const glm::vec2 pa = to_window(ca, size);
    const glm::vec2 pb = to_window(cb, size);
    list.AddLine(ImVec2(pa.x, pa.y), ImVec2(pb.x, pb.y), color, 1.5f);
}

}  // namespace

void draw_debug_shapes(ImDrawList& list, const std::vector<engine::DebugShape>& shapes,
                       const glm::mat4& view_proj, glm::vec2 size) {
    constexpr int kSegments = 24;
    for (const engine::DebugShape& s : shapes) {
        const ImU32 color = rgba(s.color);
        if (s.kind == engine::DebugShape::Kind::Line) {
            line(list, view_proj, size, s.a, s.b, color);
            continue;
        }
        if (s.kind == engine::DebugShape::Kind::Text) {
            const glm::vec4 clip = view_proj * glm::vec4(s.a, 1.0f);
            if (clip.w < kNear || s.text.empty())
                continue;
            const glm::vec2 at = to_window(clip, size);
            const ImVec2 extent = ImGui::CalcTextSize(s.text.c_str());
            // Half the text's extent is taken off so that the label is centred on its point.
            list.AddText(ImVec2(at.x - extent.x * 0.5f, at.y - extent.y * 0.5f), color,
                         s.text.c_str());
            continue;
        }
        // Three great circles.
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 previous{0.0f};
            // Runs to kSegments inclusive: 24 segments of 15 degrees need 25 points, the last of
            // which closes the circle. The first point only sets `previous`.
            for (int i = 0; i <= kSegments; ++i) {
                const float t =
                    2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
                const glm::vec2 cs{std::cos(t) * s.radius, std::sin(t) * s.radius};
                glm::vec3 p = s.a;
                if (axis == 0)
                    p += glm::vec3(cs.x, cs.y, 0.0f);
                else if (axis == 1)
                    p += glm::vec3(cs.x, 0.0f, cs.y);
                else
                    p += glm::vec3(0.0f, cs.x, cs.y);
                if (i > 0)
                    line(list, view_proj, size, previous, p, color);
                previous = p;
            }
        }
    }
}

}  // namespace kw::window
