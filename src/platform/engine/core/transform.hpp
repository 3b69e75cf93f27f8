#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace kw::engine {

class GameObject;

// Hears that a watched transform's world pose may have changed: its own values, a parent's or
// its parent chain. Told at most once a round (see Transform::next_round), so that a consumer
// visits only what moved instead of checking every transform it cares about.
class TransformWatcher {
public:
    virtual void transform_moved() = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of one object relative to its parent. World values are derived
// through the parents on every read; hierarchies here are shallow. Angles are degrees; axes as
// in docs/architecture.md (Y up, +Z forward, +X right).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) { touch(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return *owner_; }

    glm::vec3 local_position() const { return local_position_; }
    void set_local_position(glm::vec3 p) {
        local_position_ = p;
        touch();
    }
    glm::quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(glm::quat r);
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_scale(glm::vec3 s) {
        local_scale_ = s;
        touch();
    }
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(glm::vec3 degrees);

    glm::vec3 position() const;
    void set_position(glm::vec3 world);
    glm::quat rotation() const;
    void set_rotation(glm::quat world);
    glm::vec3 euler_angles() const;
    void set_euler_angles(glm::vec3 degrees);
    // Product of the scales down the hierarchy (no shear).
    glm::vec3 lossy_scale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 local_to_world() const;
    glm::mat4 world_to_local() const;
    glm::vec3 transform_point(glm::vec3 local) const;
    glm::vec3 inverse_transform_point(glm::vec3 world) const;

    // Moves in world space, or in local axes when `self_space`.
    void translate(glm::vec3 delta, bool self_space = false);
    // Rotates by Euler degrees about the local axes, or the world axes when !self_space.
    void rotate(glm::vec3 degrees, bool self_space = true);
    void rotate_around(glm::vec3 point, glm::vec3 axis, float degrees);

    Transform* parent() const { return parent_; }
    // Reparents; keeps the world pose when `keep_world` (the usual editor behaviour).
    void set_parent(Transform* parent, bool keep_world = true);
    const std::vector<Transform*>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Transform* child(int index) const;
    // Child by name, or a path "A/B/C" below this one.
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& other) const;

    // Change stamps, for caches of world poses (the physics bodies of static colliders): every
    // change of a transform's own values or parent takes the next stamp of one counter, so
    // stamps of different transforms compare.
    static std::uint64_t current_stamp() { return stamps_; }
    // True when this transform or one of its parents changed after `stamp`.
    bool changed_since(std::uint64_t stamp) const;
    Transform& root();

    // Watchers hear of the first change in a round to this transform or a parent. A consumer
    // that has taken the moves so far starts a new round for every transform at once; it must
    // read the state of a watcher added during a round itself, as its moves in that round may go
    // untold.
    void add_watcher(TransformWatcher& watcher) { watchers_.push_back(&watcher); }
    void remove_watcher(TransformWatcher& watcher) { std::erase(watchers_, &watcher); }
    // Tells this transform's own watchers of a change that is not a move (its object's layer).
    void tell_watchers() const;
    // Tells the watchers of this transform and of every one below it.
    void tell_watchers_below() const;
    static void next_round() { ++round_; }

private:
    void touch() {
        stamp_ = ++stamps_;
        if (marked_round_ != round_)
            mark_moved();
    }
    // Marks this transform and, down to those already marked, its children as moved this round.
    void mark_moved();

    static inline std::uint64_t stamps_ = 0;  // single game thread
    static inline std::uint64_t round_ = 1;
    std::uint64_t stamp_ = 0;
    std::uint64_t marked_round_ = 0;
    std::vector<TransformWatcher*> watchers_;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
};

}  // namespace kw::engine
