#pragma once

#include <glm/glm.hpp>
#include <string_view>

struct ImDrawList;

namespace kw::window {

// Draws the picture named `sprite` into the rectangle, tinted by `color`, showing `fill`
// (0..1) of it from the left; sprites that point somewhere turn by `rotation` (degrees,
// clockwise). Known names are drawn as shapes ("crosshair", "joystick", "health" and "meter" (a
// bar filled over a dark track), "medic", "scope", the skin's "panel" and "shade"
// (ui_skin.hpp), the guns' side views "gun_awm" and so on, see weapon_picture.hpp, and the
// combat feedback's, feedback_sprites.hpp); any other name is a rounded plate.
void draw_sprite(ImDrawList& list, std::string_view sprite, glm::vec2 min, glm::vec2 max,
                 glm::vec4 color, float fill, float rotation = 0.0f);

// The sniper scope over the whole window: black outside a round lens, a thin reticle.
void draw_scope(ImDrawList& list, glm::vec2 size);

}  // namespace kw::window
