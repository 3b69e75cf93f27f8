/*
 * Runs delayed and repeating calls against game time. Each call lives in calls_ under its id, and
 * its id is also listed in queue_ by due time and in by_owner_ by component. The three must change
 * together: schedule fills them, the cancel methods and run_due keep them in step.
 */
#include "platform/engine/core/scheduler.hpp"

#include <algorithm>

namespace kw::engine {

std::uint64_t Scheduler::schedule(Component& owner, std::string name, std::function<void()> call,
                                  double delay, double repeat) {
    const std::uint64_t id = next_id_++;
    // A negative delay counts as 0.
    const double due = time_->time + std::max(0.0, delay);
    calls_.emplace(id, Call{&owner, std::move(name), std::move(call), due, repeat});
    queue_.emplace(due, id);
    by_owner_[&owner].push_back(id);
    return id;
}

// The queue key is rebuilt from the stored due time, so the call itself goes last. Empty owner
// lists are removed because is_scheduled(owner) only tests for the key.
void Scheduler::erase(Calls::iterator it) {
    const std::uint64_t id = it->first;
    queue_.erase({it->second.due, id});
    if (auto owned = by_owner_.find(it->second.owner); owned != by_owner_.end()) {
        std::erase(owned->second, id);
        if (owned->second.empty())
            by_owner_.erase(owned);
    }
    calls_.erase(it);
}

void Scheduler::cancel(std::uint64_t id) {
    if (auto it = calls_.find(id); it != calls_.end())
        erase(it);
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
    auto owned = by_owner_.find(&owner);
    if (owned == by_owner_.end())
        return;
    // A copy, since erase changes the owner's list and may delete it.
    const std::vector<std::uint64_t> ids = owned->second;
    for (std::uint64_t id : ids) {
        if (auto it = calls_.find(id); it != calls_.end() && it->second.name == name)
            erase(it);
    }
}

void Scheduler::cancel_all(const Component& owner) {
    auto owned = by_owner_.find(&owner);
    if (owned == by_owner_.end())
        return;
    const std::vector<std::uint64_t> ids = std::move(owned->second);
    by_owner_.erase(owned);
    for (std::uint64_t id : ids) {
        if (auto it = calls_.find(id); it != calls_.end()) {
            queue_.erase({it->second.due, id});
            calls_.erase(it);
        }
    }
}

bool Scheduler::is_scheduled(const Component& owner, std::string_view name) const {
    auto owned = by_owner_.find(&owner);
    if (owned == by_owner_.end())
        return false;
    return std::any_of(owned->second.begin(), owned->second.end(),
                       [&](std::uint64_t id) { return calls_.at(id).name == name; });
}

bool Scheduler::is_scheduled(const Component& owner) const {
    return by_owner_.contains(&owner);
}

void Scheduler::run_due() {
    // Ids are gathered before any call runs, because calls may schedule or cancel others. The
    // small margin on the time absorbs rounding.
    const std::uint64_t pass_limit = next_id_;
    const double now = time_->time + 1e-9;
    std::vector<std::uint64_t> due;
    for (const auto& [when, id] : queue_) {
        if (when > now)
            break;
        if (id < pass_limit)
            due.push_back(id);
    }
    for (std::uint64_t id : due) {
        if (time_->time_scale <= 0.0f)
            return;
        auto it = calls_.find(id);
        if (it == calls_.end())
            continue;  // cancelled by an earlier call of this pass
        // Copied, so a call that cancels itself does not destroy the function being run.
        std::function<void()> fn = it->second.fn;
        if (it->second.repeat > 0.0) {
            queue_.erase({it->second.due, id});
            // Counts from the old due time, so lateness does not add up: due at 2.0 with repeat
            // 1.0 and run at 2.3, it is next due at 3.0.
            it->second.due += it->second.repeat;
            queue_.emplace(it->second.due, id);
        } else {
            erase(it);
        }
        fn();
    }
}

}  // namespace kw::engine
