#pragma once

namespace kw::framework {

// Registers the combat-side scene types: WeaponBehavior, CharacterDamage, WeaponPickup,
// SoldierRegistry, SoldierWeapon, SoldierSpawner, WaypointGroup. Safe to call again.
void register_combat_side_types();

}  // namespace kw::framework
