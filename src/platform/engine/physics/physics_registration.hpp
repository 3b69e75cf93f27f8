#pragma once

namespace kw::engine {

// Registers BoxCollider, SphereCollider, CapsuleCollider, Rigidbody and CharacterController
// with their scene fields. Safe to call more than once.
void register_physics_types();

}  // namespace kw::engine
