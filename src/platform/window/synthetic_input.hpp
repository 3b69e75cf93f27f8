#pragma once

#include <string_view>

namespace kw::window {

// Queues the event of a key or mouse button going down and staying down, as the desktop would
// send it, so a scripted run goes through the window's own input path. `name` is a key name of
// the engine's input ("W", "LeftShift", "Alpha1", "F3") or "MouseLeft", "MouseRight",
// "MouseMiddle". False for a name that is neither.
bool push_hold(std::string_view name);

// Whether push_hold knows the name.
bool holdable(std::string_view name);

}  // namespace kw::window
