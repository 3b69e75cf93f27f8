#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace kw::mission {

// Where a shot that hurt the player came from, as the HUD's arrow points: degrees clockwise on
// the screen from straight up, in [0, 360) (0 ahead, 90 to the right, 180 behind, 270 to the
// left), from the bearing of `from` on the ground plane seen from `eye` with the view turned by
// `view` (its right axis decides, so pitch and lean do not bend the bearing). None when `from`
// lies straight above or below the eye, or the view's right axis is vertical.
std::optional<float> hurt_bearing(glm::vec3 eye, glm::quat view, glm::vec3 from);

}  // namespace kw::mission
