#pragma once

namespace kw::mission {

// Installs the game's combat hooks into the framework's hook tables, replacing what was there:
//
// - weapon hit: a hit on a collider tagged "Head" applies 400 damage to the damage component
//   above it (from the rig camera's position, by the weapon's node, from the player) and sets
//   HeadShot, NumberOFHeadShot + 1 and the log line "HeadShot"; a body hit on a soldier sets
//   BodyShot and raises the ranges of the "Killed" and "Guard" soldiers;
// - soldier start and per frame: the soldier's health bar (SoldierCombat);
// - soldier death: tag "Finish" and killed (a body hit pending) before the framework's death
//   handling; after it the wave counters (levelnum past the last mission), deathcount − 1, the
//   alarm that raises every living soldier's ranges to 2000, and at exactly 0 the slow motion, the
//   kill camera at the soldier's child 1, no more damage to the player (the mission is won) and
//   LC;
// - player per frame, collision ("MedicBox" pick-ups) and death (PD), with the fields of
//   PlayerCombat.
//
// The mission's module installs them (mission_module().install_hooks) when the game starts,
// before the first scene runs.
void install_combat_hooks();

}  // namespace kw::mission
