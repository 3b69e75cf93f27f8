#pragma once

#include <glm/vec3.hpp>

namespace kw::engine {
class Component;
class NavMeshAgent;
class Transform;
}  // namespace kw::engine

namespace kw::framework {

class SoldierSpawner;

// The narrow view of a soldier's agent that the framework needs. The game's soldier agent
// implements it; framework pieces find it on a soldier object by dynamic_cast over its
// components. Pointers handed out are valid for the current frame only: keep Refs to the
// components and re-derive them.
class SoldierLink {
public:
    virtual ~SoldierLink() = default;

    // The component that implements this link (for Refs and for its object).
    virtual engine::Component& component() = 0;
    // 1: on the player's side until player_attacked; other values are hostile to the player.
    virtual int faction() const = 0;
    virtual bool heard_player() const = 0;
    // Factor on the player-detection range while the player crouches (0..1).
    virtual float sneak_range_mod() const = 0;
    // Eye point height above the soldier's position along its up direction, metres.
    virtual float eye_height() const = 0;
    // What the soldier is after; nullptr clears. Valid for this frame only.
    virtual void set_target(engine::Transform* target) = 0;
    virtual engine::Transform* current_target() const = 0;
    // The targeted soldier when the target is another soldier; nullptr clears.
    virtual void set_target_soldier(SoldierLink* soldier) = 0;
    virtual SoldierLink* target_soldier() const = 0;
    // Height of the target point above the target's position, metres.
    virtual void set_target_eye_height(float height) = 0;
    virtual float target_eye_height() const = 0;
    // Where the target was last taken to be (world, metres); the soldier aims there.
    virtual void set_last_visible_target_position(glm::vec3 position) = 0;
    virtual glm::vec3 last_visible_target_position() const = 0;
    // When true, the player's hits never set player_attacked.
    virtual bool ignore_friendly_fire() const = 0;
    virtual void set_player_attacked(bool attacked) = 0;
    // Game time of the last hit taken, seconds.
    virtual void set_attacked_time(float time) = 0;
    virtual void set_damaged(bool damaged) = 0;
    // Created by a spawner.
    virtual bool is_spawned() const = 0;
    virtual void set_spawned(bool spawned) = 0;
    // The spawner that created the soldier, or nullptr.
    virtual SoldierSpawner* spawner() const = 0;
    virtual void set_spawner(SoldierSpawner* spawner) = 0;
    // The soldier's navigation agent, or nullptr.
    virtual engine::NavMeshAgent* nav_agent() const = 0;
};

}  // namespace kw::framework
