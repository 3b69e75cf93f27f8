/*
 * Keeps a scene object and its agent in the NavigationSystem's crowd in step. Enabling the
 * component registers it with the system, and disabling or destroying it withdraws it. While it is
 * joined, place() creates the crowd agent, push_fields() hands over edited fields and follow()
 * copies the resulting motion into the transform. The stop flag and the last accepted destination
 * are kept here as well, so that place() can restore both when the agent enters a crowd again.
 */
#include "platform/engine/navigation/nav_mesh_agent.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/core/transform.hpp"
#include "platform/engine/navigation/navigation_system.hpp"

namespace kw::engine {
namespace {

// Slower than this (m/s, across the ground) does not turn the object.
constexpr float kTurnSpeed = 0.01f;

// The lower bound keeps a zero or negative radius from reaching the crowd.
float clamp_radius(float r) {
    return std::clamp(r, 0.01f, NavigationSystem::kMaxAgentRadius);
}

// Heading about Y in degrees: 0 along +Z, 90 along +X.
float heading(glm::vec3 direction) {
    // With x as the first argument, (1, 0, 0) gives atan2(1, 0) = 90 degrees and (0, 0, 1) gives
    // 0.
    return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace

// Limits copies and leaves the public fields as they were set, since those can be written directly
// without passing through the setters.
AgentParams NavMeshAgent::params() const {
    AgentParams p;
    p.radius = clamp_radius(radius);
    p.height = std::max(height, 0.01f);
    p.max_speed = std::max(speed, 0.0f);
    p.max_acceleration = std::max(acceleration, 0.0f);
    p.stopping_distance = std::max(stopping_distance, 0.0f);
    p.avoid_others = avoid_others;
    return p;
}

void NavMeshAgent::on_enable() {
    if (auto* system = engine().system<NavigationSystem>()) {
        system->add(*this);
    } else if (!warned_no_system_) {
        // The flag is not cleared again, so switching the component on and off logs this once.
        warned_no_system_ = true;
        log("NavMeshAgent on " + game_object().path() + ": the engine has no NavigationSystem");
    }
}

void NavMeshAgent::on_disable() {
    leave();
}

void NavMeshAgent::on_destroy() {
    leave();
}

void NavMeshAgent::leave() {
    if (system_ != nullptr)
        system_->remove(*this);
}

// The raw fields are remembered, not the limited values sent, because push_fields() compares raw
// with raw. Without a crowd agent the stop flag and the destination stay as they are for a later
// placement.
void NavMeshAgent::place(NavCrowd& crowd) {
    id_ = crowd.add_agent(transform().position(), params());
    pushed_speed_ = speed;
    pushed_acceleration_ = acceleration;
    pushed_radius_ = radius;
    if (id_ == NavCrowd::kNoAgent)
        return;
    if (stopped_)
        crowd.stop(id_);
    // A destination the crowd no longer accepts is forgotten, so destination() does not go on
    // reporting it.
    if (wanted_ && !crowd.set_destination(id_, *wanted_))
        wanted_.reset();
}

// Needs a valid id_. A speed of -1 differs from the remembered 3.5 once, is sent as 0 and
// remembered as -1, so the next call sends nothing.
void NavMeshAgent::push_fields(NavCrowd& crowd) {
    const AgentParams p = params();
    if (speed != pushed_speed_) {
        pushed_speed_ = speed;
        crowd.set_speed(id_, p.max_speed);
    }
    if (acceleration != pushed_acceleration_) {
        pushed_acceleration_ = acceleration;
        crowd.set_acceleration(id_, p.max_acceleration);
    }
    if (radius != pushed_radius_) {
        pushed_radius_ = radius;
        crowd.set_radius(id_, p.radius);
    }
}

void NavMeshAgent::follow(const NavCrowd& crowd, float dt) {
    const NavCrowd::AgentMotion m = crowd.motion(id_);
    if (!m.on_mesh)
        return;
    Transform& t = transform();
    // What this agent wrote last holds until something else changes the object; writing the
    // same again would only mark it changed (and its colliders for a resync).
    if (t.changed_since(follow_stamp_))
        wrote_position_ = wrote_heading_ = false;
    // An agent standing still yields the same position each frame, and the transform is then left
    // unmarked.
    if (update_position && !(wrote_position_ && m.position == written_position_)) {
        t.set_position(m.position);
        written_position_ = m.position;
        wrote_position_ = true;
    }
    const glm::vec3 ground(m.velocity.x, 0.0f, m.velocity.z);
    // Compares squares to spare a root; below the threshold the direction of the velocity is
    // mostly noise.
    if (update_rotation && glm::dot(ground, ground) >= kTurnSpeed * kTurnSpeed) {
        float current = written_heading_;
        if (!wrote_heading_) {
            const glm::vec3 f = t.forward();
            // An object facing straight up or down has no heading on the ground, so it starts from
            // 0.
            current = std::abs(f.x) + std::abs(f.z) > 1e-6f ? heading(f) : 0.0f;
        }
        // Shortest way round, in (-180, 180].
        float turn = std::remainder(heading(ground) - current, 360.0f);
        // At 120 degrees per second and a dt of 0.02 s the limit is 2.4 degrees. Going from 170 to
        // -170 the difference of -340 becomes a turn of 20, taken over several frames.
        const float max_turn = std::max(angular_speed, 0.0f) * dt;
        turn = std::clamp(turn, -max_turn, max_turn);
        // The first write happens even with no turn left: it replaces the whole rotation by one
        // about Y, which drops any tilt.
        if (turn != 0.0f || !wrote_heading_) {
            written_heading_ = current + turn;
            wrote_heading_ = true;
            t.set_rotation(
                glm::angleAxis(glm::radians(written_heading_), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
    }
    // Taken after the writes above, so that they do not count as a change from outside on the next
    // call.
    follow_stamp_ = Transform::current_stamp();
}

bool NavMeshAgent::set_destination(glm::vec3 target) {
    if (!joined() || !system_->crowd().set_destination(id_, target))
        return false;
    // Stored only once the crowd has accepted it, so a refused target leaves the earlier one in
    // force.
    wanted_ = target;
    return true;
}

glm::vec3 NavMeshAgent::destination() const {
    if (joined()) {
        if (const auto d = system_->crowd().destination(id_))
            return *d;
    }
    return wanted_ ? *wanted_ : transform().position();
}

void NavMeshAgent::reset_path() {
    // Cleared even without a crowd agent, or place() would bring the old destination back.
    wanted_.reset();
    if (joined())
        system_->crowd().clear_destination(id_);
}

void NavMeshAgent::set_stopped(bool stopped) {
    stopped_ = stopped;
    if (!joined())
        return;
    if (stopped)
        system_->crowd().stop(id_);
    else
        system_->crowd().resume(id_);
}

void NavMeshAgent::set_speed(float metres_per_second) {
    speed = std::max(metres_per_second, 0.0f);
    // Also sends an acceleration or radius that was edited directly since the last push.
    if (joined())
        push_fields(system_->crowd());
}

void NavMeshAgent::set_acceleration(float metres_per_second_squared) {
    acceleration = std::max(metres_per_second_squared, 0.0f);
    if (joined())
        push_fields(system_->crowd());
}

void NavMeshAgent::set_radius(float metres) {
    radius = clamp_radius(metres);
    if (joined())
        push_fields(system_->crowd());
}

bool NavMeshAgent::warp(glm::vec3 position) {
    Transform& t = transform();
    if (joined() && system_->crowd().teleport(id_, position)) {
        // Reads the position back because the crowd puts the agent on the mesh, which may be a
        // little away from the one asked for.
        t.set_position(system_->crowd().position(id_));
        return true;
    }
    t.set_position(position);
    return false;
}

bool NavMeshAgent::is_on_nav_mesh() const {
    return joined() && system_->crowd().is_on_mesh(id_);
}

float NavMeshAgent::remaining_distance() const {
    // Infinity rather than 0, so that a test such as "less than 1 m left" does not take an agent
    // without a path for one that has arrived.
    return joined() ? system_->crowd().remaining_distance(id_)
                    : std::numeric_limits<float>::infinity();
}

glm::vec3 NavMeshAgent::velocity() const {
    return joined() ? system_->crowd().velocity(id_) : glm::vec3(0.0f);
}

bool NavMeshAgent::has_path() const {
    return joined() && system_->crowd().has_path(id_);
}

bool NavMeshAgent::path_pending() const {
    return joined() && system_->crowd().path_pending(id_);
}

NavCrowd::Avoidance NavMeshAgent::avoidance() const {
    return joined() ? system_->crowd().avoidance(id_) : NavCrowd::Avoidance::None;
}

// The strings are the names scene data uses, so they must stay as they are when a member is
// renamed. Fields are bound to the members themselves and bypass the setters.
void NavMeshAgent::register_type(TypeRegistry& types) {
    types.add<NavMeshAgent>("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("auto_braking", &NavMeshAgent::auto_braking)
        .field("update_position", &NavMeshAgent::update_position)
        .field("update_rotation", &NavMeshAgent::update_rotation)
        .field("avoid_others", &NavMeshAgent::avoid_others)
        .method("Stop", &NavMeshAgent::stop)
        .method("Resume", &NavMeshAgent::resume)
        .method("ResetPath", &NavMeshAgent::reset_path);
}

}  // namespace kw::engine
