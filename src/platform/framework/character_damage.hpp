#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/prefab.hpp"

namespace kw::engine {
class GameObject;
class Transform;
}  // namespace kw::engine

namespace kw::framework {

class SoldierLink;

// Hit points and death of a character (scene type "CharacterDamage"). On a soldier it writes
// the hit bookkeeping into the SoldierLink of its own object and, at death, takes the soldier
// out of the registry and its spawner, stops it and replaces its body with the ragdoll.
class CharacterDamage : public engine::Component {
public:
    float hit_points = 100.0f;
    // Copied from hit_points at start; the 65 % rule measures against it.
    float initial_hit_points = 100.0f;
    // Template that replaces the body at death, spawned with the body's pose (children with
    // the same names take their local poses). Empty: no ragdoll.
    engine::Prefab ragdoll;
    // Clip name played once at death; empty: silent.
    std::string die_sound;
    // Clip name played from the character at each hit it lives through; empty: silent.
    std::string pain_sound;
    // Destroy the character's object at the end of the frame it dies in.
    bool remove_body = true;
    // Seconds a ragdoll lies before it is removed, and how many may lie at once (the oldest
    // go first).
    float ragdoll_lifetime = 20.0f;
    int max_ragdolls = 16;

    // Lowers hit points by `damage` (>= 0) while they are above 0, never below 0; at 0 the
    // death routine is scheduled with zero delay and runs once. `attack_dir` is the unit shot
    // direction, `attacker_pos` where it came from (world, metres); `attacker` may be null. A
    // hit on a soldier also makes the attacker its target (and, when the attacker is a
    // soldier, its target soldier), sets attacked_time (every hit while alive), damaged (a hit
    // landing below 65 % of the initial hit points) and player_attacked (such a hit by the
    // player, unless the soldier ignores friendly fire). A hit it lives through plays
    // pain_sound.
    void apply_damage(float damage, glm::vec3 attack_dir, glm::vec3 attacker_pos,
                      engine::Transform* attacker, bool from_player);

    // Hit points reached 0 (the death routine is due or done).
    bool dying() const { return dying_; }
    // The death routine has run.
    bool dead() const { return dead_; }
    // Direction of the last hit taken (unit, world); zero before any.
    glm::vec3 last_attack_dir() const { return last_attack_dir_; }
    // The ragdoll spawned at death, while it exists.
    engine::GameObject* ragdoll_instance() const { return ragdoll_instance_.get(); }

    // Registers the scene type "CharacterDamage": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;

private:
    engine::Routine die();
    void leave_registries(SoldierLink& soldier);
    void stop_soldier(SoldierLink& soldier);
    void spawn_ragdoll();
    void play_die_sound();

    bool dying_ = false;
    bool dead_ = false;
    glm::vec3 last_attack_dir_{0.0f};
    engine::Ref<engine::GameObject> ragdoll_instance_;
};

}  // namespace kw::framework
