/*
 * Turns fire requests into timed bursts of hitscan shots and refills the clip by itself. fire() is
 * the gate: it checks reload and rate, then starts either the burst routine or the reload routine.
 * burst() calls shoot_once() for each round, which traces one ray and applies the result, and it
 * hands over to reload() when the clip runs dry. The routines and the gate share bullets_left,
 * last_fire_ and reloading_.
 */
#include "platform/framework/soldier_weapon.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/shot_helpers.hpp"
#include "platform/framework/soldier_link.hpp"

namespace kw::framework {

void SoldierWeapon::fire() {
    const double now = engine().time().time;
    // The rate counts from the start of a burst, not its end: with fire_rate 0.6 a burst begun at
    // 10.0 allows the next at 10.6, although its third shot left at 10.2.
    if (reloading_ || now < last_fire_ + fire_rate)
        return;
    // Reached when the clip is already empty at the request, for example when the scene sets
    // bullets_left to 0. last_fire_ stays untouched, so the reload does not count as a burst.
    if (bullets_left <= 0) {
        start_routine(reload(), "Reload");
        return;
    }
    last_fire_ = now;
    start_routine(burst(), "Burst");
}

engine::Routine SoldierWeapon::burst() {
    // At least one shot is tried even if burst_shots is 0 or less. With 2 rounds left and
    // burst_shots 3, the loop ends after two shots and the reload below starts.
    for (int shot = 0; shot < std::max(1, burst_shots) && bullets_left > 0; ++shot) {
        if (shot > 0)
            co_await engine::wait_seconds(burst_interval);
        // Re-derived after every wait: the soldier may have changed its link meanwhile.
        auto* soldier = game_object().get_component_in_parent<SoldierLink>();
        if (soldier == nullptr)
            co_return;
        shoot_once(*soldier);
    }
    if (bullets_left <= 0)
        start_routine(reload(), "Reload");
}

engine::Routine SoldierWeapon::reload() {
    // Both fire() and burst() start this routine; a second one ends here, so the sound and the
    // wait are not doubled.
    if (reloading_)
        co_return;
    reloading_ = true;
    play_clip_once(*this, reload_sound);
    co_await engine::wait_seconds(reload_time);
    // The clip is filled only after the whole wait, and reloading_ drops after that, so fire()
    // finds the new rounds as soon as it is let through.
    bullets_left = bullets_per_clip;
    reloading_ = false;
}

void SoldierWeapon::shoot_once(SoldierLink& soldier) {
    // The round, flash and sound are spent first, so a shot that returns early below still costs
    // ammunition and is still seen and heard.
    --bullets_left;
    show_flash(*this, muzzle_flash, muzzle_flash_time);
    play_clip_once(*this, fire_sound);

    engine::GameObject& body = soldier.component().game_object();
    const engine::Transform& t = body.transform();
    // The eye is offset along the body's own up axis, so it follows a tilted body.
    const glm::vec3 eye = t.position() + t.up() * soldier.eye_height();
    const glm::vec3 aim = soldier.last_visible_target_position() - eye;
    // A target point on top of the eye gives no direction, and normalizing a zero vector would
    // yield NaN.
    if (glm::length(aim) < 1.0e-4f)
        return;
    const glm::vec3 direction = spread_direction(glm::normalize(aim), spread, engine().random());
    auto* physics = engine().system<engine::PhysicsSystem>();
    if (physics == nullptr)
        return;
    // The first accepted hit ends the shot, so this relies on the hits coming nearest first.
    for (const engine::RaycastHit& hit : physics->raycast_all(eye, direction, range, mask)) {
        // Casts that start inside the soldier's own capsule report it.
        if (hit.game_object == nullptr || is_within(*hit.game_object, body))
            continue;
        // The player is tested before CharacterDamage, so an object found through both is treated
        // as the player.
        if (auto* player = hit.game_object->get_component_in_parent<FPSPlayer>()) {
            player->apply_damage(static_cast<float>(damage), eye);
        } else if (auto* target = hit.game_object->get_component_in_parent<CharacterDamage>()) {
            // The final false marks the damage as not coming from the player; the body's transform
            // is passed as the source.
            target->apply_damage(static_cast<float>(damage), direction, eye, &body.transform(),
                                 false);
            show_burst(engine(), engine::Burst::Flesh, hit);
        } else {
            if (hit.rigidbody != nullptr)
                hit.rigidbody->add_impulse_at(direction * force, hit.point);
            // A miss that strikes near the player shows where the fire comes in.
            show_burst(engine(), engine::Burst::Dust, hit);
        }
        return;
    }
}

void SoldierWeapon::register_type(engine::TypeRegistry& types) {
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
}

}  // namespace kw::framework
