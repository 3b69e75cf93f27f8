#pragma once

#include <glm/glm.hpp>
#include <string>

struct ImDrawList;

namespace kw::engine {
class Engine;
}

namespace kw::window {

class UiFonts;

// Where the pointer is over the UI: the button under it and the one held down; and the button
// with the keyboard and pad focus, drawn lit with a ring (empty while the mouse is in use).
struct UiPointer {
    std::string hovered;
    std::string pressed;
    std::string focused;
};

// Draws every enabled canvas's active tree into `list` (window pixels): pictures as tinted
// rectangles or generated sprites with their fill, text in the UI font at its size and colour,
// sliders as bars, buttons with their hover, pressed and disabled looks, the focus ring.
// `show_crosshair` false leaves out "crosshair" sprites (the scope replaces them).
void draw_ui(ImDrawList& list, const UiFonts& fonts, const engine::Engine& engine,
             glm::vec2 window_size, const UiPointer& pointer, bool show_crosshair);

}  // namespace kw::window
