/*
 * Keeps a collider's body in the physics world in line with its component, and registers the
 * collider types for scene files. sync_body() describes the wanted body, compares it with built_
 * and pushed_, and either rebuilds the body or patches it; write_back() carries a simulated pose
 * the other way. Whether a body is static, kinematic or dynamic follows from the nearest enabled
 * controller and rigid body up the parent chain. That search is cached per collider and expires
 * when the shared kind_epoch_ moves on.
 */
#include "platform/engine/physics/collider.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/physics_world.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/engine/physics/shape_math.hpp"

namespace kw::engine {

namespace {

// Compares floats exactly: untouched fields stay equal, and the smallest edit counts as a new
// shape.
bool same_shape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height;
}

Rigidbody* enabled_rigidbody(const GameObject& object) {
    for (Rigidbody* rb : object.get_components<Rigidbody>()) {
        if (rb->enabled())
            return rb;
    }
    return nullptr;
}

CharacterController* enabled_controller(const GameObject& object) {
    for (CharacterController* cc : object.get_components<CharacterController>()) {
        if (cc->enabled())
            return cc;
    }
    return nullptr;
}

// A component on its way to destruction may still read as enabled, so both states are tested.
bool still_enabled(const Component* c) {
    return c != nullptr && c->enabled() && !c->is_destroying();
}

}  // namespace

WorldBox Collider::world_box() const {
    const ShapeDesc local = shape();
    const Transform& t = transform();
    // The dimensions come back with the scale applied, while the center gets its scale from
    // transform_point().
    const ShapeDims dims = scaled_dims(local, t.lossy_scale());
    WorldBox box;
    box.center = t.transform_point(local.center);
    box.rotation = t.rotation();
    switch (dims.kind) {
        case ShapeKind::Box:
            box.half_extents = dims.half_extents;
            break;
        case ShapeKind::Sphere:
            box.half_extents = glm::vec3(dims.radius);
            break;
        case ShapeKind::Capsule:
            // half_segment leaves out the caps: 0.5 with a radius of 0.5 gives a half height of 1,
            // a capsule 2 m tall.
            box.half_extents = {dims.radius, dims.half_segment + dims.radius, dims.radius};
            break;
    }
    return box;
}

Rigidbody* Collider::attached_rigidbody() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Rigidbody* rb = enabled_rigidbody(t->game_object()))
            return rb;
    }
    return nullptr;
}

bool Collider::is_static() const {
    return wanted_kind() == BodyKind::Static;
}

void Collider::find_kind_source(KindSource& source) const {
    source.epoch = kind_epoch_;
    source.chain.clear();
    source.controller = nullptr;
    source.controller_level = KindSource::kNone;
    source.rigidbody = nullptr;
    source.rigidbody_level = KindSource::kNone;
    // Walks on to the root even after both components are found, because kind_source_valid()
    // compares the whole chain. Level 0 is the collider's own object, and the first hit of each
    // type is kept as the nearest.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        const std::size_t level = source.chain.size();
        source.chain.push_back(t);
        const GameObject& object = t->game_object();
        if (source.controller_level == KindSource::kNone) {
            if (CharacterController* cc = enabled_controller(object)) {
                source.controller = cc;
                source.controller_level = level;
            }
        }
        if (source.rigidbody_level == KindSource::kNone) {
            if (Rigidbody* rb = enabled_rigidbody(object)) {
                source.rigidbody = rb;
                source.rigidbody_level = level;
            }
        }
    }
}

BodyKind Collider::kind_from(const KindSource& source) const {
    // The nearer component decides, and the controller wins a tie. kNone is the largest size_t, so
    // a missing rigid body counts as farther than any controller; the second test rules out both
    // being missing. With a controller at level 1 and a rigid body at level 0, the rigid body
    // decides.
    if (source.controller_level <= source.rigidbody_level &&
        source.controller_level != KindSource::kNone)
        return BodyKind::Kinematic;
    if (Rigidbody* rb = source.rigidbody.get()) {
        // Only the rigid body's own collider is simulated; the others ride along.
        if (rb->is_kinematic || rb->collider() != this)
            return BodyKind::Kinematic;
        return BodyKind::Dynamic;
    }
    return BodyKind::Static;
}

// Searches afresh into a local, so that const callers such as is_static() neither depend on the
// cache nor change it.
BodyKind Collider::wanted_kind() const {
    KindSource source;
    find_kind_source(source);
    return kind_from(source);
}

