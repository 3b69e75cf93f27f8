#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace kw::engine {

// dynamic_cast<T*> (of a pointer that is not null) for lookups that mostly miss, such as the
// search of an object's components for one type. A miss is remembered by the concrete type, so
// the next one costs a compare, where dynamic_cast compares type names along the whole
// hierarchy before it gives up.
template <typename T, typename From>
T* known_cast(From* from) {
    constexpr std::size_t kSlots = 32;
    // Per thread: every engine runs on one thread, tests may run engines side by side.
    thread_local std::array<const std::type_info*, kSlots> misses{};
    const std::type_info* concrete = &typeid(*from);
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(concrete) >> 4) % kSlots;
    if (misses[slot] == concrete)
        return nullptr;
    T* found = dynamic_cast<T*>(from);
    if (found == nullptr)
        misses[slot] = concrete;
    return found;
}

}  // namespace kw::engine
