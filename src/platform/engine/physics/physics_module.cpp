/*
 * Hands the engine the physics library as a pair of plain functions: one puts the five scene types
 * into the global type registry, the other gives an engine its PhysicsSystem.
 */
#include "platform/engine/physics/physics_module.hpp"

#include <memory>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"

namespace kw::engine {
namespace {

void register_types() {
    TypeRegistry& types = TypeRegistry::global();
    BoxCollider::register_type(types);
    SphereCollider::register_type(types);
    CapsuleCollider::register_type(types);
    CharacterController::register_type(types);
    Rigidbody::register_type(types);
}

void add_systems(Engine& engine) {
    // The engine takes ownership, and each call makes a separate system.
    engine.add_system(std::make_unique<PhysicsSystem>());
}

}  // namespace

Module physics_module() {
    return {.register_types = register_types, .add_systems = add_systems};
}

}  // namespace kw::engine
