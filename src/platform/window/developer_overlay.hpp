#pragma once

#include <array>
#include <cstddef>

#include "platform/window/frame_view.hpp"
#include "platform/window/scene_renderer.hpp"

namespace kw::window {

// The F3 overlay: frame-time graph, draw calls, shapes, soldier count, and whether the scene's
// debug drawing (F4) is on. Drawn as a Dear ImGui window in the top left corner.
class DeveloperOverlay {
public:
    void toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    // Adds one frame's real duration, seconds.
    void add_frame(float seconds);
    void draw(const SceneStats& scene, int ui_draw_calls, const FrameView& view,
              bool debug_drawing) const;

private:
    static constexpr std::size_t kFrames = 240;
    bool shown_ = false;
    std::array<float, kFrames> milliseconds_{};
    std::size_t next_ = 0;
};

}  // namespace kw::window
