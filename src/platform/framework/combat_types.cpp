/*
 * Fills the global type table with the combat components, pairing each scene name with a C++ type
 * and each field name with a member pointer. Scene data can then name a component and set its
 * listed fields without knowing the class. Some scene names differ from the C++ names, so the
 * strings, not the identifiers, are what scenes depend on.
 */
#include "platform/framework/combat_types.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/soldier_spawner.hpp"
#include "platform/framework/soldier_weapon.hpp"
#include "platform/framework/timed_removal.hpp"
#include "platform/framework/waypoint_group.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "platform/framework/weapon_pickup.hpp"

namespace kw::framework {

// Has to run before a scene that uses these names is read. It writes to the global table, unlike
// CharacterDamage::register_type, which takes the table as an argument.
void register_combat_side_types() {
    auto& types = engine::TypeRegistry::global();
    // A member can be renamed freely as long as its string stays the same; changing a string cuts
    // off the scenes that use it. A new member stays out of reach of scene data until it gets a
    // line here.
    types.add<WeaponBehavior>("WeaponBehavior")
        .field("have_weapon", &WeaponBehavior::have_weapon)
        .field("weapon_number", &WeaponBehavior::weapon_number)
        .field("droppable", &WeaponBehavior::droppable)
        .field("adds_to_total_weaps", &WeaponBehavior::adds_to_total_weaps)
        .field("drop_will_dupe", &WeaponBehavior::drop_will_dupe)
        .field("pistol_sprint_anim", &WeaponBehavior::pistol_sprint_anim)
        .field("melee_swing_delay", &WeaponBehavior::melee_swing_delay)
        .field("sprint_state", &WeaponBehavior::sprint_state)
        .field("zoom_slider", &WeaponBehavior::zoom_slider)
        .field("weapon_mesh", &WeaponBehavior::weapon_mesh)
        .field("muzzle_flash", &WeaponBehavior::muzzle_flash)
        .field("drop_obj", &WeaponBehavior::drop_obj)
        .field("drop_object", &WeaponBehavior::drop_object)
        .field("player_obj", &WeaponBehavior::player_obj)
        .field("camera", &WeaponBehavior::camera)
        .field("bullets_per_clip", &WeaponBehavior::bullets_per_clip)
        .field("bullets_to_reload", &WeaponBehavior::bullets_to_reload)
        .field("bullets_reloaded", &WeaponBehavior::bullets_reloaded)
        .field("bullets_left", &WeaponBehavior::bullets_left)
        .field("ammo", &WeaponBehavior::ammo)
        .field("max_ammo", &WeaponBehavior::max_ammo)
        .field("reload_time", &WeaponBehavior::reload_time)
        .field("silent_shots", &WeaponBehavior::silent_shots)
        .field("damage", &WeaponBehavior::damage)
        .field("fire_rate", &WeaponBehavior::fire_rate)
        .field("range", &WeaponBehavior::range)
        .field("bullets_per_shot", &WeaponBehavior::bullets_per_shot)
        .field("spread", &WeaponBehavior::spread)
        .field("zoom_spread", &WeaponBehavior::zoom_spread)
        .field("force", &WeaponBehavior::force)
        .field("auto_fire", &WeaponBehavior::auto_fire)
        .field("can_zoom", &WeaponBehavior::can_zoom)
        .field("zoom_fov", &WeaponBehavior::zoom_fov)
        .field("min_zoom_fov", &WeaponBehavior::min_zoom_fov)
        .field("muzzle_flash_time", &WeaponBehavior::muzzle_flash_time)
        .field("fire_sound", &WeaponBehavior::fire_sound)
        .field("reload_sound", &WeaponBehavior::reload_sound)
        .field("impact_sound", &WeaponBehavior::impact_sound)
        .field("flesh_sound", &WeaponBehavior::flesh_sound)
        .field("mask", &WeaponBehavior::mask);
    // The same seven fields are listed in CharacterDamage::register_type, so a change to one list
    // belongs in the other too.
    types.add<CharacterDamage>("CharacterDamage")
        .field("hit_points", &CharacterDamage::hit_points)
        .field("ragdoll", &CharacterDamage::ragdoll)
        .field("die_sound", &CharacterDamage::die_sound)
        .field("pain_sound", &CharacterDamage::pain_sound)
        .field("remove_body", &CharacterDamage::remove_body)
        .field("ragdoll_lifetime", &CharacterDamage::ragdoll_lifetime)
        .field("max_ragdolls", &CharacterDamage::max_ragdolls);
    // CharacterDamage also adds this component to ragdolls at run time and sets both fields
    // itself. An object given the group "ragdoll" in a scene counts towards the ragdoll cap.
    types.add<TimedRemoval>("TimedRemoval")
        .field("lifetime", &TimedRemoval::lifetime)
        .field("group", &TimedRemoval::group);
    types.add<WeaponPickup>("WeaponPickup")
        .field("weapon_number", &WeaponPickup::weapon_number)
        .field("ammo", &WeaponPickup::ammo)
        .field("remove_on_pickup", &WeaponPickup::remove_on_pickup);
    // Scenes know SoldierRegistry as NPCRegistry. It has no fields to set, so the name alone is
    // registered.
    types.add<SoldierRegistry>("NPCRegistry");
    // The scene name is NPCAttack, while the field names match the members of SoldierWeapon.
    types.add<SoldierWeapon>("NPCAttack")
        .field("damage", &SoldierWeapon::damage)
        .field("fire_rate", &SoldierWeapon::fire_rate)
        .field("burst_shots", &SoldierWeapon::burst_shots)
        .field("burst_interval", &SoldierWeapon::burst_interval)
        .field("bullets_per_clip", &SoldierWeapon::bullets_per_clip)
        .field("bullets_left", &SoldierWeapon::bullets_left)
        .field("reload_time", &SoldierWeapon::reload_time)
        .field("spread", &SoldierWeapon::spread)
        .field("range", &SoldierWeapon::range)
        .field("force", &SoldierWeapon::force)
        .field("muzzle_flash", &SoldierWeapon::muzzle_flash)
        .field("muzzle_flash_time", &SoldierWeapon::muzzle_flash_time)
        .field("fire_sound", &SoldierWeapon::fire_sound)
        .field("reload_sound", &SoldierWeapon::reload_sound)
        .field("mask", &SoldierWeapon::mask);
    // Here field names differ as well: npc_prefabs fills soldier_prefabs and max_npcs fills
    // max_soldiers. The other fields keep their member names.
    types.add<SoldierSpawner>("NPCSpawner")
        .field("npc_prefabs", &SoldierSpawner::soldier_prefabs)
        .field("spawn_points", &SoldierSpawner::spawn_points)
        .field("max_npcs", &SoldierSpawner::max_soldiers)
        .field("spawn_interval", &SoldierSpawner::spawn_interval)
        .field("first_spawn_delay", &SoldierSpawner::first_spawn_delay)
        .field("spawn_on_start", &SoldierSpawner::spawn_on_start);
    // Its single field is the waypoints member, under the same name.
    types.add<WaypointGroup>("WaypointGroup").field("waypoints", &WaypointGroup::waypoints);
}

}  // namespace kw::framework
