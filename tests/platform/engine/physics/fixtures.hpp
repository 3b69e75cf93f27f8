/*
 * Short builders that fill a BodyDesc, add it to a PhysicsWorld and hand back the BodyId for later
 * calls; bodies are static unless told otherwise.
 */
#pragma once

#include "platform/engine/physics/physics_world.hpp"

namespace kw::engine::test {

// size is the full extent around center: 2 m deep at z = 5 puts the near face at z = 4.
inline BodyId add_box(PhysicsWorld& world, glm::vec3 center, glm::vec3 size, int layer = 0,
                      BodyKind kind = BodyKind::Static, bool trigger = false,
                      std::uint64_t user = 0) {
    BodyDesc desc;
    desc.shape.kind = ShapeKind::Box;
    desc.shape.size = size;
    desc.position = center;
    desc.layer = layer;
    desc.kind = kind;
    desc.trigger = trigger;
    desc.user = user;
    return world.add_body(desc);
}

// Layer and trigger cannot be chosen here and keep the BodyDesc defaults.
inline BodyId add_sphere(PhysicsWorld& world, glm::vec3 center, float radius,
                         BodyKind kind = BodyKind::Static, std::uint64_t user = 0) {
    BodyDesc desc;
    desc.shape.kind = ShapeKind::Sphere;
    desc.shape.radius = radius;
    desc.position = center;
    desc.kind = kind;
    desc.user = user;
    return world.add_body(desc);
}

// A 100 m square floor whose top is at y = 0.
inline BodyId add_floor(PhysicsWorld& world) {
    return add_box(world, {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
}

}  // namespace kw::engine::test
