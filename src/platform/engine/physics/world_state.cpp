/*
 * Connects the engine's body slots with the Bullet world: it adds and removes bodies, decides
 * which pairs may touch and answers point, ray and sweep queries. Each Bullet object carries its
 * slot number as user index, which is how the callbacks get from a broadphase proxy back to the
 * Body and its filter data. Fixed bodies are left out of the per-step walks where possible, and
 * those in the static hierarchy are copied into a snapshot that is rebuilt only when marked stale.
 * Moving and roaming bodies are ray tested one by one through Bullet.
 */
#include "platform/engine/physics/world_state.hpp"

#include <algorithm>

namespace kw::engine {

namespace {

// Reads the copy of the trigger flag that apply_flags() stores on the object, so the pair filters
// need no slot lookup.
bool is_trigger(const btCollisionObject* object) {
    return (object->getUserIndex2() & kTriggerBit) != 0;
}

// Bullet flags massless kinematic bodies static as well.
bool is_fixed(const btCollisionObject* object) {
    return object->isStaticObject() && !object->isKinematicObject();
}

// Gathers the bodies whose bounding boxes touch a query box.
struct BoxCandidates : btBroadphaseAabbCallback {
    const WorldState* state = nullptr;
    const QueryFilter* filter = nullptr;
    std::vector<const btCollisionObject*> found;

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (state->accepts(object, *filter)) {
            found.push_back(object);
        }
        return true;
    }
};

// Finds the lowest slot whose shape holds a point, without collecting the candidates first.
struct HoldingPoint : btBroadphaseAabbCallback {
    const WorldState* state = nullptr;
    const QueryFilter* filter = nullptr;
    btVector3 point;
    std::optional<std::uint32_t> lowest;

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto index = static_cast<std::uint32_t>(object->getUserIndex());
        // A slot that cannot lower the result skips the exact test: once 7 is found, 9 is passed
        // over but 3 is still tested. Returning true keeps the broadphase going, since it visits
        // bodies in no slot order.
        if ((lowest && *lowest <= index) || !state->accepts(object, *filter))
            return true;
        const glm::vec3 local = to_glm(object->getWorldTransform().invXform(point));
        // The scale is already part of dims, so moving the point into the shape's frame is enough.
        // A point exactly on the surface is not held.
        if (signed_distance(state->body_of(object).dims, local) < 0.0f)
            lowest = index;
        return true;
    }
};

// Keeps the nearest surface that faces a sweep. Bullet uses m_closestHitFraction to drop whatever
// lies farther away.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    const WorldState* state = nullptr;
    const QueryFilter* filter = nullptr;
    btVector3 dir;
    std::optional<SweepHit> hit;
    const btCollisionObject* hit_object = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                              *filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normal_in_world) override {
        // The sweep direction is in world space, so a local normal has to be rotated before the
        // two are compared.
        btVector3 normal = normal_in_world
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        // A surface we are sliding along or leaving does not block.
        if (normal.dot(dir) > -1e-3f) {
            // The fraction stays as it was, so bodies behind the ignored surface can still be hit.
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        hit_object = result.m_hitCollisionObject;
        // The distance field holds the fraction of the sweep for now; sweep_closest() turns it
        // into metres.
        hit = SweepHit{static_cast<std::uint32_t>(hit_object->getUserIndex()), result.m_hitFraction,
                       to_glm(result.m_hitPointLocal), glm::normalize(to_glm(normal))};
        return m_closestHitFraction;
    }
};

}  // namespace

std::unique_ptr<btCollisionShape> make_shape(const ShapeDims& dims) {
    switch (dims.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(to_bt(dims.half_extents));
            // Bullet rounds box edges by the margin; keep it small against thin boxes.
            const float thinnest =
                std::min({dims.half_extents.x, dims.half_extents.y, dims.half_extents.z});
            // A box with a thinnest half extent of 0.05 gets a margin of 0.0125; from 0.16 upwards
            // the limit of 0.04 applies.
            box->setMargin(std::min(0.04f, 0.25f * thinnest));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(dims.radius);
        case ShapeKind::Capsule:
            // Bullet wants the length between the cap centres, without the caps: radius 0.5 and
            // half_segment 0.5 give a length of 1 and a total height of 2.
            return std::make_unique<btCapsuleShape>(dims.radius, 2.0f * dims.half_segment);
    }
    return nullptr;
}

