/*
 * Describes the physics scene types to the global type registry by hand, pairing each field name
 * with a member pointer; the collider types share one helper for the fields that they have in
 * common.
 */
#include "platform/engine/physics/physics_registration.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"

namespace kw::engine {

namespace {

// Registers C with the three fields declared in Collider, then returns the builder so that the
// caller can chain the fields of its own shape onto the same entry.
template <typename C>
TypeBuilder<C> collider_type(const char* name) {
    auto builder = TypeRegistry::global().add<C>(name);
    builder.field("center", &Collider::center)
        .field("is_trigger", &Collider::is_trigger)
        .field("navigation", &Collider::navigation);
    return builder;
}

}  // namespace

void register_physics_types() {
    collider_type<BoxCollider>("BoxCollider").field("size", &BoxCollider::size);
    collider_type<SphereCollider>("SphereCollider").field("radius", &SphereCollider::radius);
    collider_type<CapsuleCollider>("CapsuleCollider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
    collider_type<CharacterController>("CharacterController")
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("step_offset", &CharacterController::step_offset)
        .field("slope_limit", &CharacterController::slope_limit)
        .field("skin_width", &CharacterController::skin_width);
    // Rigidbody has none of the shared collider fields, so it goes to the registry directly.
    TypeRegistry::global()
        .add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("freeze_rotation", &Rigidbody::freeze_rotation)
        .field("drag", &Rigidbody::drag)
        .field("angular_drag", &Rigidbody::angular_drag);
}

}  // namespace kw::engine
