#pragma once

namespace kw::engine {
class Engine;
}

namespace kw::app {

// Words the mission's play hints (the ControlHint lines under Canvas/Controls/Guide) and labels
// the medic kit's button (Canvas/Vitals/Medic) for the controls the player has: the bound keys
// and mouse buttons, or the pad's sticks and buttons when a pad was used last, from the engine's
// input. On a touch screen the hints say their touch words and the kit button, tapped, names no
// key. A scene without them is left alone.
void show_control_hints(engine::Engine& engine);

}  // namespace kw::app
