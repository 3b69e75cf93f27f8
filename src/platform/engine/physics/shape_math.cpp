/*
 * Computes scaled dimensions, signed distances and ray entries for boxes, spheres and upright
 * capsules, in a frame centred on the shape. scaled_dims comes first: the other two functions work
 * on its result and rely on its sizes being positive. ray_entry picks a solver by kind, and the
 * capsule solver combines a round side with two spheres. Solvers drop entries behind the ray
 * origin, so a start inside a shape has to be detected with signed_distance.
 */
#include "platform/engine/physics/shape_math.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>
#include <utility>

namespace kw::engine {

namespace {

constexpr float kMinSize = 0.001f;

// Slab test: the latest entry over the three axes is where the ray enters the box.
std::optional<ShapeEntry> box_entry(glm::vec3 half, glm::vec3 o, glm::vec3 d, float max_t) {
    // Starting at minus infinity lets entries behind the origin take part and be rejected at the
    // end. With half sizes of 1, a ray from (-3, 0, 0) along +x enters the x slab at 2 and leaves
    // at 4, giving distance 2 and normal (-1, 0, 0).
    float enter = -std::numeric_limits<float>::infinity();
    float leave = max_t;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab never crosses its planes, and dividing by zero could yield NaN.
        // It either stays between them or misses the box.
        if (d[i] == 0.0f) {
            if (std::abs(o[i]) > half[i])
                return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[i];
        float near = (-half[i] - o[i]) * inv;
        float far = (half[i] - o[i]) * inv;
        if (near > far)
            std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (enter > leave)
            return std::nullopt;
    }
    // The axis stays -1 for a zero direction, and a negative entry means the ray starts inside the
    // box or past it. The negated comparison also rejects NaN and a hit at exactly max_t.
    if (axis < 0 || enter < 0.0f || !(enter < max_t))
        return std::nullopt;
    ShapeEntry entry{enter, glm::vec3(0.0f)};
    entry.normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return entry;
}

// Distances are taken from the ray's closest approach to the centre, which keeps their
// precision on long rays past small spheres.
std::optional<ShapeEntry> sphere_entry(glm::vec3 centre, float radius, glm::vec3 o, glm::vec3 d,
                                       float max_t) {
    const glm::vec3 to_origin = o - centre;
    // This projection needs a unit direction. With radius 1 at the origin, a ray from (-5, 0.6, 0)
    // along +x has its closest approach at 5, h2 = 1 - 0.36 = 0.64, and enters at 5 - 0.8 = 4.2.
    const float along = -glm::dot(to_origin, d);
    const glm::vec3 closest = to_origin + d * along;
    const float h2 = radius * radius - glm::dot(closest, closest);
    if (h2 < 0.0f)
        return std::nullopt;
    const float t = along - std::sqrt(h2);
    if (t < 0.0f || !(t < max_t))
        return std::nullopt;
    return ShapeEntry{t, glm::normalize(to_origin + d * t)};
}

// The round side of an upright capsule, between its cap centres.
std::optional<ShapeEntry> side_entry(float radius, float half_segment, glm::vec3 o, glm::vec3 d,
                                     float max_t) {
    const glm::vec2 o2(o.x, o.z);
    const glm::vec2 d2(d.x, d.z);
    const float a = glm::dot(d2, d2);
    // A nearly vertical ray has too little horizontal motion to divide by; from outside it can
    // only enter through a cap.
    if (!(a > 1e-12f))
        return std::nullopt;
    const float along = -glm::dot(o2, d2) / a;
    const glm::vec2 closest = o2 + d2 * along;
    const float h2 = radius * radius - glm::dot(closest, closest);
    if (h2 < 0.0f)
        return std::nullopt;
    // The horizontal part of the direction is not unit length, hence the division by a. With a
    // direction of (0.6, 0.8, 0), a is 0.36, and a half chord of 1 takes 1 / 0.6 = 1.67 along the
    // ray.
    const float t = along - std::sqrt(h2 / a);
    // The formula describes an endless cylinder, so hits above or below the cap centres are left
    // to the caps.
    if (t < 0.0f || !(t < max_t) || std::abs(o.y + d.y * t) > half_segment)
        return std::nullopt;
    const glm::vec2 n = o2 + d2 * t;
    return ShapeEntry{t, glm::normalize(glm::vec3(n.x, 0.0f, n.y))};
}

// A capsule is the union of its side and its two caps; the first entry is the nearest of theirs.
std::optional<ShapeEntry> capsule_entry(float radius, float half_segment, glm::vec3 o, glm::vec3 d,
                                        float max_t) {
    // Expects an origin outside the capsule. From its centre, a ray pointing down can still enter
    // the sphere of the lower cap.
    std::optional<ShapeEntry> best = side_entry(radius, half_segment, o, d, max_t);
    for (const float y : {half_segment, -half_segment}) {
        // Passing the best distance so far as the limit means a cap replaces it only when strictly
        // nearer.
        const float limit = best ? best->distance : max_t;
        if (auto cap = sphere_entry(glm::vec3(0.0f, y, 0.0f), radius, o, d, limit))
            best = cap;
    }
    return best;
}

}  // namespace

ShapeDims scaled_dims(const ShapeDesc& shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    ShapeDims dims;
    dims.kind = shape.kind;
    switch (shape.kind) {
        case ShapeKind::Box:
            dims.half_extents = glm::max(shape.size * s, glm::vec3(kMinSize)) * 0.5f;
            break;
        case ShapeKind::Sphere:
            // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 under
            // scale (1, 3, 2) becomes 1.5.
            dims.radius = std::max(shape.radius * std::max({s.x, s.y, s.z}), kMinSize);
            break;
        case ShapeKind::Capsule: {
            // Like a capsule collider: the radius follows the wider horizontal scale.
            dims.radius = std::max(shape.radius * std::max(s.x, s.z), kMinSize);
            // The height never drops below the two caps, so half_segment cannot go negative.
            // Height 2 and radius 0.5 under scale (3, 1, 1) give radius 1.5, height 3 and
            // half_segment 0, which is a sphere.
            const float height = std::max(shape.height * s.y, 2.0f * dims.radius);
            dims.half_segment = height * 0.5f - dims.radius;
            break;
        }
    }
    return dims;
}

float signed_distance(const ShapeDims& dims, glm::vec3 p) {
    switch (dims.kind) {
        case ShapeKind::Box: {
            // Each component of q is the signed distance past a pair of faces. Outside, only the
            // positive ones count; inside, the largest one belongs to the nearest face. With half
            // sizes of 1, (2, 0, 0) gives 1 and (0.5, 0, 0) gives -0.5.
            const glm::vec3 q = glm::abs(p) - dims.half_extents;
            const float outside = glm::length(glm::max(q, glm::vec3(0.0f)));
            const float inside = std::min(std::max({q.x, q.y, q.z}), 0.0f);
            return outside + inside;
        }
        case ShapeKind::Sphere:
            return glm::length(p) - dims.radius;
        case ShapeKind::Capsule: {
            // Clamping finds the nearest point on the segment between the cap centres, which
            // reduces the capsule to a sphere around that point.
            const float y = std::clamp(p.y, -dims.half_segment, dims.half_segment);
            return glm::length(p - glm::vec3(0.0f, y, 0.0f)) - dims.radius;
        }
    }
    return 0.0f;
}

// The direction must be unit length for the result to be a distance, and max_distance itself is
// excluded.
std::optional<ShapeEntry> ray_entry(const ShapeDims& dims, glm::vec3 origin, glm::vec3 direction,
                                    float max_distance) {
    switch (dims.kind) {
        case ShapeKind::Box:
            return box_entry(dims.half_extents, origin, direction, max_distance);
        case ShapeKind::Sphere:
            return sphere_entry(glm::vec3(0.0f), dims.radius, origin, direction, max_distance);
        case ShapeKind::Capsule:
            return capsule_entry(dims.radius, dims.half_segment, origin, direction, max_distance);
    }
    return std::nullopt;
}

}  // namespace kw::engine
