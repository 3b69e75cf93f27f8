#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/prefab.hpp"

namespace kw::engine {
class GameObject;
class Slider;
}  // namespace kw::engine

namespace kw::framework {

// One player weapon (scene type "WeaponBehavior"), on each weapon object of the inventory.
// Shots are hitscan from the camera through the physics ray casts. Each shot is reported to
// weapon_hooks().shot before its rays are cast; every hit of a shot, nearest first, goes to
// weapon_hooks().hit and is then handled by layer: a layer-13 object
// carrying its own CharacterDamage takes `damage` (from the player) and is reported to
// weapon_hooks().soldier_body_hit; a hit rigid body takes an impulse. The shot passes through
// characters (objects with a CharacterDamage on them or a parent) and stops at the first
// other solid hit. Colliders of the player's own rig are skipped. Each ray leaves a puff of
// flesh on every character it strikes and dust where it stops on the world.
//
// The defaults are a sub-machine gun. Typical settings of the two families:
//   sub-machine gun: damage 20, fire_rate 0.08, auto_fire, spread 1.5, zoom_fov 45,
//                    bullets_per_clip 30, range 150
//   sniper rifle:    damage 100, fire_rate 1.2, no auto_fire, spread 0.5 (0 zoomed),
//                    zoom_fov 10 with a zoom_slider down to min_zoom_fov 4, bullets_per_clip 5,
//                    range 600
class WeaponBehavior : public engine::Component {
public:
    // Inventory state.
    bool have_weapon = false;         // the player owns this weapon
    int weapon_number = 0;            // slot index, set by the inventory at start
    bool droppable = true;            // the drop request may throw it away
    bool adds_to_total_weaps = true;  // counts toward the inventory's total
    bool drop_will_dupe = false;      // dropping would duplicate it: the drop request refuses
    bool pistol_sprint_anim = false;  // lowered with "PistolSprinting" rather than "RifleSprinting"
    float melee_swing_delay = 0.0f;   // seconds; non-zero marks a melee weapon (deeper lowering)
    bool sprint_state = false;  // lowered for sprinting; the inventory sets it on parked slots

    // Objects of the weapon.
    engine::Ref<engine::Slider> zoom_slider;       // optional: scope magnification, 0..1
    engine::Ref<engine::GameObject> weapon_mesh;   // carries the weapon's clip animation
    engine::Ref<engine::GameObject> muzzle_flash;  // shown for muzzle_flash_time after each shot
    engine::Prefab drop_obj;                       // thrown copy when dropped
    engine::Ref<engine::GameObject>
        drop_object;                             // scene object used instead when drop_obj is empty
    engine::Ref<engine::GameObject> player_obj;  // player's body; found at start when unset
    engine::Ref<engine::GameObject> camera;      // shot origin; the rig camera when unset

    // Ammunition.
    int bullets_per_clip = 30;
    int bullets_to_reload = 30;  // loaded per reload cycle; below bullets_per_clip: shell by shell
    int bullets_reloaded = 0;    // loaded so far by the running reload
    int bullets_left = 30;       // in the clip
    int ammo = 90;               // reserve
    int max_ammo = 240;          // reserve limit
    float reload_time = 2.0f;    // seconds per reload cycle

    // Firing.
    bool shooting = false;            // the fire input is held and the weapon can shoot this frame
    bool silent_shots = false;        // soldiers do not hear its shots
    float shoot_start_time = -10.0f;  // game time of the last shot, seconds
    int damage = 20;                  // per bullet
    float fire_rate = 0.08f;          // seconds between shots, >= 0
    float range = 150.0f;             // metres
    int bullets_per_shot = 1;         // rays per shot (shotguns), >= 1
    float spread = 1.5f;              // degrees, half-angle of the cone, when not zoomed
    float zoom_spread = 0.0f;         // degrees while zoomed
    float force = 2.0f;               // impulse given to a hit rigid body, newton seconds
    bool auto_fire = true;            // fire while held; otherwise once per press
    bool can_zoom = true;             // the sights zoom with this weapon
    float zoom_fov = 45.0f;           // degrees of field of view zoomed (slider at 0)
    float min_zoom_fov = 45.0f;       // degrees with the zoom slider at 1
    float muzzle_flash_time = 0.05f;  // seconds
    std::string fire_sound;           // clip names; empty: silent
    std::string reload_sound;
    std::string impact_sound;          // where a shot stops on the world
    std::string flesh_sound;           // where a shot strikes a character
    std::string dry_fire_sound;        // fire pressed with the clip empty
    std::uint32_t mask = 0xFFFFFFFFu;  // layers its shots hit

    // Fires one shot now (one round, bullets_per_shot rays), ignoring the input, fire rate and
    // clip checks; the per-frame update calls it when the player fires.
    void fire();
    // Starts the routine named "Reload" when the clip is not full and reserve remains. It can
    // be stopped from outside with stop_routine("Reload"); a stopped reload keeps what it
    // already loaded. Returns false when no reload started.
    bool reload();
    // The "Reload" routine runs.
    bool reloading() const;
    // How far the running reload is, 0..1 over all its cycles (a shell-by-shell reload counts
    // the shells it will load); 0 when none runs.
    float reload_progress() const;
    // Field of view while zoomed, degrees: zoom_fov to min_zoom_fov along the zoom slider.
    float current_zoom_fov() const;
    // Adds reserve ammunition up to max_ammo; returns what was taken.
    int add_ammo(int rounds);
    // Copies the drop template (drop_obj, else drop_object) at the pose; nullptr without one.
    engine::GameObject* spawn_drop(glm::vec3 position, glm::quat rotation);

    // Registers the scene type "WeaponBehavior": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;
    void on_disable() override;

private:
    engine::Routine reload_routine();
    void resolve_rig();
    // Where one ray ended: on the world, and where it struck a character first, if it did.
    struct RayEnd {
        std::optional<glm::vec3> world;
        std::optional<glm::vec3> character;
    };
    RayEnd fire_ray(glm::vec3 origin, glm::vec3 direction);

    engine::RoutineHandle reload_handle_;
    double reload_started_ = 0.0;
    float reload_duration_ = 0.0f;
    bool was_sprinting_ = false;
};

}  // namespace kw::framework
