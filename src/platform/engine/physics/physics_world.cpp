/*
 * Keeps the table of bodies behind generation-checked ids, along with the state that can change
 * over a body's life: pose, layer, trigger flag and enabled flag. Calls that take an id resolve it
 * through WorldState::find and do nothing, or return a neutral value, when that gives null.
 * Changes to an existing body are reported through WorldState::touched. Non-static bodies are
 * listed by slot in moving, and static ones placed or moved apart from a rebuild in roaming.
 * Removal has to clear both lists, because a freed slot index is handed out again.
 */
#include "platform/engine/physics/physics_world.hpp"

#include <algorithm>

#include "platform/engine/physics/world_state.hpp"

namespace kw::engine {

namespace {

int clamp_layer(int layer) {
    return std::clamp(layer, 0, 31);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<WorldState>()) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add_body(const BodyDesc& desc) {
    std::uint32_t index;
    if (!state_->free_slots.empty()) {
        index = state_->free_slots.back();
        state_->free_slots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(state_->slots.size());
        state_->slots.emplace_back();
    }
    Body& body = state_->slots[index];
    // Each reuse of a slot raises its generation, so ids of earlier bodies stop matching. The
    // lower bound of 1 covers wrap-around: 0xFFFFFFFF + 1 gives 0, which must not name a body, and
    // becomes 1.
    body.generation = std::max(body.generation + 1, 1u);
    body.dims = scaled_dims(desc.shape, desc.scale);
    // The offset keeps the sign of the scale although the sizes drop it: with a scale of -1 on x,
    // a centre at x = 2 moves to x = -2.
    body.offset = desc.shape.center * desc.scale;
    body.kind = desc.kind;
    if (body.kind != BodyKind::Static)
        state_->moving.push_back(index);
    body.trigger = desc.trigger;
    // A reused slot still holds the values of its former body, so every flag is set again here.
    body.enabled = true;
    body.responds = true;
    body.roams = false;
    body.posed = false;
    body.layer = clamp_layer(desc.layer);
    body.user = desc.user;
    // Bullet takes zero mass to mean immovable. The other kinds get it whatever the description
    // says, and the clamp keeps a dynamic body from falling into that case.
    body.mass = desc.kind == BodyKind::Dynamic ? std::max(desc.mass, kMinMass) : 0.0f;
    body.shape = make_shape(body.dims);

    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (body.mass > 0.0f) {
        body.shape->calculateLocalInertia(body.mass, inertia);
    }
    // Without a motion state, the pose lives only in the rigid body's world transform, which
    // set_pose writes and pose reads. The rigid body holds a plain pointer to the shape that the
    // slot owns.
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, body.shape.get(), inertia);
    info.m_startWorldTransform = state_->shape_transform(body, desc.position, desc.rotation);
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserIndex(static_cast<int>(index));
    if (desc.kind == BodyKind::Kinematic) {
        body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    WorldState::apply_flags(body);
    state_->link(body);
    if (body.kind == BodyKind::Static && !state_->statics_stale) {
        // Spawned into a settled world: joining would rebuild the hierarchy (and spawned things
        // tend to move, which takes them out again). It joins at the next rebuild.
        body.roams = true;
        state_->roaming.push_back(index);
    }
    state_->touched(body);
    ++state_->live;
    return state_->id_of(index);
}

bool PhysicsWorld::remove_body(BodyId id) {
    Body* body = state_->find(id);
    if (body == nullptr) {
        return false;
    }
    // A disabled body was already unlinked by set_enabled.
    if (body->enabled) {
        state_->unlink(*body);
    }
    state_->touched(*body);
    if (body->kind != BodyKind::Static)
        std::erase(state_->moving, id.index);
    if (body->roams)
        std::erase(state_->roaming, id.index);
    // The rigid body points to the shape, so it has to be destroyed first.
    body->rigid.reset();
    body->shape.reset();
    // The slot stays in the table, which keeps the indices of other bodies valid. add_body takes
    // the most recently freed one first.
    state_->free_slots.push_back(id.index);
    --state_->live;
    return true;
}

bool PhysicsWorld::contains(BodyId id) const {
    return state_->find(id) != nullptr;
}

std::size_t PhysicsWorld::body_count() const {
    return state_->live;
}

void PhysicsWorld::set_pose(BodyId id, glm::vec3 position, glm::quat rotation) {
    Body* body = state_->find(id);
    if (body == nullptr) {
        return;
    }
    const btTransform transform = state_->shape_transform(*body, position, rotation);
    body->rigid->setWorldTransform(transform);
    state_->touched(*body);
    if (body->kind == BodyKind::Static) {
        body->posed = true;
        // Testing roams first keeps a static body from being listed twice when it is moved
        // repeatedly.
        if (!body->roams) {
            body->roams = true;
            state_->roaming.push_back(id.index);
        }
    }
    // Bullet derives a kinematic body's velocity from the difference between its interpolation and
    // world transforms. That difference is therefore left in place for kinematic bodies, and
    // removed for the others so that a teleport does not count as motion.
    if (body->kind != BodyKind::Kinematic) {
        body->rigid->setInterpolationWorldTransform(transform);
    }
    if (body->kind == BodyKind::Dynamic) {
        body->rigid->activate(true);
    }
    if (body->enabled) {
        // Queries before the next step must see the new place.
        state_->world.updateSingleAabb(body->rigid.get());
    }
}

Pose PhysicsWorld::pose(BodyId id) const {
    const Body* body = state_->find(id);
    if (body == nullptr) {
        return {};
    }
    const btTransform& transform = body->rigid->getWorldTransform();
    const glm::quat rotation = to_glm(transform.getRotation());
    // Bullet stores the shape centre, so the rotated offset is taken off to get the body origin.
    // Unrotated, an offset of (0, 1, 0) and a centre at (5, 3, 0) give an origin of (5, 2, 0).
    return {to_glm(transform.getOrigin()) - rotation * body->offset, rotation};
}

BodyKind PhysicsWorld::kind(BodyId id) const {
    const Body* body = state_->find(id);
    // A stale id reads as Static here, just like a real static body; contains tells the two apart.
    return body != nullptr ? body->kind : BodyKind::Static;
}

std::uint64_t PhysicsWorld::user(BodyId id) const {
    const Body* body = state_->find(id);
    return body != nullptr ? body->user : 0;
}

void PhysicsWorld::set_layer(BodyId id, int layer) {
    if (Body* body = state_->find(id)) {
        body->layer = clamp_layer(layer);
        state_->touched(*body);
    }
}

int PhysicsWorld::layer(BodyId id) const {
    const Body* body = state_->find(id);
    return body != nullptr ? body->layer : 0;
}

void PhysicsWorld::set_enabled(BodyId id, bool enabled) {
    Body* body = state_->find(id);
    // Asking for the current state changes nothing, so a body is not linked or unlinked twice in a
    // row.
    if (body == nullptr || body->enabled == enabled) {
        return;
    }
    body->enabled = enabled;
    state_->touched(*body);
    if (enabled) {
        // No velocity from the time it was out of the world.
        body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
        state_->link(*body);
        body->rigid->activate(true);
        if (body->kind == BodyKind::Static)
            state_->fixed_woken = true;
    } else {
        state_->unlink(*body);
    }
}

bool PhysicsWorld::enabled(BodyId id) const {
    const Body* body = state_->find(id);
    return body != nullptr && body->enabled;
}

void PhysicsWorld::set_trigger(BodyId id, bool trigger) {
    if (Body* body = state_->find(id)) {
        body->trigger = trigger;
        WorldState::apply_flags(*body);
        state_->touched(*body);
    }
}

bool PhysicsWorld::trigger(BodyId id) const {
    const Body* body = state_->find(id);
    return body != nullptr && body->trigger;
}

void PhysicsWorld::set_gravity(glm::vec3 acceleration) {
    // Bodies flagged out of world gravity keep theirs.
    state_->world.setGravity(to_bt(acceleration));
}

glm::vec3 PhysicsWorld::gravity() const {
    return to_glm(state_->world.getGravity());
}

std::vector<ContactEvent> PhysicsWorld::take_events() {
    std::vector<ContactEvent> events;
    // The swap leaves the queue empty, so an event is handed out once; two independent readers
    // would each get only part of them.
    events.swap(state_->events);
    return events;
}

}  // namespace kw::engine
