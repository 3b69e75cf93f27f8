#pragma once

// Internals of PhysicsWorld shared by its source files and the capsule mover. Not for users of
// the physics library.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/physics/shape_math.hpp"
#include "platform/engine/physics/static_bvh.hpp"
#include "platform/engine/physics/worker_pool.hpp"
#include "platform/engine/physics/world_data.hpp"

namespace kw::engine {

inline btVector3 to_bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat to_glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline constexpr float kMinMass = 0.001f;  // kilograms

// Bit of btCollisionObject user index 2 that marks a trigger, for the dispatcher.
inline constexpr int kTriggerBit = 1;

struct Body {
    std::uint32_t generation = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;  // null while the slot is free
    ShapeDims dims;
    glm::vec3 offset{0.0f};  // shape centre from the body origin, in body axes
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool enabled = true;
    bool responds = true;  // false: touches report contacts but push nothing (capsule movers)
    // A static body outside the static hierarchy, left to Bullet: one posed since it was added
    // (moved by code, like a walking soldier's capsule), so that its moves rebuild nothing, or
    // one added while the hierarchy was up to date, until the next rebuild.
    mutable bool roams = false;
    bool posed = false;  // moved by set_pose since it was added
    int layer = 0;
    float mass = 0.0f;
    std::uint64_t user = 0;
};

std::unique_ptr<btCollisionShape> make_shape(const ShapeDims& dims);

// Lets triggers see static and kinematic bodies, which Bullet pairs with nothing but dynamic
// bodies; keeps Bullet's rule for solid pairs.
class ContactDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Keeps pairs of two fixed bodies (a city's boxes touching each other) out of the pair cache:
// the dispatcher turns every such pair down, and the cache would visit each one every step.
// Whether a body is fixed changes only when it is built again, which pairs it afresh.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct WorldState;

// Bullet's world, with the two walks that Bullet makes over every body each step (bounds of the
// awake ones, motion of the kinematic ones) made over the bodies that can move: a city's fixed
// boxes never wake, so their bounds and state stay as they are. Once a fixed body has been woken
// (enabled again), Bullet's own walks over everything are used.
class MovingBodiesWorld : public btDiscreteDynamicsWorld {
public:
    MovingBodiesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                      btConstraintSolver* solver, btCollisionConfiguration* config,
                      const WorldState& state)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), state_(state) {}
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar time_step) override;

private:
    const WorldState& state_;
    std::vector<btCollisionObject*> awake_;  // kept between steps
};

// Which bodies a query considers.
struct QueryFilter {
    std::uint32_t mask = kAllLayers;
    bool include_triggers = false;
    int skip_index = -1;       // a body the query never sees (a mover's own capsule)
    bool moving_only = false;  // only bodies outside the static hierarchy
};

struct SweepHit {
    std::uint32_t index = 0;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

struct OpenPair {
    std::uint64_t key = 0;
    BodyId a;
    BodyId b;
    bool trigger = false;
};

struct WorldState {
    WorldState();
    ~WorldState();

    Body* find(BodyId id);
    const Body* find(BodyId id) const;
    const Body& body_of(const btCollisionObject* object) const;
    BodyId id_of(std::uint32_t index) const { return {index, slots[index].generation}; }
    bool accepts(const btCollisionObject* object, const QueryFilter& filter) const;

    btTransform shape_transform(const Body& body, glm::vec3 position, glm::quat rotation) const;
    void link(Body& body);    // into the Bullet world
    void unlink(Body& body);  // out of it, dropping its open contacts
    void drop_pairs(std::uint32_t index);
    static void apply_flags(Body& body);  // trigger and response flags into Bullet's
    // Swaps the shape, keeping the body origin where it is.
    void reshape(Body& body, const ShapeDims& dims, glm::vec3 offset);

    // Bodies whose shape comes closer than radius to the point (contains it for radius 0),
    // in index order.
    std::vector<std::uint32_t> overlapping(glm::vec3 point, float radius,
                                           const QueryFilter& filter) const;
    // The lowest index of the bodies that hold the point, with no allocation.
    std::optional<std::uint32_t> first_holding(glm::vec3 point, const QueryFilter& filter) const;
    // A static body was added, removed, moved, reshaped, enabled or disabled, or its layer or
    // trigger flag changed: the static hierarchy is rebuilt before the next query.
    void touched(const Body& body) {
        ++version;
        if (in_hierarchy(body))
            statics_stale = true;
    }
    static bool in_hierarchy(const Body& body) {
        return body.kind == BodyKind::Static && !body.roams;
    }
    // Bodies that rays must ask Bullet about.
    bool any_outside_hierarchy() const { return !moving.empty() || !roaming.empty(); }
    // A ray over the bodies outside the static hierarchy, as Bullet's rayTest would run it over
    // them, without walking the broadphase tree that holds the fixed bodies too.
    void ray_test_outside(btCollisionWorld::RayResultCallback& callback, const btVector3& from,
                          const btVector3& to) const;
    void refresh_statics() const;
    WorkerPool* query_pool() const;

    // Nearest body that a convex shape moving from `from` along unit `dir` for `distance`
    // metres runs into. Touches it is already leaving (normal along dir) do not count.
    std::optional<SweepHit> sweep_closest(const btConvexShape& shape, glm::vec3 from, glm::vec3 dir,
                                          float distance, const QueryFilter& filter) const;

    btDefaultCollisionConfiguration config;
    PairFilter pair_filter;
    ContactDispatcher dispatcher{&config};
    mutable btDbvtBroadphase broadphase;  // its box test is not const
    btSequentialImpulseConstraintSolver solver;
    MovingBodiesWorld world{&dispatcher, &broadphase, &solver, &config, *this};

    std::vector<Body> slots;
    std::vector<std::uint32_t> free_slots;
    std::size_t live = 0;
    // Dynamic and kinematic bodies by index: without any, a step changes nothing.
    std::vector<std::uint32_t> moving;
    bool fixed_woken = false;  // a fixed body was activated: it may be awake
    // Velocities of the moving bodies before the step, by index; kept between steps.
    std::vector<std::pair<btVector3, btVector3>> velocities_before;
    mutable std::vector<std::uint32_t> roaming;  // static bodies that roam, by index
    std::vector<OpenPair> pairs;                 // open contacts, sorted by key
    std::vector<ContactEvent> events;

    // Taken on every change a query could see: a body added, removed, posed, changed or
    // stepped.
    std::uint64_t version = 0;
    mutable StaticBvh statics;
    mutable bool statics_stale = true;
    unsigned query_threads = 0;  // 0: one per core, at most kDefaultQueryThreads
    mutable std::unique_ptr<WorkerPool> pool;
};

inline constexpr unsigned kMaxQueryThreads = 8;
// Waking more helpers costs more than they save on batches of a frame's sight lines.
inline constexpr unsigned kDefaultQueryThreads = 4;

}  // namespace kw::engine
