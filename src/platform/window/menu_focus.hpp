#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/ui/ui_layout.hpp"
#include "platform/window/pads.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::window {

// The keyboard and pad focus on the on-screen buttons while the pointer is free. It is on one
// selectable button that a click at its centre would press (so never on a button under a
// panel). A panel's main button (`first_selected`) takes the focus when it comes on screen;
// a focus whose button went away goes to the main button on screen, else to the first
// selectable one in drawing order.
class MenuFocus {
public:
    // Keeps the focus on a button that is there; call each frame the menu is navigable.
    void follow(const engine::Engine& engine, glm::vec2 window_size);
    // Moves to the nearest button in the direction (Up, Down, Left, Right), staying where
    // nothing lies that way. Activate and Back are the caller's.
    void move(const engine::Engine& engine, glm::vec2 window_size, MenuMove direction);
    // The scene path of the button with the focus; empty when there is none.
    const std::string& focused() const { return focused_; }

private:
    struct Target {
        std::string path;
        engine::ScreenRect rect;
        bool main = false;
    };
    static std::vector<Target> targets(const engine::Engine& engine, glm::vec2 window_size);

    std::string focused_;
    std::vector<std::string> mains_shown_;  // main buttons on screen at the last follow
};

}  // namespace kw::window