bool Collider::kind_source_valid() const {
    const KindSource& k = kind_source_;
    // A new collider has epoch 0 while the counter starts at 1, so the first look-up always
    // searches.
    if (k.epoch != kind_epoch_)
        return false;
    std::size_t level = 0;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent(), ++level) {
        if (level >= k.chain.size() || k.chain[level] != t)
            return false;
    }
    // Catches a chain that became shorter: with three cached levels and two left, the loop passes
    // both but ends at level 2, not 3.
    if (level != k.chain.size())
        return false;
    if (k.controller_level != KindSource::kNone && !still_enabled(k.controller.get()))
        return false;
    return k.rigidbody_level == KindSource::kNone || still_enabled(k.rigidbody.get());
}

const Collider::KindSource& Collider::kind_source() {
    if (!kind_source_valid())
        find_kind_source(kind_source_);
    return kind_source_;
}

std::uint64_t Collider::user_id() const {
    // Slot in the upper 32 bits, generation in the lower: slot 3 with generation 2 gives
    // 0x0000000300000002. The cast comes before the shift because shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<std::uint64_t>(slot()) << 32) | generation();
}

void Collider::on_enable() {
    // Moves the epoch on for every collider, not just this one, so that static ones also pass
    // needs_sync() and look up their kind again.
    body_components_changed();
    if (auto* physics = engine().system<PhysicsSystem>())
        physics->add(*this);
}

void Collider::on_disable() {
    body_components_changed();
    if (auto* physics = engine().system<PhysicsSystem>())
        physics->remove(*this);
}

void Collider::on_destroy() {
    on_disable();
}

void Collider::sync_body(PhysicsWorld& world) {
    // Taken before the transform is read; needs_sync() asks for changes since this stamp.
    synced_stamp_ = Transform::current_stamp();
    const Transform& t = transform();
    BodyDesc want;
    want.shape = shape();
    const KindSource& source = kind_source();
    want.kind = kind_from(source);
    want.trigger = is_trigger;
    want.layer = game_object().layer();
    want.scale = t.lossy_scale();
    want.position = t.position();
    want.rotation = t.rotation();
    want.user = user_id();
    // Stays null for static and kinematic bodies, which therefore skip the mass, gravity and
    // damping settings at the end.
    Rigidbody* rb = want.kind == BodyKind::Dynamic ? source.rigidbody.get() : nullptr;
    if (rb != nullptr)
        want.mass = rb->mass;

    // Shape, scale and kind are applied by replacing the body, which gives it a new id. The first
    // sync also comes this way, as the world does not yet contain body_.
    if (!world.contains(body_) || !same_shape(want.shape, built_.shape) ||
        want.scale != built_.scale || want.kind != built_.kind) {
        // Motion carries over only from dynamic to dynamic: a falling box resized at 5 m/s keeps
        // falling at 5 m/s, while one that turns dynamic starts at rest. The velocities must be
        // read before the old body is removed.
        const bool keep_motion = world.contains(body_) && built_.kind == BodyKind::Dynamic &&
                                 want.kind == BodyKind::Dynamic;
        const glm::vec3 velocity = keep_motion ? world.velocity(body_) : glm::vec3(0.0f);
        const glm::vec3 spin = keep_motion ? world.angular_velocity(body_) : glm::vec3(0.0f);
        world.remove_body(body_);
        body_ = world.add_body(want);
        if (keep_motion) {
            world.set_velocity(body_, velocity);
            world.set_angular_velocity(body_, spin);
        }
        built_ = want;
        pushed_ = {want.position, want.rotation};
    } else {
        if (want.trigger != built_.trigger)
            world.set_trigger(body_, want.trigger);
        if (want.layer != built_.layer)
            world.set_layer(body_, want.layer);
        built_.trigger = want.trigger;
        built_.layer = want.layer;
        // Moved by code since the world last saw it: teleport (a dynamic body keeps its motion).
        if (want.position != pushed_.position || want.rotation != pushed_.rotation) {
            world.set_pose(body_, want.position, want.rotation);
            pushed_ = {want.position, want.rotation};
        }
    }
    if (rb != nullptr) {
        // Sent at every sync without comparison, so edits to the Rigidbody need no notice of their
        // own. Drag outside 0 to 1 is clamped: 1.5 acts as 1.
        world.set_mass(body_, rb->mass);
        world.use_gravity(body_, rb->use_gravity);
        world.freeze_rotation(body_, rb->freeze_rotation);
        world.set_damping(body_, std::clamp(rb->drag, 0.0f, 1.0f),
                          std::clamp(rb->angular_drag, 0.0f, 1.0f));
    }
}

