/*
 * Collects debug shapes under a frame number. The adding calls go through begin, which empties the
 * list when the number changes, and a reader passes its number too, so shapes of an earlier frame
 * are not handed out.
 */
#include "platform/engine/render/debug_draw.hpp"

#include <algorithm>

namespace kw::engine {

void DebugDrawList::begin(std::uint64_t frame) {
    // Tests for a different number, not a higher one, so a frame counter that restarts also clears
    // the list.
    if (frame != frame_) {
        shapes_.clear();
        frame_ = frame;
    }
}

void DebugDrawList::line(std::uint64_t frame, glm::vec3 a, glm::vec3 b, glm::vec4 color) {
    begin(frame);
    shapes_.push_back(DebugShape{DebugShape::Kind::Line, a, b, 0.0f, color, {}});
}

void DebugDrawList::sphere(std::uint64_t frame, glm::vec3 center, float radius, glm::vec4 color) {
    begin(frame);
    shapes_.push_back(
        DebugShape{DebugShape::Kind::Sphere, center, center, std::max(0.0f, radius), color, {}});
}

void DebugDrawList::text(std::uint64_t frame, glm::vec3 at, std::string text, glm::vec4 color) {
    begin(frame);
    shapes_.push_back(DebugShape{DebugShape::Kind::Text, at, at, 0.0f, color, std::move(text)});
}

const std::vector<DebugShape>& DebugDrawList::shapes(std::uint64_t frame) const {
    static const std::vector<DebugShape> none;
    return frame == frame_ ? shapes_ : none;
}

}  // namespace kw::engine
