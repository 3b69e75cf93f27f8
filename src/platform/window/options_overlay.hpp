#pragma once

#include "platform/window/settings.hpp"

namespace kw::window {

class UiFonts;

// The options panel, a Dear ImGui window in the middle of the screen drawn in the game's own
// look: mouse sensitivity (and while zoomed), invert Y, the volumes, field of view, fullscreen,
// window size, vsync and the frame cap. Changes apply at once and are saved when it closes.
class OptionsOverlay {
public:
    void open() { open_ = true; }
    void close() { open_ = false; }
    bool is_open() const { return open_; }
    // Draws it when open; edits `settings`. True when it was closed this frame.
    bool draw(Settings& settings, float ui_scale, const UiFonts& fonts);

private:
    bool open_ = false;
};

}  // namespace kw::window