// Decides whether a pair whose boxes overlap gets a contact test. Bullet's own check comes first
// and already turns down pairs in which neither body is active.
bool ContactDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) {
        return false;
    }
    const bool trigger_a = is_trigger(a);
    const bool trigger_b = is_trigger(b);
    if (trigger_a && trigger_b) {
        return false;
    }
    if (trigger_a || trigger_b) {
        // A trigger needs one partner that can move: a static trigger notices a kinematic body but
        // not a static one. Solid pairs are held to a stricter rule below.
        return !(is_fixed(a) && is_fixed(b));
    }
    // Solid pairs touch only when one of them is simulated.
    return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
}

// Keeps pairs of fixed bodies out of the pair cache altogether. The dispatcher would refuse them
// too, triggers included, so no event is lost.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return !(is_fixed(static_cast<const btCollisionObject*>(a->m_clientObject)) &&
             is_fixed(static_cast<const btCollisionObject*>(b->m_clientObject)));
}

// Refreshes the broadphase boxes of active moving bodies only, so the cost does not grow with the
// number of fixed ones. When a fixed body has been woken, or all boxes are forced, Bullet's full
// walk is used instead.
void MovingBodiesWorld::updateAabbs() {
    if (state_.fixed_woken || getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // In the order of Bullet's own walk: the order of updates shapes its broadphase tree.
    awake_.clear();
    for (const std::uint32_t index : state_.moving) {
        btCollisionObject* object = state_.slots[index].rigid.get();
        // A body taken out of the world has no proxy, and so no box to update.
        if (object->getBroadphaseHandle() != nullptr && object->isActive())
            awake_.push_back(object);
    }
    std::sort(awake_.begin(), awake_.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                  return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    for (btCollisionObject* object : awake_)
        updateSingleAabb(object);
}

// Lets Bullet derive the velocity of kinematic bodies from their change of pose, which is what
// makes them push dynamic ones. Each body touches only its own state here, so the list needs no
// sorting as in updateAabbs().
void MovingBodiesWorld::saveKinematicState(btScalar time_step) {
    if (state_.fixed_woken) {
        btDiscreteDynamicsWorld::saveKinematicState(time_step);
        return;
    }
    for (const std::uint32_t index : state_.moving) {
        btRigidBody* body = state_.slots[index].rigid.get();
        if (body->getBroadphaseHandle() != nullptr &&
            body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(time_step);
    }
}

WorldState::WorldState() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Set before any body is added, because Bullet asks the filter when a pair is first found and
    // then caches the pair.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter);
    // The tree of fixed bodies changes only when one is added or moved: one optimising pass a
    // step instead of one per hundred of its leaves.
    broadphase.m_fupdates = 0;
    // Static bounds change only when a body is posed or reshaped, which updates them then.
    world.setForceUpdateAllAabbs(false);
}

WorldState::~WorldState() {
    // The world keeps raw pointers to the rigid bodies, so they are taken out while both still
    // exist. Disabled bodies are not in it.
    for (Body& body : slots) {
        if (body.rigid && body.enabled) {
            world.removeRigidBody(body.rigid.get());
        }
    }
}

// Gives null for an id that names no living body. If slot 3 is now at generation 2, an id with
// index 3 and generation 1 no longer matches, so an old id cannot reach the slot's new body.
Body* WorldState::find(BodyId id) {
    if (id.generation == 0 || id.index >= slots.size()) {
        return nullptr;
    }
    Body& body = slots[id.index];
    return body.rigid && body.generation == id.generation ? &body : nullptr;
}

const Body* WorldState::find(BodyId id) const {
    return const_cast<WorldState*>(this)->find(id);
}

const Body& WorldState::body_of(const btCollisionObject* object) const {
    return slots[static_cast<std::size_t>(object->getUserIndex())];
}

// Applies a query's filter to one body, for the broadphase and the sweep callbacks alike. With
// moving_only it leaves out the bodies in_hierarchy() names, the same test that picks the bodies
// for the static snapshot.
bool WorldState::accepts(const btCollisionObject* object, const QueryFilter& filter) const {
    if (object->getUserIndex() == filter.skip_index) {
        return false;
    }
    const Body& body = body_of(object);
    if (filter.moving_only && in_hierarchy(body)) {
        return false;
    }
    if (body.trigger && !filter.include_triggers) {
        return false;
    }
    // The shift brings the layer's bit to the lowest place: mask 5 accepts layers 0 and 2 but not
    // 1. The layer must be within 0..31.
    return (filter.mask >> body.layer) & 1u;
}

btTransform WorldState::shape_transform(const Body& body, glm::vec3 position,
                                        glm::quat rotation) const {
    // Bullet's transform sits at the shape centre, not at the body origin. An offset of (0, 1, 0)
    // on a body turned 90 degrees about Z puts the centre at (-1, 0, 0) from the origin.
    return btTransform(to_bt(rotation), to_bt(position + rotation * body.offset));
}

void WorldState::link(Body& body) {
    // Filtering is ours (dispatcher and queries), so every proxy meets every other.
    world.addRigidBody(body.rigid.get(), btBroadphaseProxy::AllFilter,
                       btBroadphaseProxy::AllFilter);
    if (body.kind == BodyKind::Kinematic) {
        // This has to follow the add, since Bullet puts bodies flagged static to sleep when they
        // are added, and a sleeping kinematic body would be passed over by saveKinematicState().
        body.rigid->setActivationState(DISABLE_DEACTIVATION);
    }
}

void WorldState::unlink(Body& body) {
    world.removeRigidBody(body.rigid.get());
    // Forgets the body's open contacts as well. reshape() removes the body directly instead, in
    // order to keep them.
    drop_pairs(static_cast<std::uint32_t>(body.rigid->getUserIndex()));
}

// Works out the response flag afresh from trigger and responds, so it must run after either
// changes. Other collision flags are left alone.
void WorldState::apply_flags(Body& body) {
    int flags = body.rigid->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.trigger || !body.responds) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.rigid->setCollisionFlags(flags);
    body.rigid->setUserIndex2(body.trigger ? kTriggerBit : 0);
}

void WorldState::reshape(Body& body, const ShapeDims& dims, glm::vec3 offset) {
    touched(body);
    const btTransform old = body.rigid->getWorldTransform();
    // The body origin must stay put while the shape centre moves. With no rotation, a centre at
    // (0, 1, 0) and an offset of (0, 1, 0) give origin 0; a new offset of (0, 0.5, 0) then puts
    // the centre at (0, 0.5, 0).
    const btVector3 origin = old.getOrigin() - old.getBasis() * to_bt(body.offset);
    if (body.enabled) {
        // Taken out before the change, so that link() creates a new proxy with bounds that fit the
        // new shape.
        world.removeRigidBody(body.rigid.get());
    }
    body.dims = dims;
    body.offset = offset;
    body.shape = make_shape(dims);
    // The rigid body holds only a raw pointer to its shape, so it must be given the new one as
    // soon as body.shape is replaced.
    body.rigid->setCollisionShape(body.shape.get());
    btTransform moved = old;
    moved.setOrigin(origin + old.getBasis() * to_bt(offset));
    body.rigid->setWorldTransform(moved);
    // Bullet compares this transform with the current one to get a kinematic body's velocity; left
    // behind, the shift of the centre would count as motion.
    body.rigid->setInterpolationWorldTransform(moved);
    // Open contacts stay: if the new shape still touches, no exit and enter are reported.
    if (body.enabled) {
        link(body);
    }
}

// Rebuilds the static snapshot from the slots if it is stale, and otherwise returns at once.
void WorldState::refresh_statics() const {
    if (!statics_stale) {
        return;
    }
    std::vector<StaticShape> shapes;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Body& body = slots[i];
        if (body.rigid && body.roams && !body.posed) {
            // A roaming body that is not marked posed stops roaming here; the erase after the loop
            // then takes it off the list.
            body.roams = false;
        }
        if (!body.rigid || !body.enabled || !in_hierarchy(body)) {
            continue;
        }
        const btTransform& t = body.rigid->getWorldTransform();
        StaticShape shape;
        shape.index = static_cast<std::uint32_t>(i);
        shape.dims = body.dims;
        shape.centre = to_glm(t.getOrigin());
        for (int axis = 0; axis < 3; ++axis) {
            // The columns of the basis are the shape's local axes in world directions.
            shape.axes[static_cast<std::size_t>(axis)] = to_glm(t.getBasis().getColumn(axis));
        }
        shape.layer_bit = 1u << body.layer;
        shape.trigger = body.trigger;
        shapes.push_back(shape);
    }
    std::erase_if(roaming, [this](std::uint32_t index) { return !slots[index].roams; });
    statics.build(std::move(shapes));
    statics_stale = false;
}

