#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::framework {

class WeaponBehavior;

// The player (scene type "FPSPlayer"), on the player's body: hit points, death and the
// bullet-time easing. The game plugs in through player_hooks().
//
// Death: the first frame (or apply_damage) with hit points below 1 starts the routine "Death"
// once: player_hooks().death, the death sound, then fade_alpha rises from 0 to 1 over
// fade_time seconds of real time (the game may pause meanwhile). The scene is not reloaded.
//
// Collisions: every contact the body reports goes to player_hooks().collision; so does every
// trigger it enters (as a Collision with the trigger's position, no normal and no speed), since
// the character controller reports no contacts with static colliders and pick-ups are triggers.
//
// Bullet time: every update while the time scale is above 0 and bullet_time is set, the time
// scale moves towards 1 by 3 × the frame's game-time delta and becomes exactly 1 once it is
// within 0.05 of 1. start() sets the time scale to 1.
class FPSPlayer : public engine::Component {
public:
    float hit_points = 100.0f;
    float maximum_hit_points = 100.0f;
    // Every damage taken is multiplied by it: the game's difficulty. 1 takes damage as dealt,
    // bit for bit.
    float damage_scale = 1.0f;
    bool zoomed = false;             // written by the sights
    bool remove_prefab_root = true;  // start() detaches the body from its parent (root removed)
    engine::Ref<WeaponBehavior> current_weapon;  // written by the inventory at each switch
    bool bullet_time = true;                     // ease the time scale back to 1
    bool dead = false;
    float fade_alpha = 0.0f;  // 0 clear .. 1 black, drawn over the screen
    float fade_time = 2.0f;   // seconds of the death fade
    std::string death_sound;  // clip names; empty: silent
    std::string pain_sound;
    // Every hit that hurt counts here, so the HUD that shows them misses none; the last one
    // came from `hurt_from` (the shooter's eye) when `hurt_from_known`.
    int hurt_count = 0;
    bool hurt_from_known = false;
    glm::vec3 hurt_from{0.0f};

    // Lowers hit points by `damage` × damage_scale, dealt from `from` when the attacker is
    // known; nothing once dead. Below 1 the death routine starts; otherwise damage taken plays
    // the pain sound.
    void apply_damage(float damage, std::optional<glm::vec3> from = std::nullopt);

    // Registers the scene type "FPSPlayer": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;
    void on_collision_enter(const engine::Collision& collision) override;
    void on_trigger_enter(engine::Collider& other) override;

private:
    engine::Routine death_routine();
    void die();
    void play(const std::string& clip);
    void ease_time_scale();
};

}  // namespace kw::framework
