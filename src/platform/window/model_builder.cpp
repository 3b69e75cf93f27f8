/*
 * Turns solids into triangles appended to one shared vertex list and one index list. Each piece
 * takes the vertex count at its start as the base of its indices, so solids can be added in any
 * order without disturbing earlier ones. Boxes and limbs are reduced to blocks, whose six faces go
 * through quad; tubes and ellipsoids write their vertices directly.
 */
#include "platform/window/model_builder.hpp"

#include <cmath>
#include <numbers>

namespace kw::window {
namespace {

glm::vec4 packed(Paint p) {
    return {p.rgb, p.tint};
}

glm::vec3 point(const glm::mat4& at, glm::vec3 p) {
    return glm::vec3(at * glm::vec4(p, 1.0f));
}

// The inverse transpose keeps normals square to the surface under uneven scale: with x doubled,
// (1, 1, 0) becomes (0.5, 1, 0) before normalizing. The matrix must be invertible, so no axis may
// be scaled to 0.
glm::vec3 direction(const glm::mat4& at, glm::vec3 n) {
    return glm::normalize(glm::transpose(glm::inverse(glm::mat3(at))) * n);
}

}  // namespace

void ModelBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
                        glm::vec4 paint) {
    // The cross product of the diagonals still works when two corners meet, as on the sides of a
    // block whose top is (0, 0). The top face of that block, shrunk to a point, gives 0 and is
    // left out.
    glm::vec3 n = glm::cross(c - a, d - b);
    if (glm::length(n) < 1e-12f)
        return;
    n = glm::normalize(n);
    // Faces point away from the solid's middle, whichever way round the corners go.
    if (glm::dot(n, (a + c) * 0.5f - inside) < 0.0f)
        n = -n;
    const auto base = static_cast<unsigned>(vertices_.size());
    for (const glm::vec3& p : {a, b, c, d})
        vertices_.push_back({glm::vec4(p, 0.0f), n, paint});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ModelBuilder::block(const glm::mat4& at, glm::vec2 bottom, glm::vec2 top, float height,
                         Paint paint) {
    const float h = height * 0.5f;
    // Corners counter-clockwise seen from above, foot then head.
    glm::vec3 c[8];
    const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        c[i] = point(at, {signs[i].x * bottom.x * 0.5f, -h, signs[i].y * bottom.y * 0.5f});
        c[i + 4] = point(at, {signs[i].x * top.x * 0.5f, h, signs[i].y * top.y * 0.5f});
    }
    const glm::vec4 p = packed(paint);
    const glm::vec3 inside = point(at, glm::vec3(0.0f));
    quad(c[4], c[5], c[6], c[7], inside, p);
    quad(c[3], c[2], c[1], c[0], inside, p);
    // The remainder closes the loop: side 3 joins corner 3 to corner 0.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        quad(c[i], c[j], c[j + 4], c[i + 4], inside, p);
    }
}

void ModelBuilder::box(const glm::mat4& at, glm::vec3 size, Paint paint) {
    block(at, {size.x, size.z}, {size.x, size.z}, size.y, paint);
}

void ModelBuilder::limb(glm::vec3 a, glm::vec3 b, glm::vec2 a_size, glm::vec2 b_size,
                        glm::vec3 side, Paint paint) {
    const glm::vec3 up = b - a;
    const float length = glm::length(up);
    if (length < 1e-6f)
        return;
    const glm::vec3 y = up / length;
    glm::vec3 x = side - y * glm::dot(side, y);
    if (glm::length(x) < 1e-6f)
        x = std::abs(y.x) < 0.9f ? glm::cross(y, glm::vec3(0, 0, 1)) : glm::vec3(0, 0, 1);
    x = glm::normalize(x);
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 at(1.0f);
    at[0] = glm::vec4(x, 0.0f);
    at[1] = glm::vec4(y, 0.0f);
    at[2] = glm::vec4(z, 0.0f);
    // A block is centred on its origin, hence the midpoint. Its Y axis runs from a to b, so the
    // foot, sized a_size, lands on a.
    at[3] = glm::vec4((a + b) * 0.5f, 1.0f);
    block(at, a_size, b_size, length, paint);
}

