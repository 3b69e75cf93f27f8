#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/core/time.hpp"

namespace kw::engine {

class Component;

// Calls of a component's method after a delay in game time. Due calls run once per frame,
// after the frame's updates, ordered by due time and then by the order they were scheduled.
// A call scheduled during that pass waits for the next frame's pass. No call runs while the
// time scale is 0 — checked before each call, so a call that stops time holds back the rest.
// Calls are kept by due time and by owner, so a pass costs only the calls due and cancelling
// an owner's calls only those calls.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(&time) {}

    // `name` identifies the call for cancel/is_scheduled; `repeat` > 0 reschedules it. The
    // owner must be live (the Component refuses calls on a finished owner).
    std::uint64_t schedule(Component& owner, std::string name, std::function<void()> call,
                           double delay, double repeat = 0.0);
    void cancel(std::uint64_t id);
    void cancel(const Component& owner, std::string_view name);
    void cancel_all(const Component& owner);
    bool is_scheduled(const Component& owner, std::string_view name) const;
    bool is_scheduled(const Component& owner) const;

    void run_due();
    std::size_t pending() const { return calls_.size(); }

private:
    struct Call {
        const Component* owner;
        std::string name;
        std::function<void()> fn;
        double due;
        double repeat;
    };
    using Calls = std::map<std::uint64_t, Call>;

    void erase(Calls::iterator it);

    const Time* time_;
    std::uint64_t next_id_ = 1;
    Calls calls_;                                       // by id: the order of scheduling
    std::set<std::pair<double, std::uint64_t>> queue_;  // (due, id)
    std::unordered_map<const Component*, std::vector<std::uint64_t>> by_owner_;
};

}  // namespace kw::engine
