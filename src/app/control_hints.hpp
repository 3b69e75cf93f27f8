#pragma once

#include "platform/engine/core/bindings.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::app {

// Words the mission's play hints (the ControlHint lines under Canvas/Controls/Guide) for the
// controls the player has: the bound keys and mouse buttons, or the pad's sticks and buttons
// when a pad was used last. A scene without them is left alone.
void show_control_hints(engine::Engine& engine, const engine::Bindings& bindings, bool pad);

}  // namespace kw::app
