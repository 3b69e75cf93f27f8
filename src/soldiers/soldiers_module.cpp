/*
 * Gives the engine a module whose register_types callback fetches the global type registry and has
 * AI and SoldierPose each register themselves in it.
 */
#include "soldiers/soldiers_module.hpp"

#include "platform/engine/core/reflection.hpp"
#include "soldiers/ai.hpp"
#include "soldiers/soldier_pose.hpp"

namespace kw::soldiers {
namespace {

void register_types() {
    engine::TypeRegistry& types = engine::TypeRegistry::global();
    AI::register_type(types);
    SoldierPose::register_type(types);
}

}  // namespace

engine::Module soldiers_module() {
    return {.register_types = register_types};
}

}  // namespace kw::soldiers
