/*
 * Drives an upright capsule through the physics world by way of a CapsuleMover and keeps the
 * mover, the transform and the inherited body_, built_ and pushed_ in step. The first sync creates
 * the mover; later ones pass on changed fields or replace it. move() syncs first, then sweeps and
 * copies the outcome to the transform. pushed_ holds the position last exchanged with the mover,
 * so a transform that differs from it was placed by code.
 */
#include "platform/engine/physics/character_controller.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/physics_world.hpp"

namespace kw::engine {

CharacterController::CharacterController() {
    center = {0.0f, 1.0f, 0.0f};
}

ShapeDesc CharacterController::shape() const {
    return capsule_shape(center, radius, height);
}

void CharacterController::build(PhysicsWorld& world) {
    MoverDesc desc;
    desc.position = transform().position();
    desc.center = center;
    desc.radius = radius;
    desc.height = height;
    desc.step_height = step_offset;
    desc.slope_limit = slope_limit;
    desc.skin_width = skin_width;
    desc.layer = game_object().layer();
    desc.user = user_id();
    mover_ = std::make_unique<CapsuleMover>(world, desc);
    // The id belongs to the mover's body, so release_body() drops the mover and does not remove
    // the body by id.
    body_ = mover_->body();
    built_ = {};
    built_.shape = shape();
    // Kinematic also makes needs_sync() true on every check, since that test skips only static
    // bodies.
    built_.kind = BodyKind::Kinematic;
    built_.layer = desc.layer;
    pushed_ = {desc.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

void CharacterController::sync_body(PhysicsWorld& world) {
    // A new radius or center needs a new mover, and build() reads all fields afresh. A height
    // changed alone is applied to the existing mover below.
    if (!mover_ || radius != built_.shape.radius || center != built_.shape.center) {
        mover_.reset();
        build(world);
        return;
    }
    if (height != built_.shape.height)
        set_height(height);
    mover_->set_step_height(step_offset);
    mover_->set_slope_limit(slope_limit);
    const int layer = game_object().layer();
    if (layer != built_.layer) {
        world.set_layer(body_, layer);
        built_.layer = layer;
    }
    // Placed by code since the last move.
    const glm::vec3 position = transform().position();
    if (position != pushed_.position) {
        mover_->teleport(position);
        pushed_.position = position;
    }
}

void CharacterController::release_body(PhysicsWorld&) {
    mover_.reset();
    body_ = {};
    built_ = {};
}

CollisionFlags CharacterController::move(glm::vec3 displacement) {
    const float dt = engine().time().delta_time;
    if (auto* physics = engine().system<PhysicsSystem>()) {
        // The sweep must see what moved since the step, and this capsule where code put it.
        physics->sync_if_stale();
        physics->sync(*this);
    }
    if (!mover_) {
        transform().set_position(transform().position() + displacement);
        // A frame with zero delta time reports no velocity instead of dividing by zero.
        velocity_ = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
        return {};
    }
    const MoveResult result = mover_->move(displacement);
    transform().set_position(mover_->position());
    // Read back from the transform, not the mover, so that the exact comparison in sync_body()
    // sees no move by code.
    pushed_.position = transform().position();
    velocity_ = dt > 0.0f ? result.moved / dt : glm::vec3(0.0f);
    return {result.below, result.sides, result.above};
}

bool CharacterController::is_grounded() const {
    return mover_ && mover_->grounded();
}

void CharacterController::set_height(float metres) {
    if (!mover_) {
        // Uses the old height, so it must run before the assignment. From height 2 and center y 1,
        // a height of 1.2 gives 1 + (1.2 - 2) * 0.5 = 0.6, and the bottom stays at 0.
        center = center.get() + glm::vec3(0.0f, (metres - height) * 0.5f, 0.0f);
        height = metres;
        return;
    }
    mover_->set_height(metres);
    height = metres;
    center = mover_->center();
    // Records the new height and center as built; otherwise the next sync would find a changed
    // center and rebuild the mover.
    built_.shape = shape();
}

void CharacterController::teleport(glm::vec3 position) {
    transform().set_position(position);
    pushed_.position = transform().position();
    if (mover_)
        mover_->teleport(pushed_.position);
}

void CharacterController::register_type(TypeRegistry& types) {
    add_collider_type<CharacterController>(types, "CharacterController")
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("step_offset", &CharacterController::step_offset)
        .field("slope_limit", &CharacterController::slope_limit)
        .field("skin_width", &CharacterController::skin_width);
}

}  // namespace kw::engine
