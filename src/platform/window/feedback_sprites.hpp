#pragma once

#include <glm/glm.hpp>
#include <string_view>

struct ImDrawList;

namespace kw::window {

// The combat feedback's pictures: "hitmarker" (four strokes around the crosshair),
// "hitmarker_head" (longer, bolder strokes in a ring), "vignette" (the colour fading in from
// every edge of the rectangle) and "hurt_arrow" (a wedge pointing up, turned `rotation`
// degrees clockwise about its centre). False for any other name, drawing nothing.
bool draw_feedback_sprite(ImDrawList& list, std::string_view sprite, glm::vec2 min, glm::vec2 max,
                          glm::vec4 color, float rotation);

}  // namespace kw::window