// Runs a ray against the moving and roaming bodies. All tests share one callback, so a closest-hit
// callback narrows the ray from body to body.
void WorldState::ray_test_outside(btCollisionWorld::RayResultCallback& callback,
                                  const btVector3& from, const btVector3& to) const {
    const btTransform from_pose(btQuaternion::getIdentity(), from);
    const btTransform to_pose(btQuaternion::getIdentity(), to);
    auto test = [&](std::uint32_t index) {
        const Body& body = slots[index];
        btCollisionObject* object = body.rigid.get();
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        // Bodies outside the world have no proxy, and at fraction 0 nothing nearer can be found.
        if (proxy == nullptr || callback.m_closestHitFraction == 0.0f ||
            !callback.needsCollision(proxy))
            return;
        btScalar param = 1.0f;
        btVector3 normal;
        // A cheap box test before the exact one. Starting param at 1 rejects boxes that begin
        // beyond the end of the ray.
        if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, param, normal))
            return;
        btCollisionWorld::rayTestSingle(from_pose, to_pose, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
    };
    for (const std::uint32_t index : moving)
        test(index);
    for (const std::uint32_t index : roaming)
        test(index);
}

// Gives the pool for queries, or null when the calling thread should work alone. The returned
// pointer lasts only until a call that finds a different thread count, which replaces the pool.
WorkerPool* WorldState::query_pool() const {
    unsigned threads = query_threads;
    if (threads == 0) {
        // Asked once: the C library reads the count from a file at every call, and the pool is
        // asked for every frame.
        static const unsigned cores =
            std::clamp(std::thread::hardware_concurrency(), 1u, kDefaultQueryThreads);
        threads = cores;
    }
    if (threads <= 1) {
        return nullptr;
    }
    if (!pool || pool->workers() != threads - 1) {
        // The caller works too, so 4 threads need a pool of 3.
        pool = std::make_unique<WorkerPool>(threads - 1);
    }
    return pool.get();
}

