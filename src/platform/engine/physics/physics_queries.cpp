#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <span>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

#include "platform/engine/physics/physics_world.hpp"
#include "platform/engine/physics/world_state.hpp"

namespace kw::engine {

namespace {

// Upper bound in make_cast, which gives an infinite max_distance a finite end point. Line tests
// pass through make_cast too, so the same bound holds for them.
constexpr float kMaxCastDistance = 10000.0f;

struct RawHit {
    std::uint32_t index;
    float distance;
    glm::vec3 point;
    glm::vec3 normal;
};

// A normal that is not in world space is turned by the object's rotation alone, as a direction has
// no position to shift. With an object turned 90 degrees about Y, local (1, 0, 0) becomes (0, 0,
// -1).
glm::vec3 world_normal(const btCollisionObject* object, const btVector3& normal, bool in_world) {
    const btVector3 n = in_world ? normal : object->getWorldTransform().getBasis() * normal;
    return glm::normalize(to_glm(n));
}

struct Cast {
    glm::vec3 origin;
    glm::vec3 dir;
    float length;
};

// A ray over the bodies the filter accepts; subclasses keep what it enters.
struct FilteredRay : btCollisionWorld::RayResultCallback {
    const WorldState* state = nullptr;
    // Held by pointer, so the caller's filter must outlive the ray test.
    const QueryFilter* filter = nullptr;
    btVector3 from;
    btVector3 to;
    float length = 0.0f;

    FilteredRay(const WorldState& s, const QueryFilter& f, const Cast& cast)
        : state(&s),
          filter(&f),
          from(to_bt(cast.origin)),
          to(to_bt(cast.origin + cast.dir * cast.length)),
          length(cast.length) {
        // Bullet's default sub-simplex cast reports walls that a ray passes beside.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                              *filter);
    }

    // Turns Bullet's fraction along the ray into metres and a world point: fraction 0.25 on a 40 m
    // ray gives distance 10 and the point a quarter of the way from start to end. The object's
    // user index is taken as its slot index in the state.
    RawHit raw_hit(const btCollisionWorld::LocalRayResult& result, bool in_world) {
        const btCollisionObject* object = result.m_collisionObject;
        // Bullet's hasHit() reads this field, and an override of addSingleResult has to set it
        // itself.
        m_collisionObject = object;
        return RawHit{static_cast<std::uint32_t>(object->getUserIndex()),
                      result.m_hitFraction * length, to_glm(from.lerp(to, result.m_hitFraction)),
                      world_normal(object, result.m_hitNormalLocal, in_world)};
    }
};

// Collects every body a ray enters.
struct RayHits : FilteredRay {
    using FilteredRay::FilteredRay;
    std::vector<RawHit> hits;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool in_world) override {
        hits.push_back(raw_hit(result, in_world));
        // Returning the unchanged fraction keeps the ray at full length, so bodies behind this one
        // are still reported.
        return m_closestHitFraction;
    }
};

// Keeps only the nearest body a ray enters, and allocates nothing.
struct NearestRay : FilteredRay {
    using FilteredRay::FilteredRay;
    std::optional<RawHit> hit;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool in_world) override {
        hit = raw_hit(result, in_world);
        // Shortening the ray to this hit makes Bullet pass over anything farther, so the last hit
        // stored is the nearest one. A caller may lower the fraction beforehand to set a distance
        // that hits must beat.
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Collects every body a convex sweep runs into.
struct SweepHits : btCollisionWorld::ConvexResultCallback {
    // There is no constructor to fill these in: state, filter and length must be set before the
    // sweep starts, since needsCollision dereferences both pointers.
    const WorldState* state = nullptr;
    const QueryFilter* filter = nullptr;
    float length = 0.0f;
    std::vector<RawHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                              *filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool in_world) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        // The hit point is used as a world position as it stands; only the normal goes through the
        // in_world conversion.
        hits.push_back({static_cast<std::uint32_t>(object->getUserIndex()),
                        result.m_hitFraction * length, to_glm(result.m_hitPointLocal),
                        world_normal(object, result.m_hitNormalLocal, in_world)});
        return m_closestHitFraction;
    }
};

