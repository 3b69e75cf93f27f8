/*
 * Passes scene index 1 to the engine's loader on each call.
 */
#include "player/aaa.hpp"

#include "platform/engine/core/engine.hpp"

namespace kw::player {

void AAA::Up() {
    engine().load_scene(1);
}

}  // namespace kw::player
