#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/physics/physics_types.hpp"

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

}  // namespace kw::engine
