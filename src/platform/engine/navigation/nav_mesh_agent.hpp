#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/core/component.hpp"
#include "platform/engine/navigation/nav_crowd.hpp"

namespace kw::engine {

class NavigationSystem;

// Moves its object over the scene's navigation mesh (scene type "NavMeshAgent"). While enabled
// it is an agent of the NavigationSystem's crowd, which each frame writes the agent's position
// (on the mesh surface) into the transform and turns the object toward where it walks.
//
// The crowd owns the position: moving the transform by hand is overwritten by the next frame;
// use warp() to put the agent somewhere else. An agent off the mesh never moves and leaves its
// transform alone. Field changes of speed, acceleration and radius reach the crowd before the
// next step; height, stopping_distance and avoid_others are read when the agent is placed.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;              // top speed, metres per second, >= 0
    float angular_speed = 120.0f;    // turning, degrees per second
    float acceleration = 8.0f;       // metres per second squared, >= 0
    float radius = 0.5f;             // metres, (0, NavigationSystem::kMaxAgentRadius]
    float height = 2.0f;             // metres
    float stopping_distance = 0.0f;  // arrives within this many metres of the destination
    // The crowd always slows down over the last two radii before the end of a path; the flag
    // is kept with the scene data.
    bool auto_braking = true;
    bool update_position = true;  // write the agent's position into the transform
    bool update_rotation = true;  // turn the object toward its velocity while moving
    bool avoid_others = true;     // steer around other agents

    // Heads for the mesh point nearest target, or the nearest reachable one when target is off
    // the mesh or cut off. False, with nothing changed, while the agent is off the mesh.
    bool set_destination(glm::vec3 target);
    // The mesh point the agent is heading for (or the last one asked for); its own position
    // when it has none.
    glm::vec3 destination() const;
    // Drops the destination; the agent brakes to a halt.
    void reset_path();

    // Stopped agents brake to a halt and keep their destination; resuming heads on for it.
    // The flag holds while the agent is off the mesh or not yet placed.
    void set_stopped(bool stopped);
    bool is_stopped() const { return stopped_; }
    void stop() { set_stopped(true); }
    void resume() { set_stopped(false); }

    // Change the field and the crowd at once; negative values read as 0, the radius is
    // clamped to (0, kMaxAgentRadius].
    void set_speed(float metres_per_second);
    void set_acceleration(float metres_per_second_squared);
    void set_radius(float metres);

    // Moves agent and object to the mesh point near position (1 m across, 2 m up or down),
    // keeping the destination. False when there is none: the object is moved to position and
    // the agent is off the mesh.
    bool warp(glm::vec3 position);

    bool is_on_nav_mesh() const;
    // Metres along the path to the destination; 0 once arrived; infinity with no path
    // (none asked for, still pending, or off the mesh).
    float remaining_distance() const;
    glm::vec3 velocity() const;  // metres per second
    bool has_path() const;
    bool path_pending() const;
    // How well it steers around others, by its distance from the crowd's steering focus (see
    // NavCrowd).
    NavCrowd::Avoidance avoidance() const;

    // Registers the scene type "NavMeshAgent": its fields and methods by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class NavigationSystem;
    AgentParams params() const;
    bool joined() const { return system_ != nullptr && id_ != NavCrowd::kNoAgent; }
    // Joins the crowd at the object's position, with the flag and destination it had.
    void place(NavCrowd& crowd);
    // Hands field changes to the crowd.
    void push_fields(NavCrowd& crowd);
    // Writes the crowd's position into the transform and turns toward the velocity.
    void follow(const NavCrowd& crowd, float dt);
    void leave();

    NavigationSystem* system_ = nullptr;  // while enabled; systems outlive components
    int id_ = NavCrowd::kNoAgent;
    bool stopped_ = false;
    std::optional<glm::vec3> wanted_;  // last destination the crowd accepted
    float pushed_speed_ = 0.0f;
    float pushed_acceleration_ = 0.0f;
    float pushed_radius_ = 0.0f;
    bool warned_no_system_ = false;
    // The pose follow() last wrote, valid while the transform has not changed since.
    std::uint64_t follow_stamp_ = 0;
    glm::vec3 written_position_{0.0f};
    float written_heading_ = 0.0f;
    bool wrote_position_ = false;
    bool wrote_heading_ = false;
};

}  // namespace kw::engine