// Direction (0, 0, 5) with distance 20000 gives dir (0, 0, 1) and length 10000. A negative
// distance gives length 0, which is still a valid cast: it finds just the bodies that hold the
// origin.
std::optional<Cast> make_cast(glm::vec3 origin, glm::vec3 direction, float max_distance) {
    const float norm = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused along with a zero one.
    // max_distance needs its own test because std::clamp lets NaN through.
    if (!(norm > 1e-8f) || std::isnan(max_distance)) {
        return std::nullopt;
    }
    return Cast{origin, direction / norm, std::clamp(max_distance, 0.0f, kMaxCastDistance)};
}

// Narrows a copy of the filter for the Bullet part, so that static bodies already answered by the
// hierarchy are not reported a second time.
QueryFilter moving_part(QueryFilter filter) {
    filter.moving_only = true;
    return filter;
}

// Casts do not enter shapes that hold the start; those are reported at distance 0 and whatever
// the casts said about them is dropped.
std::vector<Hit> merge(const WorldState& state, const Cast& cast,
                       const std::vector<std::uint32_t>& inside, std::vector<RawHit>& raw) {
    std::vector<Hit> hits;
    hits.reserve(inside.size() + raw.size());
    // No surface was entered here, so the start stands in for the point and the reversed direction
    // for the normal.
    for (std::uint32_t index : inside) {
        hits.push_back({state.id_of(index), state.slots[index].user, cast.origin, -cast.dir, 0.0f});
    }
    for (const RawHit& r : raw) {
        // The binary search needs inside in ascending order. ray_cast_all sorts its joined list
        // for this; sphere_cast_all passes the result of overlapping as it comes.
        if (std::binary_search(inside.begin(), inside.end(), r.index)) {
            continue;
        }
        hits.push_back(
            {state.id_of(r.index), state.slots[r.index].user, r.point, r.normal, r.distance});
    }
    // Ties go to the lower body index, so the order does not depend on which part found a hit
    // first. Distances 5, 5 and 0 for bodies 7, 2 and 9 come out as 9, 2, 7.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.body.index < b.body.index);
    });
    return hits;
}

