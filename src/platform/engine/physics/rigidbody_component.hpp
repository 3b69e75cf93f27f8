#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/core/component.hpp"
#include "platform/engine/physics/world_data.hpp"

namespace kw::engine {

class Collider;

// Makes the object's collider a simulated body whose pose drives the object's transform after
// every physics step. The body is the first solid collider on this object, else on its
// children; other colliders under it follow the transform as kinematic bodies. Moving the
// transform from code teleports the body and keeps its velocity.
class Rigidbody : public Component {
public:
    float mass = 1.0f;             // scene field "mass", kilograms, at least 1 g
    bool use_gravity = true;       // scene field "use_gravity"
    bool is_kinematic = false;     // scene field "is_kinematic": follows the transform only
    bool freeze_rotation = false;  // scene field "freeze_rotation"
    float drag = 0.0f;             // scene field "drag", fraction of velocity lost per second, 0..1
    float angular_drag = 0.05f;    // scene field "angular_drag", the same for spin, 0..1

    // Adds an instant change of momentum at the body's centre, N·s (dynamic bodies only).
    void add_impulse(glm::vec3 impulse);
    // The same at a world point, which also spins the body.
    void add_impulse_at(glm::vec3 impulse, glm::vec3 world_point);
    // Adds an instant change of angular momentum, N·m·s about world axes.
    void add_torque_impulse(glm::vec3 torque_impulse);
    // Metres per second of the body's centre; zero without a simulated body.
    glm::vec3 velocity() const;
    void set_velocity(glm::vec3 velocity);
    // Radians per second about world axes.
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(glm::vec3 radians_per_second);

    // The collider that carries the body, or nullptr.
    Collider* collider() const;

    // Registers the scene type "Rigidbody": its fields by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    // The simulated body, brought up to date first; a null id when there is none.
    BodyId live_body() const;
    void refresh_colliders();
};

}  // namespace kw::engine
