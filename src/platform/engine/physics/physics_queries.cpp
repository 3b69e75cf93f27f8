#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/physics/physics_world.hpp"
#include "platform/engine/physics/world_state.hpp"

namespace kw::engine {

namespace {

constexpr float kMaxCastDistance = 10000.0f;

struct RawHit {
    std::uint32_t index;
    float fraction;
    glm::vec3 point;
    glm::vec3 normal;
};

glm::vec3 world_normal(const btCollisionObject* object, const btVector3& normal, bool in_world) {
    const btVector3 n = in_world ? normal : object->getWorldTransform().getBasis() * normal;
    return glm::normalize(to_glm(n));
}

// A ray over the bodies the filter accepts; subclasses keep what it enters.
struct FilteredRay : btCollisionWorld::RayResultCallback {
    const WorldState* state = nullptr;
    const QueryFilter* filter = nullptr;
    btVector3 from;
    btVector3 to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                              *filter);
    }

    RawHit raw_hit(const btCollisionWorld::LocalRayResult& result, bool in_world) {
        const btCollisionObject* object = result.m_collisionObject;
        m_collisionObject = object;
        return RawHit{static_cast<std::uint32_t>(object->getUserIndex()), result.m_hitFraction,
                      to_glm(from.lerp(to, result.m_hitFraction)),
                      world_normal(object, result.m_hitNormalLocal, in_world)};
    }
};

// Collects every body a ray enters.
struct RayHits : FilteredRay {
    std::vector<RawHit> hits;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool in_world) override {
        hits.push_back(raw_hit(result, in_world));
        return m_closestHitFraction;
    }
};

// Keeps only the nearest body a ray enters, and allocates nothing.
struct NearestRay : FilteredRay {
    std::optional<RawHit> hit;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool in_world) override {
        hit = raw_hit(result, in_world);
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Collects every body a convex sweep runs into.
struct SweepHits : btCollisionWorld::ConvexResultCallback {
    const WorldState* state = nullptr;
    const QueryFilter* filter = nullptr;
    std::vector<RawHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                              *filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool in_world) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        hits.push_back({static_cast<std::uint32_t>(object->getUserIndex()), result.m_hitFraction,
                        to_glm(result.m_hitPointLocal),
                        world_normal(object, result.m_hitNormalLocal, in_world)});
        return m_closestHitFraction;
    }
};

struct Cast {
    glm::vec3 origin;
    glm::vec3 dir;
    float length;
};

std::optional<Cast> make_cast(glm::vec3 origin, glm::vec3 direction, float max_distance) {
    const float norm = glm::length(direction);
    if (!(norm > 1e-8f) || std::isnan(max_distance)) {
        return std::nullopt;
    }
    return Cast{origin, direction / norm, std::clamp(max_distance, 0.0f, kMaxCastDistance)};
}

// Bullet casts do not see shapes that hold the start; report those at distance 0 and drop
// whatever Bullet said about them.
std::vector<Hit> merge(const WorldState& state, const Cast& cast,
                       const std::vector<std::uint32_t>& inside, std::vector<RawHit>& raw) {
    std::vector<Hit> hits;
    hits.reserve(inside.size() + raw.size());
    for (std::uint32_t index : inside) {
        hits.push_back({state.id_of(index), state.slots[index].user, cast.origin, -cast.dir, 0.0f});
    }
    for (const RawHit& r : raw) {
        if (std::binary_search(inside.begin(), inside.end(), r.index)) {
            continue;
        }
        hits.push_back({state.id_of(r.index), state.slots[r.index].user, r.point, r.normal,
                        r.fraction * cast.length});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.body.index < b.body.index);
    });
    return hits;
}

std::vector<RawHit> bullet_ray(const WorldState& state, const Cast& cast,
                               const QueryFilter& filter) {
    RayHits ray;
    ray.state = &state;
    ray.filter = &filter;
    ray.from = to_bt(cast.origin);
    ray.to = to_bt(cast.origin + cast.dir * cast.length);
    if (cast.length > 0.0f) {
        state.world.rayTest(ray.from, ray.to, ray);
    }
    return std::move(ray.hits);
}

}  // namespace

