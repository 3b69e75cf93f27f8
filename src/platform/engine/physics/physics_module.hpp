#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::engine {

// The physics library: the scene types BoxCollider, SphereCollider, CapsuleCollider,
// CharacterController and Rigidbody, and the PhysicsSystem that steps them and answers queries.
Module physics_module();

}  // namespace kw::engine
