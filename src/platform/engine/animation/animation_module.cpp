/*
 * Gives the engine two callbacks: one adds Animation and Animator to the global type registry, the
 * other supplies the AnimationSystem that their components look up when enabled.
 */
#include "platform/engine/animation/animation_module.hpp"

#include <memory>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animation_system.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {
namespace {

void register_types() {
    TypeRegistry& types = TypeRegistry::global();
    Animation::register_type(types);
    Animator::register_type(types);
}

// Ownership passes to the engine; components only look the system up.
void add_systems(Engine& engine) {
    engine.add_system(std::make_unique<AnimationSystem>());
}

}  // namespace

Module animation_module() {
    return {.register_types = register_types, .add_systems = add_systems};
}

}  // namespace kw::engine
