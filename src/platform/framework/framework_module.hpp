#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::framework {

// The shooter framework: the player-side scene types (InputControl, FPSWalker, MouseLook,
// HorizontalBob, VerticalBob, Ironsights, FPSPlayer, WaterZone), the combat-side ones
// (WeaponBehavior, CharacterDamage, TimedRemoval, WeaponPickup, NPCRegistry, NPCAttack,
// NPCSpawner, WaypointGroup), and the PlayerRig system, the one view of the player's rig. The
// game fills its hook tables.
engine::Module framework_module();

}  // namespace kw::framework
