#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/engine/physics/capsule_mover.hpp"
#include "platform/engine/physics/collider.hpp"

namespace kw::engine {

// What a CharacterController::move touched.
struct CollisionFlags {
    bool below = false;  // ground or anything underneath
    bool sides = false;  // a wall or a slope too steep to walk
    bool above = false;  // a ceiling

    bool none() const { return !below && !sides && !above; }
};

// An upright capsule that moves only when told, sliding along walls, walking up steps and
// walkable slopes and keeping to the ground going down. The object's rotation does not turn the
// capsule and its scale does not size it; skin_width is read when it is enabled. Other queries
// see it as a collider on the object's layer; it pushes nothing and triggers see it. Without a
// PhysicsSystem it moves the transform freely.
class CharacterController : public Collider {
public:
    CharacterController();

    float radius = 0.5f;        // scene field "radius", metres, at least 1 cm
    float height = 2.0f;        // scene field "height", metres, caps included, at least 2 × radius
    float step_offset = 0.3f;   // scene field "step_offset": tallest ledge walked onto, metres
    float slope_limit = 45.0f;  // scene field "slope_limit": steepest walkable ground, degrees
    float skin_width = 0.02f;   // scene field "skin_width": gap kept to surfaces, metres
    // "center" (from Collider) defaults to (0, 1, 0): the feet at the object's origin.

    ShapeDesc shape() const override;

    // Moves the object by a displacement in metres (gravity included by the caller) as far as
    // the world lets it.
    CollisionFlags move(glm::vec3 displacement);
    // Standing on walkable ground after the last move.
    bool is_grounded() const;
    // Displacement of the last move divided by the frame's delta time, m/s.
    glm::vec3 velocity() const { return velocity_; }
    // Resizes the capsule keeping its bottom in place (crouch, prone); updates height and center.
    void set_height(float metres);
    // Places the object without sweeping; airborne until the next move.
    void teleport(glm::vec3 position);

    // Registers the scene type "CharacterController": its fields by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void sync_body(PhysicsWorld& world) override;
    void release_body(PhysicsWorld& world) override;

private:
    void build(PhysicsWorld& world);

    std::unique_ptr<CapsuleMover> mover_;
    glm::vec3 velocity_{0.0f};
};

}  // namespace kw::engine
