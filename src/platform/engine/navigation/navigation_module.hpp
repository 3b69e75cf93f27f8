#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::engine {

// The navigation library: the scene type NavMeshAgent, and the NavigationSystem that builds the
// mesh when a scene loads and moves the agents. It needs the physics library's system added
// before its own: the mesh is built from the colliders physics has placed.
Module navigation_module();

}  // namespace kw::engine