void WorldState::drop_pairs(std::uint32_t index) {
    std::erase_if(pairs, [&](const OpenPair& pair) {
        return pair.a.index == index || pair.b.index == index;
    });
}

// Lists the slots whose shapes come closer to the point than radius. The broadphase gives
// candidates by box, then the exact distance decides: with radius 0.5 a surface 0.4 away counts
// and one 0.5 away does not.
std::vector<std::uint32_t> WorldState::overlapping(glm::vec3 point, float radius,
                                                   const QueryFilter& filter) const {
    BoxCandidates candidates;
    candidates.state = this;
    candidates.filter = &filter;
    // The small slack keeps rounding from losing a body at the rim and gives the box some size at
    // radius 0.
    const btVector3 reach(radius + 1e-4f, radius + 1e-4f, radius + 1e-4f);
    broadphase.aabbTest(to_bt(point) - reach, to_bt(point) + reach, candidates);

    std::vector<std::uint32_t> result;
    for (const btCollisionObject* object : candidates.found) {
        const Body& body = body_of(object);
        const glm::vec3 local = to_glm(object->getWorldTransform().invXform(to_bt(point)));
        if (signed_distance(body.dims, local) < radius) {
            result.push_back(static_cast<std::uint32_t>(object->getUserIndex()));
        }
    }
    // Slot order makes the result independent of the shape of the broadphase tree.
    std::sort(result.begin(), result.end());
    return result;
}

// Gives the slot that overlapping() would list first for a radius of 0, without building the list.
std::optional<std::uint32_t> WorldState::first_holding(glm::vec3 point,
                                                       const QueryFilter& filter) const {
    HoldingPoint holding;
    holding.state = this;
    holding.filter = &filter;
    holding.point = to_bt(point);
    const btVector3 reach(1e-4f, 1e-4f, 1e-4f);
    broadphase.aabbTest(holding.point - reach, holding.point + reach, holding);
    return holding.lowest;
}

// Sweeps a shape without turning it and returns the first surface that blocks it. dir must be of
// unit length for the result to be in metres.
std::optional<SweepHit> WorldState::sweep_closest(const btConvexShape& shape, glm::vec3 from,
                                                  glm::vec3 dir, float distance,
                                                  const QueryFilter& filter) const {
    if (distance <= 0.0f) {
        return std::nullopt;
    }
    ClosestSweep sweep;
    sweep.state = this;
    sweep.filter = &filter;
    sweep.dir = to_bt(dir);
    const btTransform start(btQuaternion::getIdentity(), to_bt(from));
    const btTransform end(btQuaternion::getIdentity(), to_bt(from + dir * distance));
    world.convexSweepTest(&shape, start, end, sweep);
    if (sweep.hit) {
        // Turns the fraction into metres: 0.25 of an 8 m sweep is 2 m.
        sweep.hit->distance *= distance;
    }
    return sweep.hit;
}

}  // namespace kw::engine
