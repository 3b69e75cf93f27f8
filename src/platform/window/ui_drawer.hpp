#pragma once

#include <glm/glm.hpp>
#include <string>

struct ImDrawList;

namespace kw::engine {
class Engine;
}

namespace kw::window {

class IconSheet;
class UiFonts;

// Where the pointer is over the UI: the button under it and the one held down; and the button
// with the keyboard and pad focus, drawn lit with a ring (empty while the mouse is in use).
struct UiPointer {
    std::string hovered;
    std::string pressed;
    std::string focused;
};

// Draws every enabled canvas's active tree into `list` (window pixels) in the interface's skin
// (ui_skin.hpp): pictures as tinted rectangles, generated sprites with their fill or icons of
// the sheet ("icon_NAME"), text in the UI font at its size and colour after its icon, sliders as
// bars, buttons with their hover, pressed and disabled looks (amber for a "primary" picture),
// the focus ring.
// A "shade" picture (the backdrop of a screen, in place of an opaque panel) hides everything
// drawn before it: drawing starts at the last one.
// `show_crosshair` false leaves out "crosshair" sprites (the scope replaces them).
void draw_ui(ImDrawList& list, const UiFonts& fonts, const IconSheet& icons,
             const engine::Engine& engine, glm::vec2 window_size, const UiPointer& pointer,
             bool show_crosshair);

}  // namespace kw::window
