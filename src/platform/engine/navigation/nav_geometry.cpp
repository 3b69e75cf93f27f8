/*
 * Turns boxes and loose triangles into the input for a navigation mesh. make_input_geometry()
 * sorts each shape into the walkable or the obstacle layer, marks the triangles flat enough to
 * walk on and widens the overall bounds; a box may also leave a solid that describes its filled
 * volume. rasterize_solids() writes such solids into a Recast heightfield as unwalkable spans, one
 * column at a time.
 */
#include "platform/engine/navigation/nav_geometry.hpp"

#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kw::engine {
namespace {

// Box corners are numbered by sign bits: x = bit 0, y = bit 1, z = bit 2.
struct Face {
    // Listed in order around the face, so that 0-1-2 and 0-2-3 of this array split it into two
    // triangles.
    std::array<int, 4> corners;
    glm::vec3 normal;  // outward, in box space
};
constexpr std::array<Face, 6> kFaces = {{
    {{0, 2, 6, 4}, {-1, 0, 0}},
    {{1, 5, 7, 3}, {1, 0, 0}},
    {{0, 4, 5, 1}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},
    {{0, 1, 3, 2}, {0, 0, -1}},
    {{4, 6, 7, 5}, {0, 0, 1}},
}};
constexpr float kFlatUnderside = 0.999f;

// Takes the y of a unit normal. An obstacle gets the null area however flat it is.
unsigned char area_for(NavArea area, float up, float min_up) {
    return area == NavArea::Walkable && up >= min_up ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

// Packs two corners as min x, min z, max x, max z, so y and w of the result hold z values.
glm::vec4 xz_of(glm::vec3 lo, glm::vec3 hi) {
    return {lo.x, lo.z, hi.x, hi.z};
}

// The first shape sets the bounds and later ones widen them. Call it before the shape's triangles
// are added, or the first shape would be merged with bounds that nothing has set.
void grow(NavInputGeometry& geometry, glm::vec3 lo, glm::vec3 hi) {
    const bool first = geometry.walkable.empty() && geometry.obstacles.empty();
    geometry.min = first ? lo : glm::min(geometry.min, lo);
    geometry.max = first ? hi : glm::max(geometry.max, hi);
}

void add_box(NavInputGeometry& geometry, const NavBox& box, float min_up, float agent_height) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Corner 5, binary 101, lies at +x, -y, +z.
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        corners[i] = box.center + box.rotation * (sign * box.half_extents);
    }
    glm::vec3 lo = corners[0];
    glm::vec3 hi = corners[0];
    for (const glm::vec3& corner : corners) {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    grow(geometry, lo, hi);
    NavLayer& layer = box.area == NavArea::Walkable ? geometry.walkable : geometry.obstacles;
    for (const Face& face : kFaces) {
        // Height of the rotated normal: 1 for a face pointing straight up, 0 for a wall. On a
        // tilted box any face may thus become the walkable one.
        const float up = (box.rotation * face.normal).y;
        // A flat underside adds nothing: the sides and the solid already cover its cells.
        if (up < -kFlatUnderside)
            continue;
        const unsigned char area = area_for(box.area, up, min_up);
        const auto& c = face.corners;
        layer.triangles.add(corners[c[0]], corners[c[1]], corners[c[2]], area);
        layer.triangles.add(corners[c[0]], corners[c[2]], corners[c[3]], area);
        geometry.walkable_triangles += area == RC_WALKABLE_AREA ? 2 : 0;
    }
    // A walkable box lower than an agent cannot hide a floor with headroom inside it, so it
    // needs no solid; obstacles always get one so nothing under them merges walkable.
    if (box.area == NavArea::Obstacle || hi.y - lo.y >= agent_height) {
        // The inverse rotation is stored because column_through() works in box space; the bounds
        // limit the columns that rasterize_solids() has to visit.
        layer.solids.push_back(
            {box.center, glm::inverse(box.rotation), box.half_extents, xz_of(lo, hi)});
    }
}

// Entry and exit heights of the vertical line through (x, z) in a solid, if it crosses it.
bool column_through(const NavSolid& solid, float x, float z, float& bottom, float& top) {
    // The line starts at height 0 and runs along world up with length 1, so its parameter is the
    // world height itself. An unrotated box centred at y = 2 with half height 1 gives origin y -2,
    // and so heights 1 and 3.
    const glm::vec3 origin = solid.inverse_rotation * (glm::vec3(x, 0.0f, z) - solid.center);
    const glm::vec3 dir = solid.inverse_rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    float t0 = -std::numeric_limits<float>::infinity();
    float t1 = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float h = solid.half_extents[axis];
        // The line runs parallel to this pair of faces, so dividing is no use: it either lies
        // between them and is not limited by them, or misses the box.
        if (std::abs(dir[axis]) < 1e-6f) {
            if (std::abs(origin[axis]) > h)
                return false;
            continue;
        }
        float a = (-h - origin[axis]) / dir[axis];
        float b = (h - origin[axis]) / dir[axis];
        // When the line runs against the axis it meets the far face first, so the two are put in
        // order.
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // The stretches inside the pairs of faces no longer overlap, so the line passes the box
        // by.
        if (t0 > t1)
            return false;
    }
    bottom = t0;
    top = t1;
    return true;
}

}  // namespace

