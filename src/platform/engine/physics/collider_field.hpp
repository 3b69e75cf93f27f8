#pragma once

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/core/field_codec.hpp"

namespace kw::engine {

class Collider;

namespace detail {
// Tells the collider that one of its fields was assigned (collider.cpp).
void collider_field_assigned(Collider& owner);
}  // namespace detail

// A field of a collider that shapes its body (trigger flag, center, size, radius, height). Code
// may assign it at any time; the assignment tells the collider, so that the physics system
// looks at just that collider at its next sync instead of comparing the fields of every static
// collider each frame. Only whole values are assigned: no writable reference to the value is
// handed out, since `size.x = 1` would change it unseen.
template <typename T>
class ColliderField {
public:
    ColliderField(Collider& owner, T value) : owner_(&owner), value_(std::move(value)) {}
    ColliderField(const ColliderField&) = delete;

    ColliderField& operator=(const T& value) {
        value_ = value;
        detail::collider_field_assigned(*owner_);
        return *this;
    }
    // The value of another field; the owner stays.
    ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    friend bool operator==(const ColliderField& a, const T& b) { return a.value_ == b; }

private:
    Collider* owner_;
    T value_;
};

// Scene files read the value and assign it whole, so that a load counts as an assignment.
template <typename T>
struct FieldCodec<ColliderField<T>> {
    static void read(const nlohmann::json& j, ColliderField<T>& v, LoadContext& ctx) {
        T value = v.get();
        FieldCodec<T>::read(j, value, ctx);
        v = value;
    }
    static nlohmann::json write(const ColliderField<T>& v, SaveContext& ctx) {
        return FieldCodec<T>::write(v.get(), ctx);
    }
};

}  // namespace kw::engine
