#pragma once

// The plain values of PhysicsWorld's interface: body ids and descriptions, shapes, poses, query
// hits and line queries, contact events.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kw::engine {

// Names a body of one PhysicsWorld. Generation-checked: once the body is removed, its id is
// stale and every world operation on it is ignored (readers give zero values).
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a body

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

enum class ShapeKind { Box, Sphere, Capsule };

// A collider shape in the body's local frame, before the body's scale is applied.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};  // offset of the shape from the body origin, metres
    glm::vec3 size{1.0f};    // box: full size along each local axis, metres
    float radius = 0.5f;     // sphere and capsule, metres
    float height = 2.0f;     // capsule: total height including both caps, along local Y, metres
};

// An upright capsule: centre offset, radius and total height in metres.
inline ShapeDesc capsule_shape(glm::vec3 center, float radius, float height) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

// Static bodies never move on their own; kinematic bodies are moved only by set_pose (and push
// dynamic bodies); dynamic bodies are simulated.
enum class BodyKind { Static, Dynamic, Kinematic };

struct BodyDesc {
    ShapeDesc shape;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;  // reports overlaps, pushes nothing and is skipped by queries by default
    int layer = 0;         // 0..31
    float mass = 1.0f;     // kilograms, dynamic bodies only, > 0
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};   // baked into the shape when the body is added
    std::uint64_t user = 0;  // the owner's id, given back in hits and events
};

// Position and rotation of a body's origin (not of its shape centre).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One body found by a query. For a cast that starts inside a body: distance 0, point at the
// cast origin, normal against the cast direction.
struct Hit {
    BodyId body;
    std::uint64_t user = 0;
    glm::vec3 point{0.0f};   // world, metres
    glm::vec3 normal{0.0f};  // world, unit length, facing the cast
    float distance = 0.0f;   // along the cast direction from its origin, metres
};

// One line test of a batch: the first body between from and to.
struct LineQuery {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    std::uint32_t mask = 0xFFFFFFFFu;
    bool include_triggers = false;
};

// One all-hits cast of a batch: a sphere of `radius` metres swept along the ray, or the ray
// itself for a radius of 0.
struct CastQuery {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    float max_distance = 0.0f;
    float radius = 0.0f;
    std::uint32_t mask = 0xFFFFFFFFu;
    bool include_triggers = false;
};

enum class ContactKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// A contact or trigger overlap that began or ended during a step. In trigger events `a` is the
// trigger. Point, normal and speed are set on CollisionEnter only.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionEnter;
    BodyId a;
    BodyId b;
    std::uint64_t user_a = 0;
    std::uint64_t user_b = 0;
    glm::vec3 point{0.0f};        // world, metres
    glm::vec3 normal{0.0f};       // world, unit length, pointing from b towards a
    float relative_speed = 0.0f;  // metres per second at the contact point, before the step
};

// Layer mask that considers every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

}  // namespace kw::engine
