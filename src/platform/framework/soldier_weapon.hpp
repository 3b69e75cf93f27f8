#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
}

namespace kw::framework {

class SoldierLink;

// A soldier's weapon (scene type "NPCAttack"), on the soldier's object next to its
// SoldierLink. Each fire() that the rate allows shoots a burst from the soldier's eye point
// toward its last_visible_target_position, with spread. The first hit that is not the
// soldier's own (its object or below) takes the bullet: the player's body loses `damage` hit
// points through FPSPlayer, a character with a CharacterDamage (on the hit object or a parent)
// takes `damage` (not from the player), a rigid body an impulse. The clip empties shot by shot;
// an empty clip reloads for reload_time (reserve is endless) and fire() does nothing meanwhile.
class SoldierWeapon : public engine::Component {
public:
    int damage = 10;              // per bullet
    float fire_rate = 0.6f;       // seconds from one burst's start to the next, >= 0
    int burst_shots = 3;          // shots per burst, >= 1
    float burst_interval = 0.1f;  // seconds between the shots of a burst
    int bullets_per_clip = 30;
    int bullets_left = 30;     // in the clip
    float reload_time = 2.5f;  // seconds
    float spread = 2.0f;       // degrees, half-angle of the cone
    float range = 150.0f;      // metres
    float force = 2.0f;        // impulse given to a hit rigid body, newton seconds
    engine::Ref<engine::GameObject> muzzle_flash;  // shown for muzzle_flash_time per shot
    float muzzle_flash_time = 0.05f;
    std::string fire_sound;  // clip name; empty: silent
    std::string reload_sound;
    std::uint32_t mask = 0xFFFFFFFFu;  // layers its shots hit

    // Starts a burst when the rate and the clip allow; otherwise nothing.
    void fire();
    // Game time of the last burst start, seconds.
    double last_fire_time() const { return last_fire_; }
    // The reload after an empty clip runs.
    bool reloading() const { return reloading_; }

    // Registers the scene type "NPCAttack": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

private:
    engine::Routine burst();
    engine::Routine reload();
    void shoot_once(SoldierLink& soldier);

    double last_fire_ = -1.0e9;
    bool reloading_ = false;
};

}  // namespace kw::framework
