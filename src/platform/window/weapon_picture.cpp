/*
 * Finds the gun that a picture name means and draws it flat, from the side. The drawing first gets
 * a scale and offset from fit_weapon_picture, then maps each part from weapon space into the
 * rectangle and paints the far parts before the near ones. The same outlines serve for measuring
 * and for painting boxes and tubes, so the fit agrees with what is drawn. Picture y grows
 * downwards, so y changes sign both when measuring and when painting.
 */
#include "platform/window/weapon_picture.hpp"

#include <imgui.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/window/imgui_convert.hpp"
#include "platform/window/weapon_parts.hpp"

namespace kw::window {
namespace {

constexpr std::string_view kPrefix = "gun_";

// The outline of a piece in the side view, in weapon space (z, y).
std::array<glm::vec2, 4> outline(const WeaponPart& p) {
    const float c = std::cos(p.tilt);
    const float s = std::sin(p.tilt);
    std::array<glm::vec2, 4> out{};
    // The order is rear bottom, front bottom, front top, rear top. The drawing depends on it:
    // corners 3 and 2 are a box's top edge, and 3 and 1 are opposite corners of a tube.
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        const float y = corners[i].y * p.size.y * 0.5f;
        const float z = corners[i].x * p.size.z * 0.5f;
        // The same turn about X as the gun in hand.
        out[static_cast<std::size_t>(i)] =
            glm::vec2(p.center.z + y * s + z * c, p.center.y + y * c - z * s);
    }
    return out;
}

// The side view's bounds of a gun, y down.
std::pair<glm::vec2, glm::vec2> side_bounds(WeaponLook look) {
    // The bounds start inside out, so the first corner replaces both of them.
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const WeaponPart& p : weapon_parts(look)) {
        for (glm::vec2 q : outline(p)) {
            const glm::vec2 flat(q.x, -q.y);
            lo = glm::min(lo, flat);
            hi = glm::max(hi, flat);
        }
    }
    return {lo, hi};
}

// The light scales the colour after the lift and leaves alpha alone: a channel of 0.24 is lifted
// to 0.516, and a light of 0.5 makes it 0.258.
glm::vec4 shade(glm::vec3 color, float light, float alpha) {
    // The gun's own colours are dark for a lit scene; a flat picture needs them lifted.
    const glm::vec3 lifted = glm::min(color * 1.9f + glm::vec3(0.06f), glm::vec3(1.0f));
    return {lifted * light, alpha};
}

}  // namespace

std::optional<WeaponLook> weapon_picture_look(std::string_view sprite) {
    if (!sprite.starts_with(kPrefix))
        return std::nullopt;
    const std::string_view name = sprite.substr(kPrefix.size());
    for (std::size_t i = 0; i < kWeaponLooks; ++i) {
        const auto look = static_cast<WeaponLook>(i);
        const std::string_view weapon = weapon_look_name(look);
        // Both ends are given for both names, so lengths must agree and "gun_ak4" matches nothing.
        // Only the weapon's name is lowered, so "gun_AK47" finds none. The cast matters because
        // tolower is undefined for negative char values.
        if (std::equal(name.begin(), name.end(), weapon.begin(), weapon.end(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            return look;
    }
    return std::nullopt;
}

PictureFit fit_weapon_picture(WeaponLook look, glm::vec2 min, glm::vec2 max) {
    // One scale for every gun, the one that fits the largest: a shorter gun stays shorter.
    glm::vec2 largest(1e-4f);
    glm::vec2 lo{0.0f}, hi{0.0f};
    for (std::size_t i = 0; i < kWeaponLooks; ++i) {
        const auto [a, b] = side_bounds(static_cast<WeaponLook>(i));
        // Width and height are taken separately and can come from different guns: the width is the
        // Heavy's 0.728, the height the Ak74's, about 0.304.
        largest = glm::max(largest, b - a);
        if (static_cast<WeaponLook>(i) == look) {
            lo = a;
            hi = b;
        }
    }
    // This leaves a margin of 4 percent on each side. A rectangle of 400 by 200 has room for 368
    // by 184, so the scale is the smaller of 368 / 0.728 and 184 / 0.304, about 505; the Heavy is
    // then 368 wide and the MP5A, 0.497 long, about 251.
    const glm::vec2 room = (max - min) * 0.92f;
    PictureFit fit;
    fit.scale = std::min(room.x / largest.x, room.y / largest.y);
    // Centres this gun's own bounds, not those of the largest one.
    fit.offset = (min + max) * 0.5f - (lo + hi) * 0.5f * fit.scale;
    return fit;
}

void draw_weapon_picture(ImDrawList& list, WeaponLook look, glm::vec2 min, glm::vec2 max,
                         float alpha) {
    const PictureFit fit = fit_weapon_picture(look, min, max);
    const auto at = [&](glm::vec2 q) { return v(fit.offset + fit.scale * glm::vec2(q.x, -q.y)); };
    // Far side first: the viewer stands at +X.
    std::vector<const WeaponPart*> order;
    for (const WeaponPart& p : weapon_parts(look))
        order.push_back(&p);
    // Many parts share a centre x of 0, and the stable sort keeps those in the order their builder
    // lists them. A later part therefore covers an earlier one.
    std::stable_sort(order.begin(), order.end(), [](const WeaponPart* a, const WeaponPart* b) {
        return a->center.x < b->center.x;
    });
    const ImU32 rim = rgba({0.0f, 0.0f, 0.0f, 0.55f * alpha});
    for (const WeaponPart* p : order) {
        const std::array<glm::vec2, 4> q = outline(*p);
        switch (p->shape) {
            case PartShape::Box: {
                list.AddQuadFilled(at(q[0]), at(q[1]), at(q[2]), at(q[3]),
                                   rgba(shade(p->color, 1.0f, alpha)));
                list.AddQuad(at(q[0]), at(q[1]), at(q[2]), at(q[3]), rim, 1.0f);
                list.AddLine(at(q[3]), at(q[2]), rgba(shade(p->color, 1.6f, alpha)), 1.5f);
                break;
            }
            case PartShape::Tube: {
                // A tube lit from above: light along its top, dark along its bottom.
                const ImVec2 a = at(q[3]);
                const ImVec2 b = at(q[1]);
                const float mid = (a.y + b.y) * 0.5f;
                const ImU32 top = rgba(shade(p->color, 1.7f, alpha));
                const ImU32 body = rgba(shade(p->color, 1.0f, alpha));
                const ImU32 bottom = rgba(shade(p->color, 0.5f, alpha));
                list.AddRectFilledMultiColor(a, {b.x, mid}, top, top, body, body);
                list.AddRectFilledMultiColor({a.x, mid}, b, body, body, bottom, bottom);
                list.AddRect(a, b, rim, 0.0f, 0, 1.0f);
                break;
            }
            case PartShape::Ball: {
                const ImVec2 c = at(glm::vec2(p->center.z, p->center.y));
                const float r = p->size.x * 0.5f * fit.scale;
                list.AddCircleFilled(c, r, rgba(shade(p->color, 1.0f, alpha)), 16);
                // The highlight stays inside the disc: its far edge is about 0.42 r + 0.4 r = 0.82
                // r from the centre.
                list.AddCircleFilled({c.x - r * 0.3f, c.y - r * 0.3f}, r * 0.4f,
                                     rgba(shade(p->color, 1.8f, alpha)), 12);
                break;
            }
        }
    }
}

}  // namespace kw::window
