#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/field_codec.hpp"
#include "platform/engine/core/transform.hpp"
#include "platform/engine/physics/collider_field.hpp"
#include "platform/engine/physics/world_data.hpp"

namespace kw::engine {

class CharacterController;
class GameObject;
class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;
template <typename C>
class TypeBuilder;

// What the navigation mesh builder makes of a static collider.
enum class NavRole { None, Walkable, Obstacle };  // scene JSON: "None" | "Walkable" | "Obstacle"

// An oriented box in world space, metres.
struct WorldBox {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half_extents{0.0f};
};

// A contact that began in the last physics step, as told to one of the two objects.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    GameObject* game_object = nullptr;  // the other object
    glm::vec3 point{0.0f};              // world, metres
    glm::vec3 normal{0.0f};             // unit, from the other object towards this one
    float relative_speed = 0.0f;        // metres per second at the contact, before the step
};

// A collision shape on an object. It is a body of the physics world while it is enabled on an
// active object: dynamic when its object (or a parent) has an enabled Rigidbody that is not
// kinematic (and this is the rigid body's own collider: Rigidbody::collider()), kinematic when
// that Rigidbody is kinematic, the collider is another one under it or a CharacterController
// moves the object, static otherwise. Fields, layer and transform changed by code reach the
// world at the next sync (see PhysicsSystem): the fields tell of their assignment, the transform
// of its moves. Abstract: BoxCollider, SphereCollider, CapsuleCollider and CharacterController
// are the concrete kinds.
class Collider : public Component, private TransformWatcher {
public:
    // scene field "is_trigger": reports overlaps, blocks nothing
    ColliderField<bool> is_trigger{*this, false};
    // scene field "center": local offset of the shape, metres
    ColliderField<glm::vec3> center{*this, glm::vec3(0.0f)};
    NavRole navigation = NavRole::None;  // scene field "navigation"

    // The shape in the object's local frame, before its scale.
    virtual ShapeDesc shape() const = 0;
    // Oriented box around the shape in world space, the object's scale applied.
    WorldBox world_box() const;
    // The Rigidbody on this object or the nearest parent that has one, or nullptr.
    Rigidbody* attached_rigidbody() const;
    // No rigid body and no character controller on this object or a parent.
    bool is_static() const;
    // Id in the physics world while enabled; a null id otherwise.
    BodyId body() const { return body_; }

protected:
    friend class PhysicsSystem;
    friend class Rigidbody;
    friend void detail::collider_field_assigned(Collider& owner);
    // Adds the collider kind `C` as the scene type `name` with the fields every collider has
    // (center, is_trigger, navigation), for the kind to add its own.
    template <typename C>
    static TypeBuilder<C> add_collider_type(TypeRegistry& types, std::string name);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Brings the body in line with the component and its object (shape, kind, trigger, layer,
    // pose). The system calls it before each step and before queries.
    virtual void sync_body(PhysicsWorld& world);
    // Takes the body out of the world.
    virtual void release_body(PhysicsWorld& world);
    // False for a static body that nothing changed since its last sync: its transform and
    // parents, shape, trigger flag and layer are as the world has them, and no rigid body,
    // controller or collider was enabled or disabled anywhere since.
    bool needs_sync(const PhysicsWorld& world) const;
    // The trigger flag or the shape fields differ from what the body was built from.
    bool fields_changed() const;
    // Writes a dynamic body's pose back to the transform after a step.
    void write_back(PhysicsWorld& world);
    // Id given back by the world in hits and events; names this component.
    std::uint64_t user_id() const;

    BodyId body_;
    BodyDesc built_;                  // what body_ was made from
    Pose pushed_;                     // pose last given to or taken from the world
    std::uint64_t synced_stamp_ = 0;  // transform stamp at the last sync

    // A Rigidbody or CharacterController was enabled or disabled somewhere: the kinds that
    // syncs remember are looked up again.
    static void body_components_changed() { ++kind_epoch_; }

private:
    // The nearest enabled character controller and rigid body on this object or a parent, and
    // the parent chain they were found on.
    struct KindSource {
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::uint64_t epoch = 0;  // kind_epoch_ of the look-up; 0: never looked
        std::vector<const Transform*> chain;
        Ref<CharacterController> controller;
        std::size_t controller_level = kNone;
        Ref<Rigidbody> rigidbody;
        std::size_t rigidbody_level = kNone;
    };
    void find_kind_source(KindSource& source) const;
    BodyKind kind_from(const KindSource& source) const;
    BodyKind wanted_kind() const;
    // The source of this collider's kind, looked up again only when the chain, a found
    // component or any rigid body or controller changed: syncs of moving colliders run every
    // frame, and a walk up the chain with type tests per component is most of their cost.
    const KindSource& kind_source();
    bool kind_source_valid() const;

    // Has the system look at this collider at its next sync.
    void changed();
    void transform_moved() override;

    bool registered_ = false;           // known to the PhysicsSystem
    PhysicsSystem* physics_ = nullptr;  // while registered
    std::size_t list_index_ = 0;        // place in the system's list, while registered
    bool moved_listed_ = false;         // in the system's list of moved colliders
    std::uint64_t due_pass_ = 0;        // the system's sync pass that last picked it
    KindSource kind_source_;
    static inline std::uint64_t kind_epoch_ = 1;  // single game thread
};

// A box of `size` metres (full edges, local axes) around `center`.
class BoxCollider : public Collider {
public:
    ColliderField<glm::vec3> size{*this, glm::vec3(1.0f)};  // scene field "size"
    ShapeDesc shape() const override;

    // Registers the scene type "BoxCollider": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

class SphereCollider : public Collider {
public:
    ColliderField<float> radius{*this, 0.5f};  // scene field "radius", metres
    ShapeDesc shape() const override;

    // Registers the scene type "SphereCollider": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

// Upright along local Y; height includes both caps.
class CapsuleCollider : public Collider {
public:
    ColliderField<float> radius{*this, 0.5f};  // scene field "radius", metres
    ColliderField<float> height{*this, 2.0f};  // scene field "height", metres
    ShapeDesc shape() const override;

    // Registers the scene type "CapsuleCollider": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

// Scene files carry NavRole as its name.
template <>
struct FieldCodec<NavRole> {
    static void read(const nlohmann::json& j, NavRole& v, LoadContext& ctx);
    static nlohmann::json write(NavRole v, SaveContext& ctx);
};

}  // namespace kw::engine
