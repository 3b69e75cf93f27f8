/*
 * Wraps the demo components' type registration in a module that sets no other hook, registering
 * into the global type registry.
 */
#include "app/demo_module.hpp"

#include "app/demo_components.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::app {
namespace {

void register_types() {
    engine::TypeRegistry& types = engine::TypeRegistry::global();
    Spinner::register_type(types);
    Beacon::register_type(types);
}

}  // namespace

engine::Module demo_module() {
    return {.register_types = register_types};
}

}  // namespace kw::app
