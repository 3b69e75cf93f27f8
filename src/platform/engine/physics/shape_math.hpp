#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/engine/physics/world_data.hpp"

namespace kw::engine {

// A collider shape with the body's scale baked in, centred on its own origin.
struct ShapeDims {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 half_extents{0.5f};  // box
    float radius = 0.5f;           // sphere and capsule
    float half_segment = 0.5f;     // capsule: half the distance between its cap centres
};

// Bakes a scale into a shape. Sizes are clamped to at least 1 mm and a capsule is at least as
// tall as it is wide.
ShapeDims scaled_dims(const ShapeDesc& shape, glm::vec3 scale);

// Distance in metres from a point in the shape's frame to its surface; negative inside.
float signed_distance(const ShapeDims& dims, glm::vec3 local_point);

// Where a ray enters a shape, in the shape's frame.
struct ShapeEntry {
    float distance = 0.0f;   // along the ray, metres
    glm::vec3 normal{0.0f};  // unit, outward at the entry point
};

// First entry of a ray (shape frame, unit direction) into the shape closer than max_distance,
// for a ray that starts outside it (signed distance at least zero).
std::optional<ShapeEntry> ray_entry(const ShapeDims& dims, glm::vec3 origin, glm::vec3 direction,
                                    float max_distance);

}  // namespace kw::engine
