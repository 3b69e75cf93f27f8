/*
 * Draws the combat feedback pictures as plain ImGui shapes, with no texture. draw_feedback_sprite
 * picks the shape by name and hands it the centre and half the shorter side, or the whole
 * rectangle. The marker and the arrow are laid down twice, a dark copy first and the colour over
 * it, so they stay readable on a bright scene. The shadow's alpha follows the colour's, so both
 * fade together.
 */
#include "platform/window/feedback_sprites.hpp"

#include <imgui.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/window/imgui_convert.hpp"

namespace kw::window {
namespace {

// Lengths are shares of `r`, with strokes at least 2 pixels wide. At r = 20 a plain hit runs from
// 8 to 17 pixels off the centre, a head hit from 6.4 to 20 with a ring at 12.4.
void hit_marker(ImDrawList& list, glm::vec2 c, float r, glm::vec4 color, bool head) {
    const float inner = r * (head ? 0.32f : 0.4f);
    const float outer = r * (head ? 1.0f : 0.85f);
    const float width = std::max(2.0f, r * (head ? 0.16f : 0.11f));
    const ImU32 shadow = rgba({0, 0, 0, 0.65f * color.a});
    const ImU32 ink = rgba(color);
    constexpr float kDiagonal = 0.70710678f;
    for (const ImU32 col : {shadow, ink}) {
        const bool under = col == shadow;
        const glm::vec2 o = under ? glm::vec2(1.0f) : glm::vec2(0.0f);
        const float w = under ? width + 2.0f : width;
        for (const glm::vec2 d :
             {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(-1, -1)}) {
            const glm::vec2 u = d * kDiagonal;
            list.AddLine(v(c + o + u * inner), v(c + o + u * outer), col, w);
        }
        if (head)
            list.AddCircle(v(c + o), r * 0.62f, col, 32,
                           under ? width * 0.5f + 2.0f : width * 0.5f);
    }
}

// Bands from each edge inward; where two meet in a corner it darkens, as a lens does.
void vignette(ImDrawList& list, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    // The shorter side sets the band for all four edges: 1920x1080 gives 216 pixels.
    const glm::vec2 size = max - min;
    const float band = std::min(size.x, size.y) * 0.2f;
    const ImU32 edge = rgba(color);
    // The same colour at zero alpha, so the blend across a band changes only the opacity, not the
    // hue.
    const ImU32 clear = rgba({color.r, color.g, color.b, 0.0f});
    // ImGui takes the corner colours clockwise from the upper left.
    list.AddRectFilledMultiColor(v(min), v({max.x, min.y + band}), edge, edge, clear, clear);
    list.AddRectFilledMultiColor(v({min.x, max.y - band}), v(max), clear, clear, edge, edge);
    list.AddRectFilledMultiColor(v(min), v({min.x + band, max.y}), edge, clear, clear, edge);
    list.AddRectFilledMultiColor(v({max.x - band, min.y}), v(max), clear, edge, edge, clear);
}

void hurt_arrow(ImDrawList& list, glm::vec2 c, glm::vec2 size, glm::vec4 color, float degrees) {
    const float a = glm::radians(degrees);
    const float cs = std::cos(a);
    const float sn = std::sin(a);
    // Screen y runs down, so clockwise turns +x toward +y.
    const auto turn = [&](glm::vec2 p) {
        // At 90 degrees the tip (0, -h) lands on (h, 0), so the wedge points right.
        return v(c + glm::vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs));
    };
    const glm::vec2 h = size * 0.5f;
    // A wedge, its tip pointing away from the crosshair.
    const glm::vec2 tip{0.0f, -h.y};
    const glm::vec2 left{-h.x, h.y};
    const glm::vec2 right{h.x, h.y};
    const glm::vec2 drop{0.0f, 2.0f};
    // The offset is added before the turn, so the shadow lies towards the wedge's base at every
    // angle.
    list.AddTriangleFilled(turn(tip + drop), turn(right + drop), turn(left + drop),
                           rgba({0, 0, 0, 0.5f * color.a}));
    list.AddTriangleFilled(turn(tip), turn(right), turn(left), rgba(color));
}

}  // namespace

bool draw_feedback_sprite(ImDrawList& list, std::string_view sprite, glm::vec2 min, glm::vec2 max,
                          glm::vec4 color, float rotation) {
    const glm::vec2 c = (min + max) * 0.5f;
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    if (sprite == "hitmarker" || sprite == "hitmarker_head") {
        hit_marker(list, c, r, color, sprite == "hitmarker_head");
        return true;
    }
    if (sprite == "vignette") {
        vignette(list, min, max, color);
        return true;
    }
    if (sprite == "hurt_arrow") {
        hurt_arrow(list, c, max - min, color, rotation);
        return true;
    }
    return false;
}

}  // namespace kw::window