// The nearest answer to a ray so far: a body holding its origin, or the first one it enters.
struct Nearest {
    // Empty while nothing has been found; the other members mean something only once it is set.
    std::optional<std::uint32_t> index;
    // When set, to_hit takes point, normal and distance from the cast and ignores the ones stored
    // here.
    bool inside = false;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// The static bodies' part of a nearest-hit ray. Reads only the static hierarchy, so any thread
// may run it once the hierarchy is fresh.
Nearest nearest_static(const WorldState& state, const Cast& cast, const QueryFilter& filter) {
    const StaticNearest found = state.statics.nearest(cast.origin, cast.dir, cast.length,
                                                      filter.mask, filter.include_triggers);
    Nearest answer;
    // A holder outranks an entered body because it counts as distance 0.
    if (found.holder) {
        answer.index = found.holder;
        answer.inside = true;
    } else if (found.hit) {
        answer.index = found.hit->index;
        answer.distance = found.hit->distance;
        answer.point = cast.origin + cast.dir * found.hit->distance;
        answer.normal = found.hit->normal;
    }
    return answer;
}

// Adds the bodies outside the static hierarchy, through Bullet, on the game thread. Of two bodies
// holding the origin the lower index wins, as does a static body at the same distance.
void add_moving(const WorldState& state, const Cast& cast, const QueryFilter& filter,
                Nearest& answer) {
    if (!state.any_outside_hierarchy()) {
        return;
    }
    const QueryFilter moving = moving_part(filter);
    if (const auto inside = state.first_holding(cast.origin, moving)) {
        // A moving holder beats any static body that was merely entered. Against a static holder
        // the index decides: static 12 and moving 4 gives 4, static 12 and moving 20 keeps 12. The
        // index can be read here because inside is set only together with it.
        if (!answer.inside || *inside < *answer.index) {
            answer = Nearest{inside, true, 0.0f, {}, {}};
        }
        return;
    }
    // Nothing can be nearer than a holder at distance 0, and a zero length would be divided by
    // below.
    if (answer.inside || !(cast.length > 0.0f)) {
        return;
    }
    NearestRay ray(state, moving, cast);
    if (answer.index) {
        // Starts the ray already cut to the static hit: 12 m on a 40 m ray gives 0.3. Any hit
        // Bullet then stores is nearer, so it can replace the answer without another comparison.
        ray.m_closestHitFraction = answer.distance / cast.length;
    }
    state.ray_test_outside(ray, ray.from, ray.to);
    if (ray.hit) {
        answer = Nearest{ray.hit->index, false, ray.hit->distance, ray.hit->point, ray.hit->normal};
    }
}

std::optional<Hit> to_hit(const WorldState& state, const Cast& cast, const Nearest& answer) {
    if (!answer.index) {
        return std::nullopt;
    }
    const std::uint32_t index = *answer.index;
    if (answer.inside) {
        return Hit{state.id_of(index), state.slots[index].user, cast.origin, -cast.dir, 0.0f};
    }
    return Hit{state.id_of(index), state.slots[index].user, answer.point, answer.normal,
               answer.distance};
}

// A line test in two parts: what the static bodies answer (any thread) and the rest.
struct Line {
    bool point = false;        // too short to have a direction
    std::optional<Cast> cast;  // none for a point or a line of no number
    Nearest answer;
};

// PhysicsSystem::linecasts compares against the same value to recognise lines answered as points,
// so the two must change together.
constexpr float kShortestLine = 1e-6f;

Line line_static(const WorldState& state, const LineQuery& query) {
    Line line;
    const glm::vec3 span = query.to - query.from;
    const float length = glm::length(span);
    // A NaN length fails this test and is then refused by make_cast, which leaves the line neither
    // a point nor a cast.
    if (length <= kShortestLine) {
        line.point = true;
        return line;
    }
    line.cast = make_cast(query.from, span, length);
    if (line.cast) {
        line.answer =
            nearest_static(state, *line.cast, QueryFilter{query.mask, query.include_triggers});
    }
    return line;
}

// Second half of a line test, to be run after line_static has filled the same line. It goes
// through Bullet, so it belongs on the game thread.
std::optional<Hit> line_finish(const WorldState& state, const LineQuery& query, Line& line) {
    const QueryFilter filter{query.mask, query.include_triggers};
    if (!line.point && !line.cast) {
        return std::nullopt;
    }
    if (line.point) {
        // No direction to report; only a body holding the point blocks.
        const auto inside = state.overlapping(query.from, 0.0f, filter);
        if (inside.empty()) {
            return std::nullopt;
        }
        // Takes the first body overlapping lists. The zero normal tells a point's answer from a
        // cast's, whose holders get the reversed direction.
        return Hit{state.id_of(inside.front()), state.slots[inside.front()].user, query.from,
                   glm::vec3(0.0f), 0.0f};
    }
    add_moving(state, *line.cast, filter, line.answer);
    return to_hit(state, *line.cast, line.answer);
}

// Lines a query thread takes at a time.
constexpr std::size_t kLinesPerChunk = 32;
// A helper is woken for at least this many lines (about 0.1 ms of work): waking one costs tens
// of microseconds, and more on a busy machine.
constexpr std::size_t kLinesPerHelper = 384;

// Every body a ray enters or starts in. Reads the static hierarchy and Bullet's bodies without
// changing them, so any thread may run it once the hierarchy is fresh.
std::vector<Hit> ray_hits(const WorldState& state, glm::vec3 origin, glm::vec3 direction,
                          float max_distance, const QueryFilter& filter) {
    const auto cast = make_cast(origin, direction, max_distance);
    if (!cast) {
        return {};
    }
    std::vector<std::uint32_t> inside;
    state.statics.holding(origin, filter.mask, filter.include_triggers, inside);
    std::vector<RawHit> raw;
    if (cast->length > 0.0f) {
        std::vector<StaticHit> statics;
        state.statics.all(cast->origin, cast->dir, cast->length, filter.mask,
                          filter.include_triggers, statics);
        for (const StaticHit& h : statics) {
            raw.push_back({h.index, h.distance, cast->origin + cast->dir * h.distance, h.normal});
        }
    }
    if (state.any_outside_hierarchy()) {
        const QueryFilter moving = moving_part(filter);
        const auto held = state.overlapping(origin, 0.0f, moving);
        inside.insert(inside.end(), held.begin(), held.end());
        if (cast->length > 0.0f) {
            RayHits ray(state, moving, *cast);
            state.ray_test_outside(ray, ray.from, ray.to);
            raw.insert(raw.end(), ray.hits.begin(), ray.hits.end());
        }
    }
    std::sort(inside.begin(), inside.end());
    return merge(state, *cast, inside, raw);
}

// The bodies of Bullet's broadphase that a convex sweep tests, as btCollisionWorld's
// convexSweepTest walks them (its ray test of both broadphase trees, the cast shape's box
// around the ray), each handed to Bullet's own single-object sweep. The walk's stack is the
// caller's: Bullet's own sweep keeps one stack in the broadphase, so only one thread may
// run it at a time.
struct SweepWalk : btDbvt::ICollide {
    const btConvexShape* shape = nullptr;
    btTransform from;
    btTransform to;
    SweepHits* hits = nullptr;

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        if (hits->m_closestHitFraction == 0.0f) {
            return;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!hits->needsCollision(object->getBroadphaseHandle())) {
            return;
        }
        btCollisionWorld::objectQuerySingle(shape, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), *hits, 0.0f);
    }
};