bool Collider::needs_sync(const PhysicsWorld& world) const {
    // Moving kinds need a sync every time, so the remaining tests matter only for static bodies.
    // The shape comparison, which builds a ShapeDesc, comes last.
    return built_.kind != BodyKind::Static || !world.contains(body_) ||
           kind_source_.epoch != kind_epoch_ || transform().changed_since(synced_stamp_) ||
           game_object().layer() != built_.layer || fields_changed();
}

bool Collider::fields_changed() const {
    return is_trigger != built_.trigger || !same_shape(shape(), built_.shape);
}

void Collider::changed() {
    // Before registration there is no system to tell, and nothing is lost: the first sync reads
    // all fields anyway.
    if (physics_ != nullptr)
        physics_->moved(*this);
}

void Collider::transform_moved() {
    changed();
}

void detail::collider_field_assigned(Collider& owner) {
    owner.changed();
}

void Collider::release_body(PhysicsWorld& world) {
    world.remove_body(body_);
    body_ = {};
    built_ = {};
}

void Collider::write_back(PhysicsWorld& world) {
    const Pose pose = world.pose(body_);
    Transform& own = transform();
    Rigidbody* rb = attached_rigidbody();
    if (rb != nullptr && &rb->game_object() != &game_object()) {
        // The body sits on a child: move the rigid body's object so the child lands on it.
        Transform& root = rb->transform();
        const glm::quat inv = glm::inverse(root.rotation());
        // The child's pose in the root's frame, taken before the root moves, since moving the root
        // moves the child too.
        const glm::quat relative_rotation = inv * own.rotation();
        const glm::vec3 relative_position = inv * (own.position() - root.position());
        const glm::quat rotation = pose.rotation * glm::inverse(relative_rotation);
        root.set_rotation(rotation);
        // Solves root * relative = pose for the root. Without rotation, a child 1 m above its root
        // whose body is now at y 4 puts the root at y 3.
        root.set_position(pose.position - rotation * relative_position);
    } else {
        own.set_rotation(pose.rotation);
        own.set_position(pose.position);
    }
    // What the transform reads back, so the next sync sees no move by code.
    pushed_ = {own.position(), own.rotation()};
}

ShapeDesc BoxCollider::shape() const {
    // Fields that a box does not use keep their defaults, so same_shape() can compare all of them
    // whatever the kind.
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ShapeDesc CapsuleCollider::shape() const {
    return capsule_shape(center, radius, height);
}

namespace {
// Indexed by the enum's value: the order must match NavRole, and a new role also needs the loop
// bound in read() raised.
constexpr const char* kNavRoleNames[] = {"None", "Walkable", "Obstacle"};
}

// Matching is exact, case included. An unknown name or a value that is not a string throws and
// leaves v as it was.
void FieldCodec<NavRole>::read(const nlohmann::json& j, NavRole& v, LoadContext&) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        for (int i = 0; i < 3; ++i) {
            if (name == kNavRoleNames[i]) {
                v = static_cast<NavRole>(i);
                return;
            }
        }
    }
    throw FieldError("expected \"None\", \"Walkable\" or \"Obstacle\", got " + j.dump());
}

nlohmann::json FieldCodec<NavRole>::write(NavRole v, SaveContext&) {
    // Expects one of the declared enumerators; another value would index past the table.
    return kNavRoleNames[static_cast<int>(v)];
}

template <typename C>
TypeBuilder<C> Collider::add_collider_type(TypeRegistry& types, std::string name) {
    auto builder = types.add<C>(std::move(name));
    builder.field("center", &Collider::center)
        .field("is_trigger", &Collider::is_trigger)
        .field("navigation", &Collider::navigation);
    // Returned so that the caller can chain the fields of its own kind after the shared ones.
    return builder;
}

// The template's body is visible only in this source file, so a kind registered from another one
// needs an explicit instantiation here. The kinds below get theirs from their own calls.
template TypeBuilder<CharacterController> Collider::add_collider_type<CharacterController>(
    TypeRegistry&, std::string);

void BoxCollider::register_type(TypeRegistry& types) {
    add_collider_type<BoxCollider>(types, "BoxCollider").field("size", &BoxCollider::size);
}

void SphereCollider::register_type(TypeRegistry& types) {
    add_collider_type<SphereCollider>(types, "SphereCollider")
        .field("radius", &SphereCollider::radius);
}

void CapsuleCollider::register_type(TypeRegistry& types) {
    add_collider_type<CapsuleCollider>(types, "CapsuleCollider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
}

}  // namespace kw::engine
