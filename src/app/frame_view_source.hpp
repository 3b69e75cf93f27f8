#pragma once

#include "platform/window/frame_view.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::app {

// What the window shows of the player's state this frame: whether the player is in control,
// whether another camera (the kill camera) is the view, the scope, the death fade, the gun in
// hand and its flash (neither in a cutaway), the soldier count.
window::FrameView frame_view_of(const engine::Engine& engine);

}  // namespace kw::app