using NodeStack = btAlignedObjectArray<const btDbvtNode*>;

void sweep(const WorldState& state, const btConvexShape& shape, const btTransform& from,
           const btTransform& to, SweepHits& hits, NodeStack& stack) {
    btVector3 linear;
    btVector3 angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    btVector3 box_min;
    btVector3 box_max;
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, box_min, box_max);
    const btVector3 span = to.getOrigin() - from.getOrigin();
    const btVector3 dir = span.fuzzyZero() ? btVector3(0, 0, 0) : span.normalized();
    btVector3 inverse;
    unsigned signs[3];
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = dir[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[axis];
        signs[axis] = inverse[axis] < 0.0f;
    }
    const btScalar lambda_max = dir.dot(span);
    SweepWalk walk;
    walk.shape = &shape;
    walk.from = from;
    walk.to = to;
    walk.hits = &hits;
    for (const btDbvt& tree : state.broadphase.m_sets) {
        tree.rayTestInternal(tree.m_root, from.getOrigin(), to.getOrigin(), inverse, signs,
                             lambda_max, box_min, box_max, stack, walk);
    }
}

// sphere_cast_all (ray_cast_all for a radius of 0) that any thread may run once the static
// hierarchy is fresh.
std::vector<Hit> cast_hits(const WorldState& state, const CastQuery& query, NodeStack& stack) {
    const QueryFilter filter{query.mask, query.include_triggers};
    if (!(query.radius > 0.0f)) {
        return ray_hits(state, query.origin, query.direction, query.max_distance, filter);
    }
    const auto cast = make_cast(query.origin, query.direction, query.max_distance);
    if (!cast) {
        return {};
    }
    SweepHits hits;
    hits.state = &state;
    hits.filter = &filter;
    hits.length = cast->length;
    if (cast->length > 0.0f) {
        const btSphereShape sphere(query.radius);
        const btTransform from(btQuaternion::getIdentity(), to_bt(query.origin));
        const btTransform to(btQuaternion::getIdentity(),
                             to_bt(query.origin + cast->dir * cast->length));
        sweep(state, sphere, from, to, hits, stack);
    }
    return merge(state, *cast, state.overlapping(query.origin, query.radius, filter), hits.hits);
}

// Casts a query thread takes at a time, and the casts that pay for waking a helper: a sight
// cast through the city takes some microseconds, a wake-up tens of them on a busy machine.
constexpr std::size_t kCastsPerChunk = 2;
constexpr std::size_t kCastsPerHelper = 16;

}  // namespace

std::vector<Hit> PhysicsWorld::ray_cast_all(glm::vec3 origin, glm::vec3 direction,
                                            float max_distance, std::uint32_t mask,
                                            bool include_triggers) const {
    state_->refresh_statics();
    return ray_hits(*state_, origin, direction, max_distance, QueryFilter{mask, include_triggers});
}

std::optional<Hit> PhysicsWorld::ray_cast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                          std::uint32_t mask, bool include_triggers) const {
    const auto cast = make_cast(origin, direction, max_distance);
    if (!cast) {
        return std::nullopt;
    }
    const WorldState& state = *state_;
    state.refresh_statics();
    const QueryFilter filter{mask, include_triggers};
    // The static answer has to come first, because add_moving uses its distance to shorten the
    // Bullet ray.
    Nearest answer = nearest_static(state, *cast, filter);
    add_moving(state, *cast, filter, answer);
    return to_hit(state, *cast, answer);
}

