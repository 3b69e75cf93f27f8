#pragma once

#include "platform/window/settings.hpp"

namespace kw::window {

// The options panel, a Dear ImGui window in the middle of the screen: mouse sensitivity,
// invert Y, field of view, master volume, fullscreen, resolution, vsync and the frame cap. Changes
// apply at once and are saved when the panel closes.
class OptionsOverlay {
public:
    void open() { open_ = true; }
    void close() { open_ = false; }
    bool is_open() const { return open_; }
    // Draws it when open; edits `settings`. True when it was closed this frame.
    bool draw(Settings& settings, float ui_scale);

private:
    bool open_ = false;
};

}  // namespace kw::window
