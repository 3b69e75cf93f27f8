#pragma once

#include <cstdint>
#include <span>

#include "platform/engine/navigation/nav_build_input.hpp"

namespace kw::engine {

// Names a mesh's input: its boxes, in order, and its build settings. A baked mesh is kept under
// the key of what it was built from, so a moved box or a changed setting finds no baked mesh.
using NavMeshKey = std::uint64_t;

// Values are rounded (a tenth of a millimetre, a millionth of a quaternion unit) so that the last
// bits of a transform's arithmetic do not change the key between builds of the program.
NavMeshKey nav_mesh_key(std::span<const NavBox> boxes, const NavSettings& settings);

}  // namespace kw::engine