std::vector<Hit> PhysicsWorld::sphere_cast_all(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float max_distance, std::uint32_t mask,
                                               bool include_triggers) const {
    // Zero, negative and NaN radii all fall back to a plain ray.
    if (!(radius > 0.0f)) {
        return ray_cast_all(origin, direction, max_distance, mask, include_triggers);
    }
    const auto cast = make_cast(origin, direction, max_distance);
    if (!cast) {
        return {};
    }
    const QueryFilter filter{mask, include_triggers};
    SweepHits sweep;
    // The sweep keeps pointers to the state and to the local filter, both of which last until the
    // hits are merged.
    sweep.state = state_.get();
    sweep.filter = &filter;
    sweep.length = cast->length;
    if (cast->length > 0.0f) {
        const btSphereShape sphere(radius);
        const btTransform from(btQuaternion::getIdentity(), to_bt(origin));
        // Both ends keep the identity rotation, as a sphere is the same whichever way it is
        // turned.
        const btTransform to(btQuaternion::getIdentity(), to_bt(origin + cast->dir * cast->length));
        state_->world.convexSweepTest(&sphere, from, to, sweep);
    }
    // Bodies touching the sphere at its start come from the overlap test; merge drops what the
    // sweep said about them.
    return merge(*state_, *cast, state_->overlapping(origin, radius, filter), sweep.hits);
}

std::optional<Hit> PhysicsWorld::line_test(glm::vec3 from, glm::vec3 to, std::uint32_t mask,
                                           bool include_triggers) const {
    state_->refresh_statics();
    const LineQuery query{from, to, mask, include_triggers};
    Line line = line_static(*state_, query);
    return line_finish(*state_, query, line);
}

void PhysicsWorld::line_tests(std::span<const LineQuery> queries,
                              std::span<std::optional<Hit>> out) const {
    const std::size_t count = std::min(queries.size(), out.size());
    const WorldState& state = *state_;
    state.refresh_statics();
    std::vector<Line> lines(count);
    const auto statics = [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t i = begin; i < end; ++i) {
            lines[i] = line_static(state, queries[i]);
        }
    };
    const auto threads = static_cast<unsigned>(count / kLinesPerHelper);
    if (WorkerPool* pool = threads > 1 ? state.query_pool() : nullptr) {
        pool->run(count, kLinesPerChunk, threads - 1, statics);
    } else {
        statics(0, count, 0);
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = line_finish(state, queries[i], lines[i]);
    }
}

void PhysicsWorld::casts_all(std::span<const CastQuery> queries,
                             std::span<std::vector<Hit>> out) const {
    const std::size_t count = std::min(queries.size(), out.size());
    const WorldState& state = *state_;
    state.refresh_statics();
    const auto casts = [&](std::size_t begin, std::size_t end, unsigned) {
        NodeStack stack;
        for (std::size_t i = begin; i < end; ++i) {
            out[i] = cast_hits(state, queries[i], stack);
        }
    };
    const auto helpers = static_cast<unsigned>(count / kCastsPerHelper);
    if (WorkerPool* pool = helpers > 0 ? state.query_pool() : nullptr) {
        pool->run(count, kCastsPerChunk, helpers, casts);
    } else {
        casts(0, count, 0);
    }
}

std::uint64_t PhysicsWorld::version() const {
    return state_->version;
}

void PhysicsWorld::set_query_threads(unsigned threads) {
    state_->query_threads = std::min(threads, kMaxQueryThreads);
}

WorkerPool* PhysicsWorld::worker_pool() const {
    return state_->query_pool();
}

std::vector<BodyId> PhysicsWorld::overlap_sphere(glm::vec3 center, float radius, std::uint32_t mask,
                                                 bool include_triggers) const {
    std::vector<BodyId> ids;
    // A negative radius is treated as 0, which asks for the bodies holding the center.
    for (std::uint32_t index :
         state_->overlapping(center, std::max(radius, 0.0f), QueryFilter{mask, include_triggers})) {
        ids.push_back(state_->id_of(index));
    }
    return ids;
}

}  // namespace kw::engine
