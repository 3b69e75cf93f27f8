#include "platform/engine/core/scheduler.hpp"

#include <algorithm>

namespace kw::engine {

std::uint64_t Scheduler::schedule(Component& owner, std::string name, std::function<void()> call,
                                  double delay, double repeat) {
    const std::uint64_t id = next_id_++;
    calls_.push_back(Call{id, &owner, std::move(name), std::move(call),
                          time_->time + std::max(0.0, delay), repeat});
    return id;
}

void Scheduler::cancel(std::uint64_t id) {
    std::erase_if(calls_, [&](const Call& c) { return c.id == id; });
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

void Scheduler::cancel_all(const Component& owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner; });
}

bool Scheduler::is_scheduled(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

bool Scheduler::is_scheduled(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &owner; });
}

void Scheduler::run_due() {
    const std::uint64_t pass_limit = next_id_;
    const double now = time_->time + 1e-9;
    std::vector<Call> due;
    for (const Call& c : calls_) {
        if (c.id < pass_limit && c.due <= now)
            due.push_back(c);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Call& a, const Call& b) { return a.due < b.due; });
    for (const Call& c : due) {
        if (time_->time_scale <= 0.0f)
            return;
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [&](const Call& live) { return live.id == c.id; });
        if (it == calls_.end())
            continue;  // cancelled by an earlier call of this pass
        std::function<void()> fn = it->fn;
        if (c.repeat > 0.0) {
            it->due += c.repeat;
        } else {
            calls_.erase(it);
        }
        fn();
    }
}

}  // namespace kw::engine
