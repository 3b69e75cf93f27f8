#pragma once

#include <vector>

#include "platform/window/frame_view.hpp"
#include "platform/window/shape_meshes.hpp"

namespace kw::window {

// The boxes of the gun in the player's hands, in world space, for `weapon`'s look and pose.
// The muzzle sits 0.6 m ahead of the weapon object, where the muzzle flashes are.
void weapon_boxes(const ViewWeapon& weapon, std::vector<ShapeInstance>& out);

}  // namespace kw::window
