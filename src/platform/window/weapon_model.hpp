#pragma once

#include <array>
#include <vector>

#include "platform/window/frame_view.hpp"
#include "platform/window/shape_meshes.hpp"

namespace kw::window {

// The shapes of the gun in the player's hands, in world space, for `weapon`'s look and pose,
// added to the batch of each unit mesh. The muzzle sits kMuzzleZ ahead of the weapon object,
// where the muzzle flashes are.
void weapon_shapes(const ViewWeapon& weapon,
                   std::array<std::vector<ShapeInstance>, kMeshKinds>& out);

}  // namespace kw::window
