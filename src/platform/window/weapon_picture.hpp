#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "platform/window/frame_view.hpp"

struct ImDrawList;

namespace kw::window {

// The look a picture name shows: "gun_" and a weapon's name in lower case ("gun_mp5a",
// "gun_m4a1", "gun_shotgun", "gun_ak47", "gun_ak74", "gun_awm", "gun_p88", "gun_heavy"); none
// for other names.
std::optional<WeaponLook> weapon_picture_look(std::string_view sprite);

// Where the gun's side view lands in a rectangle: picture = offset + scale * (z, -y) of the
// weapon's space, the muzzle to the right, centred. Every gun is drawn at the scale that fits
// the largest of them into the rectangle, so their lengths compare from picture to picture.
struct PictureFit {
    glm::vec2 offset{0.0f};
    float scale = 1.0f;
};
PictureFit fit_weapon_picture(WeaponLook look, glm::vec2 min, glm::vec2 max);

// The gun of `look` seen from its right side, drawn from the same pieces as the gun in hand,
// shaded as if lit from above, faded by `alpha`.
void draw_weapon_picture(ImDrawList& list, WeaponLook look, glm::vec2 min, glm::vec2 max,
                         float alpha);

}  // namespace kw::window
