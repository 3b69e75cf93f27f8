#pragma once

namespace kw::engine {

// Registers NavMeshAgent with its scene fields; calling it again changes nothing. The engine
// also needs a NavigationSystem to build the mesh and move the agents.
void register_navigation_types();

}  // namespace kw::engine
