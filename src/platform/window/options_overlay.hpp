#pragma once

#include <optional>

#include "platform/window/bindings_page.hpp"
#include "platform/window/settings.hpp"

namespace kw::window {

class UiFonts;

// The options panel, a Dear ImGui window in the middle of the screen drawn in the game's own
// look. "General": mouse sensitivity (and while zoomed), invert Y, the volumes, field of view,
// fullscreen, window size, vsync and the frame cap; "Controls": the pad's look sensitivity and
// dead zone and the bindings. Changes apply at once and are saved when it closes.
class OptionsOverlay {
public:
    enum class Page { General, Controls };
    void open() { open_ = true; }
    // Opens on that page (the next draw selects it).
    void open(Page page) {
        open_ = true;
        page_asked_ = page;
    }
    BindingsPage& bindings_page() { return bindings_; }
    void close() {
        open_ = false;
        bindings_.cancel();
    }
    bool is_open() const { return open_; }
    // Waiting for the control of a binding: Escape cancels that, not the panel.
    bool waiting_for_control() const { return bindings_.waiting(); }
    void cancel_waiting() { bindings_.cancel(); }
    // Draws it when open; edits `settings`. `pressed` is the first control that went down since
    // the last frame. True when it was closed this frame.
    bool draw(Settings& settings, float ui_scale, const UiFonts& fonts,
              std::optional<engine::Control> pressed);

private:
    void draw_general(Settings& settings, float ui_scale, const UiFonts& fonts);
    void draw_controls(Settings& settings, float ui_scale, const UiFonts& fonts,
                       std::optional<engine::Control> pressed);

    bool open_ = false;
    std::optional<Page> page_asked_;
    BindingsPage bindings_;
};

}  // namespace kw::window
