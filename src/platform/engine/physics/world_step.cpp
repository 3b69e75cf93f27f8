// PhysicsWorld::step: one simulation step and the contact and trigger events it opens and closes.

#include <algorithm>

#include "platform/engine/physics/physics_world.hpp"
#include "platform/engine/physics/world_state.hpp"

namespace kw::engine {

namespace {

// A new contact opens once its shapes are this close (metres); it stays open while Bullet keeps
// the contact, which gives enter and exit a little hysteresis.
constexpr float kTouchDistance = 0.001f;

// The centre of mass is read after the step, while the velocities passed in are from before it. A
// body turning in place at 2 radians a second gives 6 m/s at a point 3 m from its axis.
glm::vec3 point_velocity(const btRigidBody& rigid, const btVector3& linear,
                         const btVector3& angular, const btVector3& point) {
    return to_glm(linear + angular.cross(point - rigid.getCenterOfMassPosition()));
}

}  // namespace

// Notes the velocities of the moving bodies, lets Bullet take the step, gathers the touching pairs
// from its manifolds and merges them with the pairs the last step left open: a key found just in
// the new set gives an enter event, one just in the old set an exit.
void PhysicsWorld::step(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) {
        return;
    }
    WorldState& s = *state_;
    // Static bodies touch nothing that reports: no contact can begin or end.
    if (s.moving.empty())
        return;
    ++s.version;
    // Contact speeds are those of the approach, not what the solver leaves.
    auto& before = s.velocities_before;
    before.resize(s.slots.size());
    for (const std::uint32_t i : s.moving) {
        const btRigidBody& rigid = *s.slots[i].rigid;
        before[i] = {rigid.getLinearVelocity(), rigid.getAngularVelocity()};
    }
    const auto speed_at = [&](std::uint32_t index, const btVector3& at) {
        const Body& body = s.slots[index];
        // The loop above fills the entries of moving bodies alone, so a static body's entry may
        // hold leftovers and must not be read.
        if (body.kind == BodyKind::Static)
            return glm::vec3(0.0f);
        return point_velocity(*body.rigid, before[index].first, before[index].second, at);
    };

    // With 0 substeps allowed, Bullet advances by dt in one go instead of saving time up for fixed
    // ticks.
    s.world.stepSimulation(dt, 0, dt);

    struct Touch {
        OpenPair pair;
        ContactEvent enter;
    };
    std::vector<Touch> touching;
    const int manifolds = s.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(m);
        // Bullet can keep a manifold while the bounds of a pair overlap, even with no contact
        // point in it.
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* object_a = manifold->getBody0();
        const btCollisionObject* object_b = manifold->getBody1();
        int deepest = 0;
        for (int c = 1; c < manifold->getNumContacts(); ++c) {
            // Distance is negative where shapes overlap, so the smallest is the deepest: -0.02
            // wins over 0.001.
            if (manifold->getContactPoint(c).getDistance() <
                manifold->getContactPoint(deepest).getDistance()) {
                deepest = c;
            }
        }
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        const auto index_a = static_cast<std::uint32_t>(object_a->getUserIndex());
        const auto index_b = static_cast<std::uint32_t>(object_b->getUserIndex());
        const Body& body_a = s.slots[index_a];
        const Body& body_b = s.slots[index_b];

        Touch touch;
        // The smaller index fills the high half, so a pair has one key whichever way round Bullet
        // reports it: 7 and 3, or 3 and 7, give 3 << 32 | 7.
        touch.pair.key =
            (std::uint64_t{std::min(index_a, index_b)} << 32) | std::max(index_a, index_b);
        touch.pair.trigger = body_a.trigger || body_b.trigger;
        const bool swap = touch.pair.trigger && !body_a.trigger;
        touch.pair.a = s.id_of(swap ? index_b : index_a);
        touch.pair.b = s.id_of(swap ? index_a : index_b);

        const auto open =
            std::lower_bound(s.pairs.begin(), s.pairs.end(), touch.pair.key,
                             [](const OpenPair& p, std::uint64_t key) { return p.key < key; });
        const bool was_open = open != s.pairs.end() && open->key == touch.pair.key &&
                              open->trigger == touch.pair.trigger;
        // A gap of 0.005 m leaves a new pair out but keeps one that was already open.
        if (!was_open && point.getDistance() > kTouchDistance) {
            continue;
        }
        ContactEvent& event = touch.enter;
        event.kind = touch.pair.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter;
        event.a = touch.pair.a;
        event.b = touch.pair.b;
        event.user_a = s.slots[event.a.index].user;
        event.user_b = s.slots[event.b.index].user;
        if (!touch.pair.trigger) {
            const btVector3& at = point.getPositionWorldOnB();
            event.point = to_glm(at);
            event.normal = to_glm(point.m_normalWorldOnB);
            event.relative_speed = glm::length(speed_at(index_a, at) - speed_at(index_b, at));
        }
        touching.push_back(touch);
    }
    std::sort(touching.begin(), touching.end(),
              [](const Touch& x, const Touch& y) { return x.pair.key < y.pair.key; });

    // Walk the old and new open sets together, both sorted by key.
    std::vector<OpenPair> now;
    now.reserve(touching.size());
    auto old = s.pairs.begin();
    auto same = [](const OpenPair& x, const OpenPair& y) {
        return x.key == y.key && x.trigger == y.trigger;
    };
    auto close = [&](const OpenPair& pair) {
        ContactEvent event;
        event.kind = pair.trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit;
        event.a = pair.a;
        event.b = pair.b;
        event.user_a = s.slots[pair.a.index].user;
        event.user_b = s.slots[pair.b.index].user;
        s.events.push_back(event);
    };
    for (const Touch& touch : touching) {
        // A pair with several manifolds shows up several times in a row after the sort; the first
        // one counts.
        if (!now.empty() && now.back().key == touch.pair.key) {
            continue;
        }
        // With keys 3, 5 and 9 open and 5 and 7 touching, 3 closes here, 5 is kept, 7 opens, and 9
        // closes after the loop.
        while (old != s.pairs.end() && old->key < touch.pair.key) {
            close(*old++);
        }
        bool kept = false;
        if (old != s.pairs.end() && old->key == touch.pair.key) {
            kept = same(*old, touch.pair);
            // The trigger flag changed while the two touched: the exit of the old kind goes out
            // before the enter of the new.
            if (!kept) {
                close(*old);
            }
            ++old;
        }
        if (!kept) {
            s.events.push_back(touch.enter);
        }
        now.push_back(touch.pair);
    }
    while (old != s.pairs.end()) {
        close(*old++);
    }
    // Sorted and free of duplicate keys, as the next step's binary search and merge need.
    s.pairs = std::move(now);
}

}  // namespace kw::engine
