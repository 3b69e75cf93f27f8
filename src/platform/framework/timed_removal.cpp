/*
 * Gives leftover objects a limited life and, per group, a limited number. Each component takes a
 * serial number in awake() and schedules its own destruction in start(); keep_newest() sorts by
 * those numbers to remove the oldest early.
 */
#include "platform/framework/timed_removal.hpp"

#include <algorithm>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::framework {

namespace {

std::uint64_t next_serial = 0;

}  // namespace

void TimedRemoval::awake() {
    // Incremented before use, so the first component gets 1 and 0 means awake() has not run.
    serial_ = ++next_serial;
}

void TimedRemoval::start() {
    // lifetime is read once here; later changes do not move the removal.
    schedule(
        "Remove", [this] { engine().destroy(game_object()); }, std::max(0.0f, lifetime));
}

void TimedRemoval::keep_newest(engine::Engine& engine, const std::string& group, int cap) {
    std::vector<TimedRemoval*> members;
    for (TimedRemoval* r : engine.find_objects_of_type<TimedRemoval>()) {
        // Objects already being destroyed must not use up places under the cap.
        if (r->group == group && !r->game_object().is_destroying())
            members.push_back(r);
    }
    const auto keep = static_cast<std::size_t>(std::max(0, cap));
    if (members.size() <= keep)
        return;
    std::sort(members.begin(), members.end(), [](const TimedRemoval* a, const TimedRemoval* b) {
        return a->serial() < b->serial();
    });
    // With 5 members and a cap of 3, i runs over 0 and 1, the two lowest serials.
    for (std::size_t i = 0; i + keep < members.size(); ++i)
        engine.destroy(members[i]->game_object());
}

void TimedRemoval::register_type(engine::TypeRegistry& types) {
    types.add<TimedRemoval>("TimedRemoval")
        .field("lifetime", &TimedRemoval::lifetime)
        .field("group", &TimedRemoval::group);
}

}  // namespace kw::framework
