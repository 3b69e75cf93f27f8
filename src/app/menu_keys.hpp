#pragma once

#include "platform/window/frame_view.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/game_window.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::app {

// What the window's keys ask of the game beyond the input snapshot, once the front end has
// polled them. Escape (and a pad's B in menus and panels) pauses a mission in play, resumes it
// from its pause panel, and elsewhere presses the topmost button named "Back", "Close" or "No"
// on screen. The pause action toggles the pause panel by its other controls (the pad's Start by
// default): Escape keeps its own rule, also when Pause is bound to it, and while the options
// are open (they may have taken the key) the pause action does nothing.
void answer_menu_keys(engine::Engine& engine, const window::FrontEnd& front,
                      const window::WindowEvents& events, const window::FrameView& view);

}  // namespace kw::app
