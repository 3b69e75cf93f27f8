/*
 * Forwards impulses and velocities from a component to the physics body of a collider it finds
 * anew on each call. Reads and writes go through live_body(), which picks the collider, syncs it
 * and yields an id only for a dynamic body. Without one, writes do nothing and reads give zero.
 * Enabling or disabling resyncs the colliders below.
 */
#include "platform/engine/physics/rigidbody_component.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_system.hpp"

namespace kw::engine {

namespace {

// The first enabled collider of the object, solid ones before triggers.
Collider* own_collider(const GameObject& object) {
    Collider* trigger = nullptr;
    for (Collider* c : object.get_components<Collider>()) {
        if (!c->enabled())
            continue;
        // A solid collider wins even after a trigger was seen: for trigger A then solid B, B is
        // returned.
        if (!c->is_trigger)
            return c;
        if (trigger == nullptr)
            trigger = c;
    }
    return trigger;
}

}  // namespace

// Children are searched only when the object has no enabled collider of its own, and their
// triggers never count.
Collider* Rigidbody::collider() const {
    if (Collider* c = own_collider(game_object()))
        return c;
    for (Collider* c : game_object().get_components_in_children<Collider>()) {
        if (c->enabled() && !c->is_trigger && &c->game_object() != &game_object())
            return c;
    }
    return nullptr;
}

BodyId Rigidbody::live_body() const {
    auto* physics = engine().system<PhysicsSystem>();
    Collider* c = collider();
    if (physics == nullptr || c == nullptr)
        return {};
    // Must come before the checks below, which read the kind and id that the sync may have just
    // changed.
    physics->sync(*c);
    if (c->built_.kind != BodyKind::Dynamic || !physics->world().contains(c->body_))
        return {};
    return c->body_;
}

void Rigidbody::add_impulse(glm::vec3 impulse) {
    if (const BodyId id = live_body())
        engine().system<PhysicsSystem>()->world().apply_impulse(id, impulse);
}

void Rigidbody::add_impulse_at(glm::vec3 impulse, glm::vec3 world_point) {
    if (const BodyId id = live_body())
        engine().system<PhysicsSystem>()->world().apply_impulse(id, impulse, world_point);
}

void Rigidbody::add_torque_impulse(glm::vec3 torque_impulse) {
    if (const BodyId id = live_body())
        engine().system<PhysicsSystem>()->world().apply_torque_impulse(id, torque_impulse);
}

glm::vec3 Rigidbody::velocity() const {
    if (const BodyId id = live_body())
        return engine().system<PhysicsSystem>()->world().velocity(id);
    // Also the result for a kinematic body, so zero does not prove that the object is at rest.
    return glm::vec3(0.0f);
}

// The value is not stored: without a dynamic body at the time of the call it is lost.
void Rigidbody::set_velocity(glm::vec3 velocity) {
    if (const BodyId id = live_body())
        engine().system<PhysicsSystem>()->world().set_velocity(id, velocity);
}

glm::vec3 Rigidbody::angular_velocity() const {
    if (const BodyId id = live_body())
        return engine().system<PhysicsSystem>()->world().angular_velocity(id);
    return glm::vec3(0.0f);
}

void Rigidbody::set_angular_velocity(glm::vec3 radians_per_second) {
    if (const BodyId id = live_body())
        engine().system<PhysicsSystem>()->world().set_angular_velocity(id, radians_per_second);
}

void Rigidbody::on_enable() {
    Collider::body_components_changed();
    refresh_colliders();
}

void Rigidbody::on_disable() {
    Collider::body_components_changed();
    refresh_colliders();
}

// The colliders below turn dynamic or back at once, not at the next step.
void Rigidbody::refresh_colliders() {
    auto* physics = engine().system<PhysicsSystem>();
    if (physics == nullptr)
        return;
    // Syncs more than the carrier, because the other colliders under this component follow it as
    // kinematic bodies.
    for (Collider* c : game_object().get_components_in_children<Collider>())
        physics->sync(*c);
}

void Rigidbody::register_type(TypeRegistry& types) {
    // The strings are the names scenes use, so renaming one breaks scenes that set it.
    types.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("freeze_rotation", &Rigidbody::freeze_rotation)
        .field("drag", &Rigidbody::drag)
        .field("angular_drag", &Rigidbody::angular_drag);
}

}  // namespace kw::engine
