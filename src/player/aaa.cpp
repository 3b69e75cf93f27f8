/*
 * Loads scene 1 through a method that the type registry exposes as "Up".
 */
#include "player/aaa.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::player {

void AAA::Up() {
    engine().load_scene(1);
}

void AAA::register_type(engine::TypeRegistry& types) {
    types.add<AAA>("AAA").method("Up", &AAA::Up);
}

}  // namespace kw::player
