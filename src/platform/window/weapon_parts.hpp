#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/window/frame_view.hpp"

namespace kw::window {

// A tube runs along the gun's +Z (barrels, scopes); its size is (diameter, diameter, length).
enum class PartShape { Box, Tube, Ball };

// One piece of a gun in the weapon object's space: +Z points down the barrel, +Y up, the
// muzzle at z = kMuzzleZ. `tilt` turns a box about X (radians, top forward), for grips and
// magazines.
struct WeaponPart {
    PartShape shape = PartShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 color{0.0f};
    float tilt = 0.0f;
};

// Where the muzzle flash is drawn; every gun's barrel ends here.
inline constexpr float kMuzzleZ = 0.6f;

// The pieces of the gun of `look`: stock, receiver, barrel, magazine, sights, the scoped rifles'
// scope. Sub-machine guns and the shotgun start some 0.1 m further forward than the scoped
// rifles' stocks, so they are shorter.
const std::vector<WeaponPart>& weapon_parts(WeaponLook look);

// The look of the rig's weapon of that object name ("MP5A", "m4a1", "ShotGun", "AK47", "Ak74",
// "Awm", "P88", "Heavy"); none for other names.
std::optional<WeaponLook> weapon_look_named(std::string_view name);
// The name of the weapon whose look it is.
std::string_view weapon_look_name(WeaponLook look);

}  // namespace kw::window
