#pragma once

#include <cstdint>
#include <type_traits>

namespace kw::engine {

// Base of everything a Ref can point to. Each live Trackable owns a slot in a process-wide
// table; the slot's generation moves on when the Trackable goes, so stale Refs read null.
class Trackable {
public:
    Trackable();
    virtual ~Trackable();
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    // Resolves a slot and generation to the live Trackable, or nullptr.
    static Trackable* resolve(std::uint32_t slot, std::uint32_t generation);

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

// Generation-checked reference: reads null once its target is destroyed. Keep these, never raw
// pointers, across frames.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            const Trackable* base = target;
            slot_ = base->slot();
            generation_ = base->generation();
        }
    }
    template <typename U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0)
            return nullptr;
        return static_cast<T*>(Trackable::resolve(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a live target
};

}  // namespace kw::engine
