#include "platform/engine/physics/shape_math.hpp"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace kw::engine {

namespace {
constexpr float kMinSize = 0.001f;
}

ShapeDims scaled_dims(const ShapeDesc& shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    ShapeDims dims;
    dims.kind = shape.kind;
    switch (shape.kind) {
        case ShapeKind::Box:
            dims.half_extents = glm::max(shape.size * s, glm::vec3(kMinSize)) * 0.5f;
            break;
        case ShapeKind::Sphere:
            dims.radius = std::max(shape.radius * std::max({s.x, s.y, s.z}), kMinSize);
            break;
        case ShapeKind::Capsule: {
            // Like a capsule collider: the radius follows the wider horizontal scale.
            dims.radius = std::max(shape.radius * std::max(s.x, s.z), kMinSize);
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
            const glm::vec3 q = glm::abs(p) - dims.half_extents;
            const float outside = glm::length(glm::max(q, glm::vec3(0.0f)));
            const float inside = std::min(std::max({q.x, q.y, q.z}), 0.0f);
            return outside + inside;
        }
        case ShapeKind::Sphere:
            return glm::length(p) - dims.radius;
        case ShapeKind::Capsule: {
            const float y = std::clamp(p.y, -dims.half_segment, dims.half_segment);
            return glm::length(p - glm::vec3(0.0f, y, 0.0f)) - dims.radius;
        }
    }
    return 0.0f;
}

}  // namespace kw::engine