std::vector<Hit> PhysicsWorld::ray_cast_all(glm::vec3 origin, glm::vec3 direction,
                                            float max_distance, std::uint32_t mask,
                                            bool include_triggers) const {
    const auto cast = make_cast(origin, direction, max_distance);
    if (!cast) {
        return {};
    }
    const QueryFilter filter{mask, include_triggers};
    std::vector<RawHit> raw = bullet_ray(*state_, *cast, filter);
    return merge(*state_, *cast, state_->overlapping(origin, 0.0f, filter), raw);
}

std::optional<Hit> PhysicsWorld::ray_cast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                          std::uint32_t mask, bool include_triggers) const {
    const auto cast = make_cast(origin, direction, max_distance);
    if (!cast) {
        return std::nullopt;
    }
    const QueryFilter filter{mask, include_triggers};
    // A body holding the origin is the nearest hit (the lowest index of several).
    if (const auto inside = state_->first_holding(origin, filter)) {
        return Hit{state_->id_of(*inside), state_->slots[*inside].user, cast->origin, -cast->dir,
                   0.0f};
    }
    if (!(cast->length > 0.0f)) {
        return std::nullopt;
    }
    NearestRay ray;
    ray.state = state_.get();
    ray.filter = &filter;
    ray.from = to_bt(cast->origin);
    ray.to = to_bt(cast->origin + cast->dir * cast->length);
    state_->world.rayTest(ray.from, ray.to, ray);
    if (!ray.hit) {
        return std::nullopt;
    }
    return Hit{state_->id_of(ray.hit->index), state_->slots[ray.hit->index].user, ray.hit->point,
               ray.hit->normal, ray.hit->fraction * cast->length};
}

std::vector<Hit> PhysicsWorld::sphere_cast_all(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float max_distance, std::uint32_t mask,
                                               bool include_triggers) const {
    if (!(radius > 0.0f)) {
        return ray_cast_all(origin, direction, max_distance, mask, include_triggers);
    }
    const auto cast = make_cast(origin, direction, max_distance);
    if (!cast) {
        return {};
    }
    const QueryFilter filter{mask, include_triggers};
    SweepHits sweep;
    sweep.state = state_.get();
    sweep.filter = &filter;
    if (cast->length > 0.0f) {
        const btSphereShape sphere(radius);
        const btTransform from(btQuaternion::getIdentity(), to_bt(origin));
        const btTransform to(btQuaternion::getIdentity(), to_bt(origin + cast->dir * cast->length));
        state_->world.convexSweepTest(&sphere, from, to, sweep);
    }
    return merge(*state_, *cast, state_->overlapping(origin, radius, filter), sweep.hits);
}

std::optional<Hit> PhysicsWorld::line_test(glm::vec3 from, glm::vec3 to, std::uint32_t mask,
                                           bool include_triggers) const {
    const glm::vec3 span = to - from;
    if (glm::length(span) <= 1e-6f) {
        // No direction to report; only a body holding the point blocks.
        const auto inside = state_->overlapping(from, 0.0f, QueryFilter{mask, include_triggers});
        if (inside.empty()) {
            return std::nullopt;
        }
        return Hit{state_->id_of(inside.front()), state_->slots[inside.front()].user, from,
                   glm::vec3(0.0f), 0.0f};
    }
    return ray_cast(from, span, glm::length(span), mask, include_triggers);
}

std::vector<BodyId> PhysicsWorld::overlap_sphere(glm::vec3 center, float radius, std::uint32_t mask,
                                                 bool include_triggers) const {
    std::vector<BodyId> ids;
    for (std::uint32_t index :
         state_->overlapping(center, std::max(radius, 0.0f), QueryFilter{mask, include_triggers})) {
        ids.push_back(state_->id_of(index));
    }
    return ids;
}

}  // namespace kw::engine
