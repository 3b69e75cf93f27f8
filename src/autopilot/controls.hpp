#pragma once

#include <vector>

#include "platform/engine/core/input.hpp"

namespace kw::autopilot {

// The keys and buttons the bot's fingers rest on. A tap goes down in one frame and up before the
// next; a hold stays down until let go. Everything goes through the engine's input snapshot, as
// the window's events do.
class Controls {
public:
    // Lets go of last frame's taps; call first in each frame.
    void begin_frame(engine::Input& input);
    void tap(engine::Input& input, engine::Key key);
    void hold(engine::Input& input, engine::Key key, bool down);
    void hold(engine::Input& input, engine::MouseButton button, bool down);
    // One click of a mouse button: down now, up next frame.
    void click(engine::Input& input, engine::MouseButton button);
    // Lets go of everything held.
    void release_all(engine::Input& input);

private:
    std::vector<engine::Key> keys_;
    std::vector<engine::MouseButton> buttons_;
    std::vector<engine::Key> tapped_keys_;
    std::vector<engine::MouseButton> clicked_buttons_;
};

}  // namespace kw::autopilot