void NavTriangleSoup::add(glm::vec3 a, glm::vec3 b, glm::vec3 c, unsigned char area) {
    // Vertices are stored as three floats each and are not shared between triangles. Areas and
    // bounds get one entry per triangle and must stay in step with the indices.
    const int base = static_cast<int>(vertices.size() / 3);
    for (const glm::vec3& v : {a, b, c}) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
    }
    indices.insert(indices.end(), {base, base + 1, base + 2});
    areas.push_back(area);
    xz_bounds.push_back(xz_of(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))));
}

NavInputGeometry make_input_geometry(std::span<const NavBox> boxes,
                                     std::span<const NavTriangle> triangles,
                                     const NavSettings& settings) {
    // The y of a unit normal is the cosine of the slope, so a max_slope of 45 degrees asks for at
    // least about 0.707.
    const float min_up = std::cos(glm::radians(settings.max_slope));
    NavInputGeometry geometry;
    for (const NavBox& box : boxes) {
        add_box(geometry, box, min_up, settings.agent_height);
    }
    for (const NavTriangle& t : triangles) {
        // Raw triangles may come in either winding: judge the slope by the normal's magnitude.
        const glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        const float len = glm::length(n);
        // A triangle without area has no normal and counts as vertical.
        const float up = len > 0.0f ? std::abs(n.y) / len : 0.0f;
        const unsigned char area = area_for(t.area, up, min_up);
        grow(geometry, glm::min(t.a, glm::min(t.b, t.c)), glm::max(t.a, glm::max(t.b, t.c)));
        (t.area == NavArea::Walkable ? geometry.walkable : geometry.obstacles)
            .triangles.add(t.a, t.b, t.c, area);
        geometry.walkable_triangles += area == RC_WALKABLE_AREA ? 1 : 0;
    }
    return geometry;
}

void rasterize_solids(rcContext& context, std::span<const NavSolid> solids, rcHeightfield& field,
                      int merge_threshold) {
    const float cs = field.cs;
    const float ch = field.ch;
    for (const NavSolid& solid : solids) {
        // Cell ranges are clipped to the field; a solid wholly beside it gets an empty range and
        // the loops do not run.
        const int x0 =
            std::max(0, static_cast<int>(std::floor((solid.xz_bounds.x - field.bmin[0]) / cs)));
        const int z0 =
            std::max(0, static_cast<int>(std::floor((solid.xz_bounds.y - field.bmin[2]) / cs)));
        const int x1 =
            std::min(field.width - 1,
                     static_cast<int>(std::floor((solid.xz_bounds.z - field.bmin[0]) / cs)));
        const int z1 =
            std::min(field.height - 1,
                     static_cast<int>(std::floor((solid.xz_bounds.w - field.bmin[2]) / cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Each column is sampled at the cell's centre, so a solid that only touches a
                // cell's edge adds no span there.
                const float wx = field.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
                const float wz = field.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
                float bottom = 0.0f;
                float top = 0.0f;
                if (!column_through(solid, wx, wz, bottom, top))
                    continue;
                if (top < field.bmin[1] || bottom > field.bmax[1])
                    continue;
                // The bottom is rounded down and the top up, so the span covers the solid: with
                // cells 0.2 high, 0.5 to 0.9 above the field's floor becomes 2 to 5.
                const int lo =
                    std::clamp(static_cast<int>(std::floor((bottom - field.bmin[1]) / ch)), 0,
                               RC_SPAN_MAX_HEIGHT);
                const int hi = std::clamp(static_cast<int>(std::ceil((top - field.bmin[1]) / ch)),
                                          lo + 1, RC_SPAN_MAX_HEIGHT);
                // When Recast merges overlapping spans whose tops differ by no more than
                // merge_threshold, the walkable area wins, so a box's own walkable top can survive
                // its solid.
                rcAddSpan(&context, field, x, z, static_cast<unsigned short>(lo),
                          static_cast<unsigned short>(hi), RC_NULL_AREA, merge_threshold);
            }
        }
    }
}

}  // namespace kw::engine
