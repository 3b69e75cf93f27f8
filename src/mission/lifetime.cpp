/*
 * Schedules by name a delayed call that destroys the component's own object.
 */
#include "mission/lifetime.hpp"

#include "platform/engine/core/engine.hpp"

namespace kw::mission {

void Lifetime::start() {
    invoke("Expire", seconds);
}

void Lifetime::Expire() {
    engine().destroy(game_object());
}

}  // namespace kw::mission
