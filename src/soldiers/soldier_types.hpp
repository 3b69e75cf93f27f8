#pragma once

namespace kw::soldiers {

// Registers the soldier types ("AI", "SoldierPose") with their scene fields.
void register_soldier_types();

}  // namespace kw::soldiers
