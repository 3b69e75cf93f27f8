#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/physics/world_data.hpp"

namespace kw::engine {

class CapsuleMover;
struct WorldState;
class WorkerPool;

// The collision and rigid-body world: bodies, fixed steps, queries and contact events.
// Single-threaded, but for the static part of a batch of line tests. Queries see the poses set
// since the last step. Static bodies are answered by a hierarchy of their own, rebuilt at the
// first query after one is added, removed, moved or changed; the others go through Bullet.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Adds a body, enabled. Sizes are clamped to at least 1 mm; a dynamic body's mass to at
    // least 1 g; the layer to 0..31.
    BodyId add_body(const BodyDesc& desc);
    // Removes a body; its open contacts end without exit events. False for a stale id.
    bool remove_body(BodyId id);
    // True while the id names a body of this world.
    bool contains(BodyId id) const;
    std::size_t body_count() const;

    // Teleports the body origin. A kinematic body moved each step gets the velocity of that
    // motion (it pushes dynamic bodies); a dynamic body keeps its velocity and wakes up.
    void set_pose(BodyId id, glm::vec3 position, glm::quat rotation);
    Pose pose(BodyId id) const;
    BodyKind kind(BodyId id) const;
    std::uint64_t user(BodyId id) const;

    void set_layer(BodyId id, int layer);  // 0..31, clamped
    int layer(BodyId id) const;
    // A disabled body is out of the simulation, queries and contacts; its open contacts end
    // without exit events.
    void set_enabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;
    void set_trigger(BodyId id, bool trigger);
    bool trigger(BodyId id) const;

    // Advances the simulation by one step of dt seconds (> 0; no sub-steps) and collects the
    // contacts that began and ended during it.
    void step(float dt);
    void set_gravity(glm::vec3 acceleration);  // m/s², default (0, -9.81, 0)
    glm::vec3 gravity() const;
    // Events of all steps since the last call, in the order they happened.
    std::vector<ContactEvent> take_events();

    // Dynamic bodies; ignored for the other kinds. Impulses in N·s, at a world point (default:
    // the shape centre, no spin).
    void apply_impulse(BodyId id, glm::vec3 impulse);
    void apply_impulse(BodyId id, glm::vec3 impulse, glm::vec3 at_world_point);
    void apply_torque_impulse(BodyId id, glm::vec3 torque_impulse);  // N·m·s, world axes
    void set_velocity(BodyId id, glm::vec3 velocity);                // m/s, of the shape centre
    glm::vec3 velocity(BodyId id) const;
    void set_angular_velocity(BodyId id, glm::vec3 radians_per_second);
    glm::vec3 angular_velocity(BodyId id) const;  // radians per second, world axes
    void freeze_rotation(BodyId id, bool frozen);
    void use_gravity(BodyId id, bool on);
    void set_mass(BodyId id, float mass);  // kilograms, clamped to at least 1 g
    float mass(BodyId id) const;
    // Fraction of velocity lost per second, 0..1 each.
    void set_damping(BodyId id, float linear, float angular);

    // Queries. mask: bit n considers layer n. Triggers are skipped unless include_triggers.
    // direction need not be unit length (zero gives no hits); max_distance in metres, capped at
    // 10 km. A body that contains the cast origin (or overlaps the start sphere) is reported at
    // distance 0. Results are sorted by distance.
    std::vector<Hit> ray_cast_all(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                  std::uint32_t mask = kAllLayers,
                                  bool include_triggers = false) const;
    // Nearest hit of ray_cast_all.
    std::optional<Hit> ray_cast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                std::uint32_t mask = kAllLayers,
                                bool include_triggers = false) const;
    // Sweeps a sphere of radius metres (0 makes it a ray).
    std::vector<Hit> sphere_cast_all(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float max_distance, std::uint32_t mask = kAllLayers,
                                     bool include_triggers = false) const;
    // The first body between from and to, if any.
    // sphere_cast_all for every query (ray_cast_all for a radius of 0), out[i] answering
    // queries[i] exactly as the single call would (the shorter span sets the count). The casts
    // run on the query threads; the answers do not depend on how many.
    void casts_all(std::span<const CastQuery> queries, std::span<std::vector<Hit>> out) const;
    // Changes whenever a query could answer differently: a query asked twice under the same
    // version gets the same answer.
    std::uint64_t version() const;
    std::optional<Hit> line_test(glm::vec3 from, glm::vec3 to, std::uint32_t mask = kAllLayers,
                                 bool include_triggers = false) const;
    // line_test for every query: out[i] answers queries[i] (the shorter span sets the count).
    // The static bodies' part runs on the query threads; the answers do not depend on their
    // number.
    void line_tests(std::span<const LineQuery> queries, std::span<std::optional<Hit>> out) const;
    // Threads that a batch of line tests may use, the calling one included (1: none beside
    // it; at most 8; 0, the default: one per core, at most 4).
    void set_query_threads(unsigned threads);
    // The query threads, for other work of the frame that splits into independent items (the
    // navigation crowd's passes); nullptr when one thread is set.
    WorkerPool* worker_pool() const;
    // Bodies that overlap the sphere, in id order.
    std::vector<BodyId> overlap_sphere(glm::vec3 center, float radius,
                                       std::uint32_t mask = kAllLayers,
                                       bool include_triggers = false) const;

private:
    friend class CapsuleMover;
    std::unique_ptr<WorldState> state_;
};

}  // namespace kw::engine