void ModelBuilder::tube(const glm::mat4& at, float r0, float r1, float length, int segments,
                        Paint paint) {
    const glm::vec4 p = packed(paint);
    // Tilts the side normals towards the thinner end: radii 0.2 and 0.1 over a length of 0.5 give
    // 0.1 / 0.5 = 0.2.
    const float slope = (r0 - r1) / std::max(length, 1e-6f);
    const auto side = static_cast<unsigned>(vertices_.size());
    // Runs to segments inclusive: the last pair repeats the first pair's place, so side s can use
    // pairs s and s + 1 without wrapping.
    for (int s = 0; s <= segments; ++s) {
        const float t =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec2 ring(std::cos(t), std::sin(t));
        const glm::vec3 n = direction(at, glm::vec3(ring, slope));
        vertices_.push_back({glm::vec4(point(at, glm::vec3(ring * r0, 0.0f)), 0.0f), n, p});
        vertices_.push_back({glm::vec4(point(at, glm::vec3(ring * r1, length)), 0.0f), n, p});
    }
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
        const unsigned a = side + 2 * s;
        indices_.insert(indices_.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    // The caps get vertices of their own with a flat normal, since sharing the side's would shade
    // the rim as if it were round. length must be above 0, because z > 0 is what turns the second
    // cap the other way.
    for (const auto& [z, r] : {std::pair{0.0f, r0}, std::pair{length, r1}}) {
        const glm::vec3 n = direction(at, {0, 0, z > 0.0f ? 1.0f : -1.0f});
        const auto centre = static_cast<unsigned>(vertices_.size());
        vertices_.push_back({glm::vec4(point(at, {0, 0, z}), 0.0f), n, p});
        for (int s = 0; s < segments; ++s) {
            const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) /
                            static_cast<float>(segments);
            vertices_.push_back(
                {glm::vec4(point(at, {r * std::cos(t), r * std::sin(t), z}), 0.0f), n, p});
        }
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            const unsigned next = (s + 1) % static_cast<unsigned>(segments);
            indices_.insert(indices_.end(), {centre, centre + 1 + s, centre + 1 + next});
        }
    }
}

void ModelBuilder::ellipsoid(const glm::mat4& at, glm::vec3 radii, int segments, int rings,
                             Paint paint, bool dome) {
    const glm::vec4 p = packed(paint);
    const auto base = static_cast<unsigned>(vertices_.size());
    // The division drops the remainder, so a dome needs an even rings to end at the middle: 5
    // stops at ring 2, 72 degrees from the pole.
    const int last_ring = dome ? rings / 2 : rings;
    for (int r = 0; r <= last_ring; ++r) {
        const float phi =
            std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) /
                                static_cast<float>(segments);
            const glm::vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi),
                                 std::sin(phi) * std::sin(theta));
            // Dividing by the radii gives the normal of the stretched surface, so no radius may be
            // 0.
            const glm::vec3 n = direction(at, unit / radii);
            vertices_.push_back({glm::vec4(point(at, unit * radii), 0.0f), n, p});
        }
    }
    const auto stride = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r < static_cast<unsigned>(last_ring); ++r) {
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            const unsigned a = base + r * stride + s;
            const unsigned b = a + stride;
            // At a pole the whole ring falls on one point, so the triangle with two corners there
            // is skipped. The test for the far pole uses rings, not last_ring, so that a dome's
            // lowest row keeps both triangles: 8 segments and 4 rings give 48 triangles, or 24 as
            // a dome.
            if (r > 0)
                indices_.insert(indices_.end(), {a, b, a + 1});
            if (r + 1 < static_cast<unsigned>(rings))
                indices_.insert(indices_.end(), {a + 1, b, b + 1});
        }
    }
}

}  // namespace kw::window
