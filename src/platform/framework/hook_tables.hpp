#pragma once

#include <functional>
#include <glm/vec3.hpp>

namespace kw::engine {
struct Collision;
struct RaycastHit;
}  // namespace kw::engine

// The hook tables: the points where the game plugs into the framework's player, weapon and
// damage component.

namespace kw::framework {

class CharacterDamage;
class FPSPlayer;
class WeaponBehavior;

// Points where the game plugs into the player. Empty functions are skipped.
struct PlayerHooks {
    // First thing in FPSPlayer::update, every frame.
    std::function<void(FPSPlayer&)> per_frame;
    // For every collision the player's body reports.
    std::function<void(FPSPlayer&, const engine::Collision&)> collision;
    // First thing in the death routine.
    std::function<void(FPSPlayer&)> death;
};

// Points where the game plugs into the weapon. Empty functions are skipped.
struct WeaponHooks {
    // For every hit of a shot, nearest first, before the weapon's own handling of the hit by
    // layer. `direction` is the shot's unit direction.
    std::function<void(WeaponBehavior&, const engine::RaycastHit&, glm::vec3 direction)> hit;
    // After the weapon's damage was applied to a layer-13 object carrying its own damage
    // component.
    std::function<void(WeaponBehavior&, CharacterDamage&, const engine::RaycastHit&)>
        soldier_body_hit;
    // Once per shot (one round, however many pellets), before its rays are cast.
    std::function<void(WeaponBehavior&)> shot;
};

// Points where the game plugs into the damage component. Empty functions are skipped.
struct DamageHooks {
    std::function<void(CharacterDamage&)> start;      // end of start()
    std::function<void(CharacterDamage&)> per_frame;  // every update()
    // First thing in the death routine.
    std::function<void(CharacterDamage&)> death_before;
    // After the framework's death handling (sound, registries, ragdoll, removal).
    std::function<void(CharacterDamage&)> death_after;
};

// Process-wide tables; the game installs them at start-up, tests may reset them.
PlayerHooks& player_hooks();
WeaponHooks& weapon_hooks();
DamageHooks& damage_hooks();

}  // namespace kw::framework
