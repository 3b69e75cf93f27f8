// PhysicsWorld's operations on dynamic bodies: impulses, velocities, rotation lock, gravity, mass
// and damping.

#include <algorithm>

#include "platform/engine/physics/physics_world.hpp"
#include "platform/engine/physics/world_state.hpp"

namespace kw::engine {

void PhysicsWorld::apply_impulse(BodyId id, glm::vec3 impulse) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    // Bullet does not move a sleeping body, so it is woken or the impulse would not show.
    body->rigid->activate(true);
    body->rigid->applyCentralImpulse(to_bt(impulse));
}

void PhysicsWorld::apply_impulse(BodyId id, glm::vec3 impulse, glm::vec3 at_world_point) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    body->rigid->activate(true);
    // Bullet takes the point relative to the centre of mass. For a centre at (1, 1, 0) and a point
    // at (1, 2, 0) the arm is (0, 1, 0), so an impulse along +X also turns the body about -Z.
    body->rigid->applyImpulse(to_bt(impulse),
                              to_bt(at_world_point) - body->rigid->getCenterOfMassPosition());
}

void PhysicsWorld::apply_torque_impulse(BodyId id, glm::vec3 torque_impulse) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    body->rigid->activate(true);
    // Bullet scales this by the inverse inertia and the angular factor, so a body frozen by
    // freeze_rotation() does not start to spin.
    body->rigid->applyTorqueImpulse(to_bt(torque_impulse));
}

void PhysicsWorld::set_velocity(BodyId id, glm::vec3 velocity) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    body->rigid->activate(true);
    // Replaces the linear velocity, whereas an impulse adds to it.
    body->rigid->setLinearVelocity(to_bt(velocity));
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const Body* body = state_->find(id);
    return body != nullptr ? to_glm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::set_angular_velocity(BodyId id, glm::vec3 radians_per_second) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    body->rigid->activate(true);
    body->rigid->setAngularVelocity(to_bt(radians_per_second));
}

glm::vec3 PhysicsWorld::angular_velocity(BodyId id) const {
    const Body* body = state_->find(id);
    return body != nullptr ? to_glm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::freeze_rotation(BodyId id, bool frozen) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    // A zero factor stops impulses and contacts from turning the body but leaves the spin it
    // already has, which is why that is cleared next.
    body->rigid->setAngularFactor(frozen ? 0.0f : 1.0f);
    if (frozen) {
        body->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

void PhysicsWorld::use_gravity(BodyId id, bool on) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    // Bullet gives a body the world's gravity whenever it is added, unless this flag is set.
    // reshape() adds enabled bodies again, so without the flag a body with gravity off would start
    // to fall after a reshape.
    const int flags = body->rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    body->rigid->setFlags(on ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    body->rigid->setGravity(on ? state_->world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    // A body at rest may be asleep and would otherwise stay hanging or lying where it is.
    body->rigid->activate(true);
}

void PhysicsWorld::set_mass(BodyId id, float mass) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    // Bullet treats a mass of 0 as immovable, so the mass is kept at kMinMass or more to keep the
    // body dynamic.
    body->mass = std::max(mass, kMinMass);
    btVector3 inertia;
    body->shape->calculateLocalInertia(body->mass, inertia);
    body->rigid->setMassProps(body->mass, inertia);
    // setMassProps() changes only the local inertia; this carries it over to the world tensor that
    // impulses use.
    body->rigid->updateInertiaTensor();
    body->rigid->activate(true);
}

float PhysicsWorld::mass(BodyId id) const {
    const Body* body = state_->find(id);
    // Gives the stored mass whatever the body's kind, and 0 for a stale id.
    return body != nullptr ? body->mass : 0.0f;
}

void PhysicsWorld::set_damping(BodyId id, float linear, float angular) {
    Body* body = state_->find(id);
    if (body == nullptr || body->kind != BodyKind::Dynamic) {
        return;
    }
    // Bullet reads damping as the share of velocity lost per second: 0.5 leaves half after one
    // second and 1 stops the body. The body is not woken, as damping alone sets nothing in motion.
    body->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

}  // namespace kw::engine
