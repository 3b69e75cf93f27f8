/*
 * Keeps the process-wide table behind Ref: a Trackable takes a slot when constructed and returns
 * it when destroyed, and resolve gives a target only for a matching generation.
 */
#include "platform/engine/core/handle.hpp"

#include <vector>

namespace kw::engine {
namespace {

struct Slot {
    Trackable* target = nullptr;
    std::uint32_t generation = 0;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Trackable::Trackable() {
    SlotTable& t = table();
    if (t.free.empty()) {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    Slot& s = t.slots[slot_];
    // A reused slot gets a new generation, so Refs to its former owner no longer match. After
    // 4294967295 comes 1, since Ref reads 0 as null.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.target = this;
    generation_ = s.generation;
}

Trackable::~Trackable() {
    SlotTable& t = table();
    // The generation changes only on reuse; until then this null is what stale Refs read.
    t.slots[slot_].target = nullptr;
    t.free.push_back(slot_);
}

Trackable* Trackable::resolve(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = table();
    if (slot >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace kw::engine
