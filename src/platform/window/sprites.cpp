/*
 * Draws interface pictures straight into an ImGui draw list, from plain rectangles, lines and
 * circles. draw_sprite offers the name to the combat feedback pictures first, then to the weapon
 * pictures, then to its own shapes, and ends with a plain plate. The first match draws and
 * returns, so the order of the tests decides who owns a name. Later calls paint over earlier ones,
 * which is why shadows and backgrounds come first within each picture. draw_scope stands apart and
 * covers the whole window.
 */
#include "platform/window/sprites.hpp"

#include <imgui.h>
#include <algorithm>

#include "platform/window/feedback_sprites.hpp"
#include "platform/window/imgui_convert.hpp"
#include "platform/window/ui_skin.hpp"
#include "platform/window/weapon_picture.hpp"

namespace kw::window {

void draw_sprite(ImDrawList& list, std::string_view sprite, glm::vec2 min, glm::vec2 max,
                 glm::vec4 color, float fill, float rotation) {
    if (draw_feedback_sprite(list, sprite, min, max, color, rotation))
        return;
    const glm::vec2 size = max - min;
    const glm::vec2 c = (min + max) * 0.5f;
    const float r = std::min(size.x, size.y) * 0.5f;
    // Stroke width follows the picture's size but never drops below 1.5 pixels, the floor for any
    // r up to 12.5.
    const float line = std::max(1.5f, r * 0.12f);
    // Weapon pictures take only the alpha of color; the tint, fill and rotation have no effect on
    // them.
    if (const auto look = weapon_picture_look(sprite)) {
        draw_weapon_picture(list, *look, min, max, color.a);
        return;
    }
    if (sprite == "panel") {
        // The skin's panel, its alpha scaled by the picture's: a soft shadow below, the plate,
        // a lit band along the top and the pale edge.
        const float a = color.a;
        // Capped at half the shorter side, so the band below, inset by this much on both sides,
        // can't turn inside out on a small panel.
        const float rounding = std::min(skin::kPanelRounding, r);
        const glm::vec2 drop{0.0f, std::max(2.0f, r * 0.02f)};
        // The top moves down by one drop and the bottom by two, so the shadow shows mostly under
        // the plate.
        list.AddRectFilled(v(min + drop), v(max + drop * 2.0f), rgba({0, 0, 0, 0.3f * a}),
                           rounding);
        glm::vec4 face = skin::kPanel;
        face.a *= a;
        list.AddRectFilled(v(min), v(max), rgba(face), rounding);
        // A quarter of r but at least 24 pixels, and never more than half the height: a panel 200
        // high with r 100 gets 25, one 30 high gets 15. The gradient rectangle has square corners,
        // hence the inset past the rounded ones.
        const float band = std::min(size.y * 0.5f, std::max(24.0f, r * 0.25f));
        list.AddRectFilledMultiColor(v({min.x + rounding, min.y + 1.0f}),
                                     v({max.x - rounding, min.y + band}),
                                     rgba({1, 1, 1, 0.06f * a}), rgba({1, 1, 1, 0.06f * a}),
                                     rgba({1, 1, 1, 0.0f}), rgba({1, 1, 1, 0.0f}));
        glm::vec4 edge = skin::kPanelEdge;
        edge.a *= a;
        list.AddRect(v(min), v(max), rgba(edge), rounding, 0, skin::kEdgeWidth);
        return;
    }
    if (sprite == "shade") {
        // Darkens what lies behind (the backdrop) so that panels and text read over it.
        glm::vec4 top = skin::kShadeTop;
        glm::vec4 bottom = skin::kShadeBottom;
        top.a *= color.a;
        bottom.a *= color.a;
        list.AddRectFilledMultiColor(v(min), v(max), rgba(top), rgba(top), rgba(bottom),
                                     rgba(bottom));
        return;
    }
    if (sprite == "crosshair") {
        const ImU32 shadow = rgba({0, 0, 0, color.a * 0.6f});
        const ImU32 ink = rgba(color);
        const float gap = r * 0.3f;
        // The shadow pass comes first, two pixels wider and shifted one pixel across each arm, so
        // the ink stays readable on bright ground. The arms leave the inner 30 percent of r open
        // around the dot.
        for (const ImU32 col : {shadow, ink}) {
            const float o = col == shadow ? 1.0f : 0.0f;
            const float w = col == shadow ? line + 2.0f : line;
            list.AddLine(v(c + glm::vec2(-r, o)), v(c + glm::vec2(-gap, o)), col, w);
            list.AddLine(v(c + glm::vec2(gap, o)), v(c + glm::vec2(r, o)), col, w);
            list.AddLine(v(c + glm::vec2(o, -r)), v(c + glm::vec2(o, -gap)), col, w);
            list.AddLine(v(c + glm::vec2(o, gap)), v(c + glm::vec2(o, r)), col, w);
        }
        list.AddCircleFilled(v(c), line, ink);
        return;
    }
    if (sprite == "joystick") {
        list.AddCircleFilled(v(c), r, rgba({0, 0, 0, 0.25f * color.a}), 40);
        list.AddCircle(v(c), r, rgba({color.r, color.g, color.b, 0.7f * color.a}), 40, line);
        list.AddCircleFilled(v(c), r * 0.4f, rgba({color.r, color.g, color.b, 0.6f * color.a}), 32);
        return;
    }
    if (sprite == "medic") {
        list.AddRectFilled(v(min), v(max), rgba({1, 1, 1, 0.9f * color.a}), r * 0.25f);
        // Half the thickness of the cross's bars; a is half their length. In a 100 pixel square
        // the bars are 72 long and 36 thick.
        const float t = size.y * 0.18f;
        const float a = std::min(size.x, size.y) * 0.36f;
        const ImU32 red = rgba({0.85f, 0.1f, 0.1f, color.a});
        list.AddRectFilled(v(c - glm::vec2(a, t)), v(c + glm::vec2(a, t)), red);
        list.AddRectFilled(v(c - glm::vec2(t, a)), v(c + glm::vec2(t, a)), red);
        return;
    }
    if (sprite == "reward_cash") {
        // A banknote: a green bill with a pale frame and a round seal.
        const glm::vec2 half{size.x * 0.5f, std::min(size.y * 0.5f, size.x * 0.3f)};
        // The bill's height is held to 0.6 of its width, so a square of 100 pixels holds a note of
        // 100 by 60, centred.
        list.AddRectFilled(v(c - half), v(c + half), rgba({0.2f, 0.55f, 0.3f, color.a}), r * 0.08f);
        const glm::vec2 inset = half - glm::vec2(r * 0.12f);
        list.AddRect(v(c - inset), v(c + inset), rgba({0.75f, 0.92f, 0.75f, color.a}), r * 0.05f, 0,
                     line * 0.6f);
        list.AddCircleFilled(v(c), half.y * 0.55f, rgba({0.75f, 0.92f, 0.75f, color.a}), 32);
        list.AddCircleFilled(v(c), half.y * 0.35f, rgba({0.2f, 0.55f, 0.3f, color.a}), 32);
        return;
    }
    // A nameless plate gets square corners; named ones round by 0.3 of r, up to 10 pixels.
    const float rounding = sprite.empty() ? 0.0f : std::min(r * 0.3f, 10.0f);
    const float f = std::clamp(fill, 0.0f, 1.0f);
    if (sprite == "health" || sprite == "meter") {
        // The track always spans the full rectangle, so an empty bar still shows its extent. A
        // fill of 0.25 on a bar 200 wide colours the left 50 pixels.
        list.AddRectFilled(v(min), v(max), rgba({0, 0, 0, 0.5f * color.a}), rounding);
        list.AddRectFilled(v(min), v({min.x + size.x * f, max.y}), rgba(color), rounding);
        list.AddRect(v(min), v(max), rgba({1, 1, 1, 0.6f * color.a}), rounding, 0, 1.5f);
        return;
    }
    if (f <= 0.0f)
        return;
    list.AddRectFilled(v(min), v({min.x + size.x * f, max.y}), rgba(color), rounding);
}

void draw_scope(ImDrawList& list, glm::vec2 size) {
    const glm::vec2 c = size * 0.5f;
    const float r = std::min(size.x, size.y) * 0.46f;
    const ImU32 black = IM_COL32(0, 0, 0, 255);
    // Black outside the lens: a thick ring from the lens edge past the window's corners.
    const float outer = glm::length(size) * 0.5f + 4.0f;
    // One stroke fills the band from the lens to beyond the corners. At 1920 by 1080, r is about
    // 497 and outer about 1105, so the circle runs at 801 with a stroke of 611. The two extra
    // pixels overlap the lens edge, and the 4 in outer cover the slight flattening of a circle of
    // 96 segments.
    const float ring = outer - r;
    list.AddCircle(v(c), r + ring * 0.5f, black, 96, ring + 2.0f);
    list.AddCircle(v(c), r, IM_COL32(20, 20, 20, 255), 96, 6.0f);
    const ImU32 ink = IM_COL32(10, 10, 10, 230);
    list.AddLine(v(c - glm::vec2(r, 0)), v(c + glm::vec2(r, 0)), ink, 1.5f);
    list.AddLine(v(c - glm::vec2(0, r)), v(c + glm::vec2(0, r)), ink, 1.5f);
    // Thick posts left, right and below stop at 0.35 of r; the upper arm stays thin.
    list.AddLine(v(c - glm::vec2(r, 0)), v(c - glm::vec2(r * 0.35f, 0)), ink, 5.0f);
    list.AddLine(v(c + glm::vec2(r * 0.35f, 0)), v(c + glm::vec2(r, 0)), ink, 5.0f);
    list.AddLine(v(c + glm::vec2(0, r * 0.35f)), v(c + glm::vec2(0, r)), ink, 5.0f);
    // Four marks below the centre, the last at 0.28 of r, so they end before the lower post
    // begins.
    for (int i = 1; i <= 4; ++i) {
        const float y = c.y + r * 0.07f * static_cast<float>(i);
        list.AddLine(v({c.x - r * 0.03f, y}), v({c.x + r * 0.03f, y}), ink, 1.5f);
    }
    list.AddCircleFilled(v(c), 2.0f, IM_COL32(200, 30, 20, 255));
}

}  // namespace kw::window
