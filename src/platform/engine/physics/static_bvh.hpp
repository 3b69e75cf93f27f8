#pragma once

// Internals of PhysicsWorld: a bounding volume hierarchy over the static bodies' shapes that
// answers rays and point tests without Bullet. Read-only once built, so any number of threads
// may query it at once.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/engine/physics/shape_math.hpp"

namespace kw::engine {

// One static body's shape, placed in the world.
struct StaticShape {
    std::uint32_t index = 0;  // the body's slot
    ShapeDims dims;
    glm::vec3 centre{0.0f};           // world position of the shape centre
    std::array<glm::vec3, 3> axes{};  // world directions of the shape's local axes
    std::uint32_t layer_bit = 1u;     // 1 << layer
    bool trigger = false;
    glm::vec3 lo{0.0f};  // world bounds, set by the build
    glm::vec3 hi{0.0f};
};

// A shape a ray enters: where, and the outward world normal there.
struct StaticHit {
    std::uint32_t index = 0;
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// What a ray meets first: the lowest slot of the shapes holding its origin, if any, else the
// nearest shape it enters.
struct StaticNearest {
    std::optional<std::uint32_t> holder;
    std::optional<StaticHit> hit;
};

class StaticBvh {
public:
    void build(std::vector<StaticShape> shapes);

    // Rays take a unit direction; shapes that hold the origin are not entered. Hits are closer
    // than max_distance.
    StaticNearest nearest(glm::vec3 origin, glm::vec3 direction, float max_distance,
                          std::uint32_t mask, bool include_triggers) const;
    // Every shape entered, in no particular order, appended to out.
    void all(glm::vec3 origin, glm::vec3 direction, float max_distance, std::uint32_t mask,
             bool include_triggers, std::vector<StaticHit>& out) const;

    // Every slot whose shape holds the point, appended to out in no particular order.
    void holding(glm::vec3 point, std::uint32_t mask, bool include_triggers,
                 std::vector<std::uint32_t>& out) const;

private:
    // Leaves (count > 0) hold shapes [first, first + count); an inner node's children are the
    // next node and node `first`.
    struct Node {
        glm::vec3 lo{0.0f};
        std::uint32_t first = 0;
        glm::vec3 hi{0.0f};
        std::uint32_t count = 0;
    };

    std::uint32_t build_node(std::size_t begin, std::size_t end, int depth);
    template <typename Visit>
    void visit_point(glm::vec3 point, Visit visit) const;

    std::vector<Node> nodes_;
    std::vector<StaticShape> shapes_;
};

}  // namespace kw::engine
