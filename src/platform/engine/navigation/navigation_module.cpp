/*
 * Bundles navigation's type registration and system creation as two callbacks in a Module, so
 * neither happens until they are called.
 */
#include "platform/engine/navigation/navigation_module.hpp"

#include <memory>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/navigation/navigation_system.hpp"

namespace kw::engine {
namespace {

void register_types() {
    TypeRegistry& types = TypeRegistry::global();
    NavMeshAgent::register_type(types);
}

void add_systems(Engine& engine) {
    // The engine receives ownership, while the system keeps a reference back to that same engine.
    engine.add_system(std::make_unique<NavigationSystem>(engine));
}

}  // namespace

Module navigation_module() {
    return {.register_types = register_types, .add_systems = add_systems};
}

}  // namespace kw::engine
