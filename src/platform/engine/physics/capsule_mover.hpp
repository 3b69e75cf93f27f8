#pragma once

#include <cstdint>

#include "platform/engine/physics/world_data.hpp"

namespace kw::engine {

class PhysicsWorld;

struct MoverDesc {
    glm::vec3 position{0.0f};            // the mover's origin, world metres
    glm::vec3 center{0.0f, 1.0f, 0.0f};  // capsule centre from the origin (feet at the origin)
    float radius = 0.5f;                 // metres, at least 1 cm
    float height = 2.0f;                 // total, caps included; at least 2 × radius
    float step_height = 0.3f;            // tallest ledge walked onto, metres
    float slope_limit = 45.0f;           // steepest walkable ground, degrees from flat
    float skin_width = 0.02f;            // gap kept to surfaces, metres
    int layer = 0;
    std::uint32_t collide_mask = kAllLayers;  // layers that block the capsule
    std::uint64_t user = 0;
};

// Where one move ended up and what the capsule touched on the way.
struct MoveResult {
    glm::vec3 moved{0.0f};  // actual displacement of the origin, metres
    bool grounded = false;  // standing on walkable ground at the end
    glm::vec3 ground_normal{0.0f, 1.0f, 0.0f};
    bool below = false;  // touched something underneath
    bool sides = false;  // touched a wall or a slope too steep to walk
    bool above = false;  // touched a ceiling
};

// An upright kinematic capsule swept against the world: slides along walls, walks up steps and
// walkable slopes, keeps to the ground when walking down. It is a body of the world (casts hit
// it, triggers see it) that pushes nothing; triggers never block it. The world must outlive it.
class CapsuleMover {
public:
    CapsuleMover(PhysicsWorld& world, const MoverDesc& desc);
    ~CapsuleMover();
    CapsuleMover(const CapsuleMover&) = delete;
    CapsuleMover& operator=(const CapsuleMover&) = delete;

    // Moves by a displacement in metres (gravity included by the caller) as far as the world
    // lets it. First pushes the capsule out of anything it was left inside.
    MoveResult move(glm::vec3 displacement);
    // Places the origin without sweeping; the mover counts as airborne until its next move.
    void teleport(glm::vec3 position);
    glm::vec3 position() const;
    bool grounded() const { return grounded_; }
    BodyId body() const { return body_; }

    // Resizes the capsule, keeping its bottom where it is (crouch, prone); at least 2 × radius.
    void set_height(float height);
    float height() const { return height_; }
    float radius() const { return radius_; }
    glm::vec3 center() const { return center_; }
    void set_step_height(float metres);  // >= 0
    float step_height() const { return step_height_; }
    void set_slope_limit(float degrees);  // 0..90
    float slope_limit() const { return slope_limit_; }
    void set_collide_mask(std::uint32_t mask) { mask_ = mask; }

private:
    struct Attempt;
    enum class Phase;
    Attempt attempt(glm::vec3 horizontal, float vertical, bool allow_step) const;
    glm::vec3 slide(glm::vec3 from, glm::vec3 motion, Phase phase, Attempt& out) const;
    void descend(Attempt& out, float needed, bool snap) const;
    glm::vec3 surface_normal(std::uint32_t index, glm::vec3 point, glm::vec3 normal,
                             glm::vec3 centre) const;
    bool walkable(glm::vec3 normal) const;
    void recover();
    void place();

    PhysicsWorld& world_;
    BodyId body_;
    glm::vec3 centre_;  // capsule centre, world
    glm::vec3 center_;
    float radius_;
    float height_;
    float step_height_;
    float slope_limit_;
    float skin_;
    std::uint32_t mask_;
    bool grounded_ = false;
    float ground_y_ = 0.0f;  // height of the point last stood on
};

}  // namespace kw::engine
