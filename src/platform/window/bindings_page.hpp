#pragma once

#include <optional>

#include "platform/engine/core/bindings.hpp"

namespace kw::window {

// The key-bindings section of the options: one row per action with two key or mouse-button
// cells and a pad cell. A click on a cell waits for the next control pressed (a key or mouse
// button for the key cells, a pad button for the pad cell) and binds it there; Escape cancels
// the wait and Backspace clears the cell. An action that shares a control with another of its
// group is marked and names it. "Default bindings" restores every action.
class BindingsPage {
public:
    // Dear ImGui widgets inside the current window. `pressed` is the first control that went
    // down since the last frame, if any.
    void draw(engine::Bindings& bindings, float ui_scale, std::optional<engine::Control> pressed);
    bool waiting() const { return waiting_.has_value(); }
    // What a click on a cell does: the next control pressed goes into that cell (slot 0 and 1:
    // the key cells, 2: the pad cell).
    void wait_for(engine::Action action, int slot) { waiting_ = Cell{action, slot}; }
    void cancel() { waiting_.reset(); }

private:
    struct Cell {
        engine::Action action;
        int slot;  // 0, 1: key or mouse button; 2: pad
    };
    void take(engine::Bindings& bindings, engine::Control pressed);
    std::optional<Cell> waiting_;
};

}  // namespace kw::window
