#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/time.hpp"

namespace kw::engine {

class Component;

// Calls of a component's method after a delay in game time. Due calls run once per frame,
// after the frame's updates, ordered by due time and then by the order they were scheduled.
// A call scheduled during that pass waits for the next frame's pass. No call runs while the
// time scale is 0 — checked before each call, so a call that stops time holds back the rest.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(&time) {}

    // `name` identifies the call for cancel/is_scheduled; `repeat` > 0 reschedules it.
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
        std::uint64_t id;
        Component* owner;
        std::string name;
        std::function<void()> fn;
        double due;
        double repeat;
    };

    const Time* time_;
    std::uint64_t next_id_ = 1;
    std::vector<Call> calls_;
};

}  // namespace kw::engine
