/*
 * Reads of world values climb the parent chain each time, and world-space writes are turned into
 * local values through the parent before they are stored. Changes to stored values end in touch(),
 * which takes a new stamp for changed_since and, on the first change in a round, marks the subtree
 * and tells its watchers. Relinking keeps the parent pointer and the parent's child list in step,
 * and refuses links that would close a loop, since the upward walks here rely on reaching a null
 * parent.
 */
#include "platform/engine/core/transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/math.hpp"

namespace kw::engine {

void Transform::set_local_rotation(glm::quat r) {
    // Unit length matters because this value goes into matrices and products as a pure rotation.
    local_rotation_ = glm::normalize(r);
    touch();
}

glm::vec3 Transform::local_euler_angles() const {
    return quat_to_euler(local_rotation_);
}

void Transform::set_local_euler_angles(glm::vec3 degrees) {
    local_rotation_ = euler_to_quat(degrees);
    touch();
}

glm::vec3 Transform::position() const {
    return parent_ == nullptr ? local_position_ : parent_->transform_point(local_position_);
}

void Transform::set_position(glm::vec3 world) {
    local_position_ = parent_ == nullptr ? world : parent_->inverse_transform_point(world);
    touch();
}

glm::quat Transform::rotation() const {
    return parent_ == nullptr ? local_rotation_ : parent_->rotation() * local_rotation_;
}

void Transform::set_rotation(glm::quat world) {
    world = glm::normalize(world);
    // Undoes the parent's turn: under a parent yawed 90 degrees, a world yaw of 120 is stored as a
    // local yaw of 30.
    local_rotation_ =
        parent_ == nullptr ? world : glm::normalize(glm::inverse(parent_->rotation()) * world);
    touch();
}

glm::vec3 Transform::euler_angles() const {
    return quat_to_euler(rotation());
}

void Transform::set_euler_angles(glm::vec3 degrees) {
    set_rotation(euler_to_quat(degrees));
}

glm::vec3 Transform::lossy_scale() const {
    return parent_ == nullptr ? local_scale_ : parent_->lossy_scale() * local_scale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * kForward;
}
glm::vec3 Transform::right() const {
    return rotation() * kRight;
}
glm::vec3 Transform::up() const {
    return rotation() * kUp;
}

glm::mat4 Transform::local_to_world() const {
    // Applied right to left: scale, rotate, then move. With scale 2, no rotation and position (5,
    // 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) *
                      glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1.0f), local_scale_);
    return parent_ == nullptr ? local : parent_->local_to_world() * local;
}

glm::mat4 Transform::world_to_local() const {
    return glm::inverse(local_to_world());
}

glm::vec3 Transform::transform_point(glm::vec3 local) const {
    return glm::vec3(local_to_world() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverse_transform_point(glm::vec3 world) const {
    return glm::vec3(world_to_local() * glm::vec4(world, 1.0f));
}

void Transform::translate(glm::vec3 delta, bool self_space) {
    // The local delta is turned by the world rotation but not scaled, so one unit stays one world
    // unit under a scaled parent.
    set_position(position() + (self_space ? rotation() * delta : delta));
}

void Transform::rotate(glm::vec3 degrees, bool self_space) {
    const glm::quat q = euler_to_quat(degrees);
    if (self_space) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left instead.
        local_rotation_ = glm::normalize(local_rotation_ * q);
        touch();
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::rotate_around(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat q = angle_axis(degrees, axis);
    // Turns the offset from the point, then the object itself by the same angle. Half a turn about
    // Y around the origin takes (1, 0, 0) to (-1, 0, 0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_ || parent == this)
        return;
    for (const Transform* p = parent; p != nullptr; p = p->parent_) {
        if (p == this)
            return;  // would make a cycle
    }
    // The world pose must be read before relinking, as the same calls afterwards would go through
    // the new parent.
    const glm::vec3 world_pos = position();
    const glm::quat world_rot = rotation();
    const glm::vec3 world_scale = lossy_scale();
    if (parent_ != nullptr)
        std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr)
        parent_->children_.push_back(this);
    touch();
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        const glm::vec3 ps = parent_ == nullptr ? glm::vec3(1.0f) : parent_->lossy_scale();
        // A world scale of 2 under a parent scaled 4 becomes 0.5. The floor keeps a parent scale
        // of 0 from dividing by zero.
        local_scale_ = world_scale / glm::max(ps, glm::vec3(1e-6f));
        touch();
    }
    // Told last, when the links and the pose are final.
    owner_->engine().reparented(*owner_);
}

void Transform::tell_watchers() const {
    // A watcher must not add or remove watchers of this transform from its callback, as that would
    // invalidate this loop.
    for (TransformWatcher* w : watchers_)
        w->transform_moved();
}

void Transform::tell_watchers_below() const {
    tell_watchers();
    for (const Transform* child : children_)
        child->tell_watchers_below();
}

void Transform::mark_moved() {
    // A marked transform's children were marked with it, so the walk stops there.
    marked_round_ = round_;
    // The mark is already set, so a watcher that changes this transform in the same round does not
    // start the walk again.
    tell_watchers();
    for (Transform* child : children_) {
        if (child->marked_round_ != round_)
            child->mark_moved();
    }
}

bool Transform::changed_since(std::uint64_t stamp) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // Strictly greater: a cache filled at stamp 7 stays valid until this transform or a parent
        // takes 8 or later.
        if (t->stamp_ > stamp)
            return true;
    }
    return false;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= child_count())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->game_object().name() != head)
            continue;
        if (slash == std::string_view::npos)
            return c;
        // For "A/B", a child A without a B is passed over and the search goes on, so a later
        // sibling also named A can still match.
        if (Transform* deeper = c->find(path.substr(slash + 1)))
            return deeper;
    }
    return nullptr;
}

bool Transform::is_child_of(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other)
            return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

}  // namespace kw::engine
